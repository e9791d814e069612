// The page around the game in Chromium: its title, the 80 x 25 grid fitted to
// the window, the focus, the messages when WebAssembly or the module is
// missing, the address options, nothing fetched from elsewhere, and a tab
// that stays idle while the game waits.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { goToNewGame, openBrowser, screenRows, typeAnswer, waitForText } from './browser.mjs';

const firstPrompt = 'How many players (1-6):';

let browser;
before(async () => {
  browser = await openBrowser();
});
after(async () => {
  await browser?.close();
});

async function openGame(search = '') {
  const page = await browser.context.newPage();
  await goToNewGame(page, browser.url + search);
  return page;
}

test('the page is titled, shows 80 x 25 cells and fetches nothing from elsewhere', async () => {
  const page = await browser.context.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const asked = page.waitForResponse((response) => response.url().endsWith('/online.json'));
  await page.goto(browser.url);
  const rows = await waitForText(page, firstPrompt);
  // The plain static site has no rooms: the page asks, and offers no online game.
  assert.equal((await asked).status(), 404);
  assert.ok(await page.locator('#play-online').isHidden(), 'no "Play online" on the static site');
  assert.equal(await page.title(), 'Trudgemere');
  assert.equal(rows.length, 25);
  assert.equal(rows[0], '-'.repeat(80), 'the banner\'s rule fills the 80 columns');
  assert.ok(requests.length >= 6, 'the page, the style sheets, the scripts and the module');
  for (const url of requests) assert.ok(url.startsWith(browser.url), `${url} comes from the site`);
  // The server gives nothing from outside the site folder.
  for (const outside of ['..%2f..%2fMakefile', '%2e%2e/%2e%2e/README.md', 'page.js%00.html']) {
    assert.equal((await fetch(browser.url + outside)).status, 404, outside);
  }
  await page.close();
});

test('the terminal has the focus on load and gets it back on a click', async () => {
  const page = await openGame();
  const focused = () => page.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea'));
  assert.ok(await focused(), 'focused on load');
  await page.evaluate(() => document.activeElement.blur());
  assert.ok(!(await focused()));
  await page.mouse.click(5, 5);
  assert.ok(await focused(), 'focused again after a click');
  await page.keyboard.type('7');
  await waitForText(page, `${firstPrompt}7`);
  await page.close();
});

test('the font scales so that the whole grid fits the window, also after a resize', async () => {
  const page = await openGame();
  const sizes = [[1280, 800], [640, 360], [1900, 500], [420, 900], [1024, 768]];
  for (const [width, height] of sizes) {
    await page.setViewportSize({ width, height });
    // The fitting runs on the next frame after the resize. The page's own
    // words, under the terminal, take their height first.
    await page.waitForFunction(([w, h]) => {
      const box = document.querySelector('.xterm-screen').getBoundingClientRect();
      const left = h - document.getElementById('panel').offsetHeight;
      return box.width <= w && box.height <= left && (box.width > 0.85 * w || box.height > 0.85 * left);
    }, [width, height], { timeout: 5000 }).catch(async () => {
      const box = await page.evaluate(() => JSON.stringify(document.querySelector('.xterm-screen').getBoundingClientRect()));
      assert.fail(`at ${width} x ${height} the grid is ${box}`);
    });
    const rows = await screenRows(page);
    assert.equal(rows[21], firstPrompt, 'the same 25 rows at every size');
  }
  await page.close();
});

test('without WebAssembly, or when the module does not load, a plain message says so', async () => {
  const cases = [
    { name: 'no WebAssembly', prepare: (page) => page.addInitScript(() => { delete window.WebAssembly; }), says: /needs WebAssembly/ },
    { name: 'no module file', prepare: (page) => page.route('**/trudgemere.wasm', (route) => route.fulfill({ status: 404 })), says: /could not be loaded: its WebAssembly module/ },
    { name: 'a broken module', prepare: (page) => page.route('**/trudgemere.wasm', (route) => route.fulfill({ status: 200, contentType: 'application/wasm', body: 'not wasm' })), says: /could not be loaded: its WebAssembly module/ },
    { name: 'no loader script', prepare: (page) => page.route('**/trudgemere.js', (route) => route.fulfill({ status: 404 })), says: /could not be loaded from the site/ },
  ];
  for (const { name, prepare, says } of cases) {
    const page = await browser.context.newPage();
    await prepare(page);
    await page.goto(browser.url);
    const message = page.locator('#message');
    await message.waitFor({ state: 'visible', timeout: 10000 });
    assert.match(await message.innerText(), says, name);
    await page.close();
  }
});

test('?speed= takes a whole number from 1 to 1000 and ignores anything else', async () => {
  const page = await openGame();
  const table = [
    ['', 1], ['?speed=200', 200], ['?speed=1', 1], ['?speed=1000', 1000], ['?speed=0', 1], ['?speed=1001', 1],
    ['?speed=-5', 1], ['?speed=2.5', 1], ['?speed=abc', 1], ['?speed=', 1], ['?speed=1e3', 1], ['?seed=3&speed=7', 7],
  ];
  const speeds = await page.evaluate(async (searches) => {
    const { pageOptions } = await import('./page.js');
    return searches.map((search) => pageOptions(search).speed);
  }, table.map(([search]) => search));
  assert.deepEqual(speeds, table.map(([, speed]) => speed));
  await page.close();
});

// The page's main-thread processor time over `milliseconds`, as a share of
// the wall time, from the DevTools protocol's metrics.
async function busyShare(page, milliseconds) {
  const session = await page.context().newCDPSession(page);
  await session.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await session.send('Performance.getMetrics')).metrics
    .map((metric) => [metric.name, metric.value]));
  const before = await metrics();
  await new Promise((resolve) => setTimeout(resolve, milliseconds));
  const after = await metrics();
  await session.detach();
  return (after.ThreadTime - before.ThreadTime) / (after.Timestamp - before.Timestamp);
}

test('the page stays idle while the game waits for a key and while a message waits', async () => {
  const page = await openGame();
  // Once the screen has settled nothing runs until a key comes.
  await page.waitForTimeout(500);
  // (Polling for keys on the shortest timer costs over 3 %; idle is under 0.3 %.)
  const atPrompt = await busyShare(page, 2000);
  assert.ok(atPrompt < 0.02, `idle at a prompt: ${atPrompt}`);
  // The names, then a hire: its notice waits 2 seconds or more at speed 1.
  for (const answer of ['1', 'Una', 'Vi', 'Wes', 'Xan', 'Yul', 'Zed']) await typeAnswer(page, [answer]);
  await waitForText(page, 'Which person (1 to 5)');
  await typeAnswer(page, ['1']);
  const notice = await waitForText(page, 'Info -> ');
  const inPause = await busyShare(page, 1000);
  assert.ok(inPause < 0.06, `idle during a wait: ${inPause}`);
  // Without ?speed= the clock is the real one: the notice's wait of two
  // seconds or more is not over yet.
  assert.deepEqual(await screenRows(page), notice);
  await page.close();
});
