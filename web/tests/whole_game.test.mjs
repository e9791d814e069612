// Two whole games in Chromium, typed key by key at ?speed=200, each screen at
// every prompt compared with what the native headless game shows for the same
// keys, seed and year; the record files the page stores compared byte for byte
// with the native ones; the second game, after a reload, sees the first one's
// records in its halls of fame.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  browserAndRecordFolder, playAndCompare, onePlayerAnswers, storedRecord,
  browserYear,
} from './browser.mjs';

const recordNames = ['TR.TXT', 'TR2.TXT', 'TR3.TXT'];
const palette = [
  '#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
  '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff',
];

// Two players; names typed with Backspace, Left, Esc and a pound sign; then an
// answer to every offer that hires someone most years; then Enter at the end.
function firstGameAnswers() {
  const answers = [['2'],
    ['Anx', { key: 'Backspace' }, 'na'], ['£Sterling'], ['Wrong', { key: 'Escape' }, 'Bea'], ['Cy'], ['Dee'], ['Eve'],
    ['Bo', { key: 'Backspace' }, { key: 'Backspace' }, 'Ben'], ['Fay'], ['Gus'], ['Halx', { key: 'ArrowLeft' }], ['Ivy'], ['Jo']];
  for (let i = 0; i < 31 * 2; ++i) answers.push([String((i * 7) % 6)]);
  for (let i = 0; i < 10; ++i) answers.push([]);
  return answers;
}

// The colour of every cell of a row of the page, as PC colour numbers (-1 for
// a colour outside the palette), from the DOM renderer's spans.
async function rowColours(page, row) {
  const colours = await page.evaluate((index) => {
    const cells = [];
    const rowElement = document.querySelectorAll('.xterm-rows > div')[index];
    for (const span of rowElement.childNodes) {
      const style = span.nodeType === 1 ? getComputedStyle(span).color : getComputedStyle(rowElement).color;
      for (let i = 0; i < span.textContent.length; ++i) cells.push(style);
    }
    return cells;
  }, row);
  const toHex = (rgb) => '#' + rgb.match(/\d+/g).slice(0, 3).map((n) => Number(n).toString(16).padStart(2, '0')).join('');
  return colours.map((rgb) => palette.indexOf(toHex(rgb)));
}

const shared = browserAndRecordFolder();

test('two whole games show the native screens and keep the native record files', async () => {
  const page = await shared.browser.context.newPage();
  const seed = 4242;
  await page.goto(`${shared.browser.url}?speed=200&seed=${seed}`);
  const year = browserYear();

  const first = await playAndCompare(page, firstGameAnswers(), seed, year, shared.records.folder);
  const all = first.map((screen) => screen.rows.join('\n'));
  assert.ok(all.some((rows) => /Years to go after this one: +30/.test(rows)), 'a status screen was compared');
  assert.ok(all.some((rows) => rows.includes('£')), 'the pound sign was compared');
  const lists = all.join('\n').split('\n');
  for (const row of ['Anna', ' 1 -  £Sterling', ' 2 -  Bea', 'Ben', ' 3 -  Hal']) {
    assert.ok(lists.includes(row), `the list row "${row}" shows the name as edited`);
  }
  assert.ok(first.at(-1).rows.join('\n').includes('Press RETURN to finish'), 'the closing screen was compared');

  // The closing screen is followed by the page's own word.
  await page.locator('#game-over').waitFor({ state: 'visible' });
  assert.equal(await page.locator('#game-over').innerText(), 'The game is over. New game');
  for (const name of recordNames) {
    assert.deepEqual(await storedRecord(page, name), readFileSync(path.join(shared.records.folder, name)), `${name} as native`);
  }

  // A new game after the reload (the same address, so the same seed): its
  // halls of fame show the first game's players.
  await page.click('#new-game');
  await page.waitForLoadState('load');
  const second = await playAndCompare(page, onePlayerAnswers('Kit', ['Lu', 'Max', 'Ned', 'Oz', 'Pip']), seed, year, shared.records.folder);
  const fame = second.map((screen) => screen.rows.join('\n')).join('\n');
  assert.match(fame, new RegExp(` 1 \\. Ben \\(${year}\\) +totalled +£1,611,000`), 'the players\' hall of fame');
  assert.match(fame, new RegExp(` 2 \\. Anna \\(${year}\\) +totalled +£1,503,000`), 'the players\' hall of fame');
  assert.match(fame, new RegExp(` 1 \\. Corporal Bea \\( Anna - ${year}\\) +had +£  835,000`), 'the people\'s hall of fame');
  for (const name of recordNames) {
    assert.deepEqual(await storedRecord(page, name), readFileSync(path.join(shared.records.folder, name)), `${name} as native`);
  }
  await page.close();
});

test('a coloured row has the PC colours of the native screen', async () => {
  const page = await shared.browser.context.newPage();
  const seed = 77;
  await page.goto(`${shared.browser.url}?speed=200&seed=${seed}`);
  const year = browserYear();
  // The player count and the names: the game then stops at the first offer,
  // under the first status lists.
  const screens = await playAndCompare(page, firstGameAnswers().slice(0, 13), seed, year, shared.records.folder);
  const status = screens.at(-1);
  assert.match(status.rows.join('\n'), /Years to go after this one: +30/);
  const coloured = (row) => [...status.rows[row]].some((glyph, column) => glyph !== ' ' && status.colours[row][column] !== '7');
  const row = status.rows.findIndex((text, index) => coloured(index));
  assert.ok(row >= 0, 'the status screen has a coloured row');
  const shown = await rowColours(page, row);
  [...status.rows[row]].forEach((glyph, column) => {
    if (glyph === ' ') return;
    assert.equal(shown[column], parseInt(status.colours[row][column], 16), `row ${row + 1}, column ${column + 1} ("${glyph}")`);
  });
  await page.close();
});
