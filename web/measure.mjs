// The figures of the site (make web-figures): its size gzipped by file, the
// time from navigation to the first prompt in headless Chromium on a desktop
// and on an emulated phone (median of five loads), the page's processor time as a share of the wall time over
// 2-second waits at a prompt and during a message's pause, from the DevTools
// protocol's Performance.getMetrics, and the cost of an entry of the journal
// over a whole six-player game. A screenshot goes to SITE/../page.png.
//   node web/measure.mjs [SITE_FOLDER]
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { goToNewGame, openBrowser, siteFolder, typeAnswer, waitForText } from './tests/browser.mjs';

const site = path.resolve(process.argv[2] ?? siteFolder);
process.env.TRUDGEMERE_SITE = site;

// Sizes.
let total = 0;
console.log('Site size, gzipped (level 9):');
for (const name of readdirSync(site).filter((name) => !/\.(gz|br)$/.test(name)).sort()) {
  const bytes = readFileSync(path.join(site, name));
  const gzipped = gzipSync(bytes, { level: 9 }).length;
  total += gzipped;
  console.log(`  ${name.padEnd(18)} ${String(bytes.length).padStart(8)} B  ->  ${(gzipped / 1024).toFixed(1).padStart(6)} KB`);
}
console.log(`  ${'total'.padEnd(18)} ${' '.repeat(14)}${(total / 1024).toFixed(1).padStart(6)} KB`);

// Navigation to the first prompt: the page's own clock (0 at navigation
// start) read on the first frame that shows the prompt, the median of five
// loads; on the phone with its processor slowed four times, as Lighthouse's
// mobile audit does.
async function firstPrompt(browser, slowDown) {
  const times = [];
  for (let i = 0; i < 5; ++i) {
    const page = await browser.context.newPage();
    if (slowDown > 1) {
      const session = await page.context().newCDPSession(page);
      await session.send('Emulation.setCPUThrottlingRate', { rate: slowDown });
    }
    await page.goto(browser.url, { waitUntil: 'commit' });
    const handle = await page.waitForFunction(() => {
      const rows = document.querySelector('.xterm-rows');
      return rows && rows.textContent.includes('How many players (1-6):') && performance.now();
    }, null, { polling: 'raf', timeout: 20000 });
    times.push(await handle.jsonValue());
    await page.close();
  }
  times.sort((a, b) => a - b);
  return `median ${times[2].toFixed(0)} ms (of ${times.map((t) => t.toFixed(0)).join(', ')})`;
}

// The text's size at the first prompt on touch screens: the grid's font
// and, where it is shown, the enlarged rows'.
const touchScreens = [
  ['phone upright', { width: 390, height: 844 }, { deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
  ['phone sideways', { width: 844, height: 390 }, { deviceScaleFactor: 3, isMobile: true, hasTouch: true }],
  ['small phone upright', { width: 375, height: 667 }, { deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
  ['small phone sideways', { width: 667, height: 375 }, { deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
  ['tablet upright', { width: 820, height: 1180 }, { deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
  ['tablet sideways', { width: 1180, height: 820 }, { deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
];
console.log('Text at the first prompt (CSS px):');
for (const [name, viewport, device] of touchScreens) {
  const browser = await openBrowser({ viewport, device });
  try {
    if (name === 'phone upright') {
      console.log(`  navigation to the first prompt, processor 4 x slower: ${await firstPrompt(browser, 4)}`);
    }
    const page = await browser.context.newPage();
    await page.goto(browser.url);
    await waitForText(page, 'How many players (1-6):');
    const sizes = await page.evaluate(() => {
      const zoom = document.getElementById('zoom');
      return {
        grid: parseFloat(getComputedStyle(document.querySelector('.xterm-rows')).fontSize),
        zoom: zoom.hidden ? null : parseFloat(getComputedStyle(zoom).fontSize),
      };
    });
    console.log(`  ${`${name} (${viewport.width} x ${viewport.height})`.padEnd(32)} grid ${sizes.grid} px` +
      (sizes.zoom ? `, enlarged rows ${sizes.zoom} px` : ''));
  } finally {
    await browser.close();
  }
}

const browser = await openBrowser();
try {
  console.log(`Navigation to the first prompt, desktop: ${await firstPrompt(browser, 1)}`);

  const page = await browser.context.newPage();
  await page.goto(browser.url);
  await waitForText(page, 'How many players (1-6):');
  await page.screenshot({ path: path.join(site, '..', 'page.png') });
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const busy = async (what) => {
    const metrics = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics
      .map((metric) => [metric.name, metric.value]));
    const before = await metrics();
    await new Promise((resolve) => setTimeout(resolve, 2000));
    const after = await metrics();
    const wall = after.Timestamp - before.Timestamp;
    const share = (name) => `${(100 * (after[name] - before[name]) / wall).toFixed(2)} %`;
    console.log(`Page over ${wall.toFixed(2)} s ${what}: main thread CPU ${share('ThreadTime')}, ` +
      `renderer CPU ${share('ProcessTime')}, tasks ${share('TaskDuration')}`);
  };
  // From the frame that shows the prompt, and once everything has settled.
  await busy('at a prompt, from its first frame');
  await busy('at a prompt, 2 s later');
  for (const answer of ['1', 'Una', 'Vi', 'Wes', 'Xan', 'Yul', 'Zed']) await typeAnswer(page, [answer]);
  await waitForText(page, 'Which person (1 to 5)');
  await typeAnswer(page, ['1']);
  await waitForText(page, 'Info -> ');
  await busy('in a message\'s pause');
  await page.close();

  // The journal: the lines a whole six-player game appends, caught as they
  // are stored, appended again through the page's Journal in one run and
  // timed together (the page's clock is coarse), over the whole game and over
  // its last tenth.
  const game = await browser.context.newPage();
  await game.addInitScript(() => {
    const setItem = Storage.prototype.setItem;
    const stored = {};
    window.journalLines = [];
    window.setItemAsItIs = setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key.includes('TRJOURNAL.TXT')) {
        const before = stored[key] ?? '';
        window.journalLines.push(value.startsWith(before) ? value.slice(before.length) : value);
        stored[key] = value;
      }
      return setItem.call(this, key, value);
    };
  });
  await goToNewGame(game, `${browser.url}?speed=1000&seed=11`);
  const names = 'Ann Bob Cy Di Ed Fi Gus Hal Ivy Jo Kit Lu Max Ned Oz Pip Qu Ray Sue Tom Uma Vic Wes Xan Yul Zed Abe Bea Cal Dot Eli Fay Gil Hop Ike Jay';
  const answers = [['6'], ...names.split(' ').map((name) => [name])];
  for (let i = 0; i < 31 * 6; ++i) answers.push([String((i * 7) % 6)]);
  for (const answer of [...answers, ...Array(12).fill([])]) await typeAnswer(game, answer);
  await game.locator('#game-over').waitFor({ state: 'visible', timeout: 120000 });
  const appends = await game.evaluate(async () => {
    const lines = [...window.journalLines];
    Storage.prototype.setItem = window.setItemAsItIs;
    const { Journal } = await import('./page.js');
    const journal = new Journal({ held: true });
    const lastTenth = Math.floor(lines.length * 0.9);
    const start = performance.now();
    let late = start;
    lines.forEach((line, i) => {
      if (i === lastTenth) late = performance.now();
      journal.append(line);
    });
    const end = performance.now();
    journal.remove();
    return { count: lines.length, characters: lines.join('').length, all: (end - start) / lines.length, late: (end - late) / (lines.length - lastTenth) };
  });
  console.log(`Journal of a six-player game: ${appends.count} entries, ${appends.characters} characters; an append ` +
    `${(appends.all * 1000).toFixed(0)} us on average, ${(appends.late * 1000).toFixed(0)} us over the last tenth`);
} finally {
  await browser.close();
}
