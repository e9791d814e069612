// What the browser tests share: the site served on 127.0.0.1, Debian's
// Chromium (the one on PATH, or $CHROMIUM) driven by playwright-core in a fresh
// profile, reading the page's terminal rows, typing keys as a player does, and
// the native headless screens to compare the page with.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { startServer } from '../serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteFolder = process.env.TRUDGEMERE_SITE ?? path.resolve(here, '../../build-web/site');
export const screensTool = process.env.TRUDGEMERE_SCREENS ?? path.resolve(here, '../../build/web/tests/trudgemere_screens');

// The Chromium on PATH (or named by $CHROMIUM): never one that a tool downloads.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error('No chromium on PATH: install Debian\'s chromium (make test does).');
}

// The flags that keep Chromium quiet on a machine without a network.
export const chromiumFlags = [
  '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

// The page's clock is the time of day, sped up by ?speed=, and a wait that
// sees it go back past midnight rightly says "Timing Error! Game continues."
// and starts again, which no native screen has. So the browser runs in a time
// zone where the day has just begun: at speed 1000 its clock then takes at
// least 82 s to come round to midnight, longer than any page of a test lives.
// Etc/GMT+N is N hours behind UTC (the sign is POSIX's).
function zoneWhereTheDayHasJustBegun(now = new Date()) {
  const hoursAhead = (24 - now.getUTCHours()) % 24;  // 0..23, the local hour 0
  const behind = hoursAhead > 14 ? 24 - hoursAhead : -hoursAhead;
  return behind === 0 ? 'Etc/UTC' : `Etc/GMT${behind > 0 ? '+' : '-'}${Math.abs(behind)}`;
}
export const browserTimeZone = zoneWhereTheDayHasJustBegun();

// The calendar year the page sees now, for the native screens to match it.
export function browserYear() {
  return Number(new Intl.DateTimeFormat('en', { timeZone: browserTimeZone, year: 'numeric' }).format(new Date()));
}

// Serves the site (`site`, by default the one built) and opens a browser with
// a fresh profile; `device` adds playwright's emulation options (isMobile,
// hasTouch, deviceScaleFactor). Service workers are blocked, so that every
// request reaches the server and the tests' routes, unless `serviceWorkers`
// is 'allow'. Returns { url, context, server, close }; close ends the
// browser, the server and the profile.
export async function openBrowser({
  viewport = { width: 1280, height: 800 }, device = {}, serviceWorkers = 'block', site = siteFolder,
} = {}) {
  if (!existsSync(path.join(site, 'index.html'))) {
    throw new Error(`No site in ${site}: run make web first.`);
  }
  const { server, url } = await startServer(site);
  const profile = mkdtempSync(path.join(tmpdir(), 'trudgemere-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    args: chromiumFlags,
    viewport,
    timezoneId: browserTimeZone,
    ...device,
    acceptDownloads: true,
    serviceWorkers,
  });
  return {
    url,
    context,
    server,
    close: async () => {
      await context.close();
      server.closeAllConnections();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The page's 25 terminal rows as text, trailing blanks removed.
export function screenRows(page) {
  return page.evaluate(() => [...document.querySelectorAll('.xterm-rows > div')]
    .map((row) => row.textContent.replace(/\u00a0/g, ' ').replace(/ +$/, '')));
}

// Waits until the page's rows are `expected` (rows as screenRows gives them);
// fails with both screens when they do not come within `timeout` ms.
export async function waitForScreen(page, expected, what, timeout = 10000) {
  const deadline = Date.now() + timeout;
  let rows;
  for (;;) {
    rows = await screenRows(page);
    if (rows.length === expected.length && rows.every((row, i) => row === expected[i])) return;
    if (Date.now() > deadline) break;
    await page.waitForTimeout(15);
  }
  const show = (lines) => lines.map((line, i) => `${String(i + 1).padStart(2)}|${line}`).join('\n');
  throw new Error(`The page did not show ${what}.\nExpected:\n${show(expected)}\nShown:\n${show(rows)}`);
}

// Waits until some row of the page contains `text`; returns the rows.
export async function waitForText(page, text, timeout = 10000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const rows = await screenRows(page);
    if (rows.some((row) => row.includes(text))) return rows;
    if (Date.now() > deadline) throw new Error(`No row showed "${text}":\n${rows.join('\n')}`);
    await page.waitForTimeout(15);
  }
}

// Goes to the address and begins a new game there: when the page offers to
// resume an unfinished game, it takes "New game". Resolves at the first prompt.
export async function goToNewGame(page, address) {
  await page.goto(address);
  await page.waitForFunction(() => !document.getElementById('offer').hidden ||
    document.querySelector('.xterm-rows')?.textContent.includes('How many players'), null, { timeout: 10000 });
  if (await page.locator('#offer').isVisible()) await page.click('#start-new');
  await waitForText(page, 'How many players');
}

// An answer is a list of keys: a string is typed a character at a time, an
// object { key } is pressed (Backspace, Escape, ArrowLeft). Enter ends it.
export async function typeAnswer(page, answer) {
  for (const part of answer) {
    if (typeof part === 'string') await page.keyboard.type(part);
    else await page.keyboard.press(part.key);
  }
  await page.keyboard.press('Enter');
}

// The answers of a one-player game: the count, the names, `offer` to all 31
// offers (by default 0: nobody takes a job), then Enter at the screens of the end.
export function onePlayerAnswers(player, people, offer = '0') {
  return [['1'], [player], ...people.map((name) => [name]), ...Array(31).fill([offer]), ...Array(7).fill([])];
}

// The bytes a terminal sends for an answer, for the native screens tool.
export function answerBytes(answer) {
  const special = { Backspace: '\x7f', Escape: '\x1b', ArrowLeft: '\x1b[D' };
  return answer.map((part) => (typeof part === 'string' ? part : special[part.key])).join('') + '\r';
}

// What the native headless game shows at each prompt for these answers, seed
// and year, its record files in `folder` (read before, written after).
export function nativeScreens(answers, seed, year, folder) {
  const output = execFileSync(screensTool, [String(seed), String(year), folder], {
    input: Buffer.from(answers.map(answerBytes).join(''), 'utf8'),
    maxBuffer: 64 << 20,
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  return output.toString('utf8').trim().split('\n').map((line) => JSON.parse(line));
}

// Plays the answers on the page, prompt by prompt: before each answer the page
// must show the native screen of that prompt. When the answers run out before
// the game does, it stops at the next prompt. `type` gives an answer to the
// page (by default typeAnswer). Returns the native screens.
export async function playAndCompare(page, answers, seed, year, folder, type = typeAnswer) {
  const screens = nativeScreens(answers, seed, year, folder);
  for (let i = 0; i < screens.length; ++i) {
    await waitForScreen(page, screens[i].rows, `prompt ${i + 1} of ${screens.length}`);
    if (i < answers.length) await type(page, answers[i]);
  }
  return screens;
}

// A record file the page stored, as a Buffer of its bytes (null when none).
export async function storedRecord(page, name) {
  const text = await page.evaluate((key) => window.localStorage.getItem(key), `trudgemere/${name}`);
  return text === null ? null : Buffer.from(text, 'latin1');
}

// A temporary folder for native record files; removed by the returned function.
export function temporaryFolder() {
  const folder = mkdtempSync(path.join(tmpdir(), 'trudgemere-records-'));
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}


// A browser and a temporary folder for the native record files, shared by the
// tests of one file: opened before its first test, closed after its last.
export function browserAndRecordFolder() {
  const shared = {};
  before(async () => {
    shared.browser = await openBrowser();
    shared.records = temporaryFolder();
  });
  after(async () => {
    await shared.browser?.close();
    shared.records?.remove();
  });
  return shared;
}
