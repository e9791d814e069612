// What the game in Chromium keeps and hands out: a tab closed at any moment of
// the end sequence leaves every record file whole, the old one or the new one;
// the JOBLIST command's listing arrives as a download named JOBLIST.TXT.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  nativeScreens, browserAndRecordFolder, goToNewGame, playAndCompare, onePlayerAnswers, storedRecord, temporaryFolder,
  typeAnswer, waitForText,
  browserYear,
} from './browser.mjs';

const recordNames = ['TR.TXT', 'TR2.TXT', 'TR3.TXT'];
const seed = 5;

const shared = browserAndRecordFolder();

const filesIn = (folder) => Object.fromEntries(recordNames.map((name) => [name, readFileSync(path.join(folder, name))]));

test('a tab closed during the end sequence leaves each record file old or new, whole', async () => {
  const year = browserYear();
  // The old records: one whole game played on the page.
  const firstGame = onePlayerAnswers('Rae', ['Sam', 'Tia', 'Udo', 'Val', 'Wyn'], '1');
  let page = await shared.browser.context.newPage();
  await page.goto(`${shared.browser.url}?speed=1000&seed=${seed}`);
  await playAndCompare(page, firstGame, seed, year, shared.records.folder);
  const oldFiles = filesIn(shared.records.folder);
  // The new records, as the native game writes them after that game.
  const secondGame = onePlayerAnswers('Quinn', ['Ava', 'Bob', 'Cal', 'Dot', 'Eli'], '2');
  nativeScreens(secondGame, seed, year, shared.records.folder);
  const newFiles = filesIn(shared.records.folder);
  for (const name of recordNames) assert.notDeepEqual(oldFiles[name], newFiles[name], `the second game changes ${name}`);

  // TR.TXT is saved on the Enter after the results, TR2.TXT and TR3.TXT on the
  // Enter after the players' hall of fame: the tab is closed just after either,
  // at once or a little later.
  const upToResults = secondGame.slice(0, 1 + 6 + 31);
  const cuts = [];
  for (const enters of [1, 2]) for (const delay of [0, 2, 20, 250]) cuts.push({ enters, delay });
  const seen = new Set();
  for (const { enters, delay } of cuts) {
    const restore = page.evaluate((files) => {
      for (const [name, latin1] of Object.entries(files)) localStorage.setItem(`trudgemere/${name}`, latin1);
    }, Object.fromEntries(recordNames.map((name) => [name, oldFiles[name].toString('latin1')])));
    await restore;
    await page.close();
    // The game closed last time is offered for resuming: this is a new one.
    page = await shared.browser.context.newPage();
    await goToNewGame(page, `${shared.browser.url}?speed=1000&seed=${seed}`);
    for (const answer of upToResults) await typeAnswer(page, answer);  // typed ahead, taken in turn
    await waitForText(page, 'Quinn  £', 20000);
    if (enters === 2) {
      await page.keyboard.press('Enter');
      await waitForText(page, 'totalled');
    }
    await page.keyboard.press('Enter');
    if (delay > 0) await page.waitForTimeout(delay);
    await page.close({ runBeforeUnload: false });

    page = await shared.browser.context.newPage();
    await page.goto(`${shared.browser.url}?speed=1000&seed=${seed}`);
    const state = [];
    for (const name of recordNames) {
      const stored = await storedRecord(page, name);
      const which = stored.equals(newFiles[name]) ? 'new' : stored.equals(oldFiles[name]) ? 'old' : null;
      assert.ok(which, `${name} after a close ${delay} ms past Enter ${enters} is whole`);
      state.push(which);
    }
    // The files are saved in this order, each whole: no later one is newer.
    assert.ok(state.join() === 'old,old,old' || state.join() === 'new,old,old' || state.join() === 'new,new,new',
      `saved in order: ${state.join()}`);
    seen.add(state.join());
  }
  assert.ok(seen.has('new,old,old') && seen.has('new,new,new'), `the closes fell between the saves: ${[...seen].join(' | ')}`);
  await page.close();
});

test('damaged record files in the browser read as the same files on disk do', async () => {
  // Numbers out of range, not numbers, overlong lines, lone CRs and LFs, a
  // file far longer than any record file.
  const hostile = {
    'TR.TXT': ['Zed (1999)', '1e999', ' x'.repeat(400), '-1e999', 'Amy', '12.5.6', '', '1e-999', 'Big', '3.4028236e38',
      'Tiny', '1e-45', 'Odd', '16777217', 'Less', '1e-46', 'Long', '123456789012345678901234567890', 'Dot', '.5d1'].join('\r\n') + '\r\r\n\n',
    'TR2.TXT': ('Name\n' + '9'.repeat(500) + '\n').repeat(3000),
    'TR3.TXT': ['3', '1e30', ...Array.from({ length: 100 }, (_, i) => ['7', 'abc', '-2', '1d3', ' +4e1', '\u00ff', '2e'][i % 7])].join('\r\n'),
  };
  const folder = temporaryFolder();
  for (const [name, text] of Object.entries(hostile)) writeFileSync(path.join(folder.folder, name), Buffer.from(text, 'latin1'));
  const page = await shared.browser.context.newPage();
  await page.goto(`${shared.browser.url}?speed=1000&seed=${seed}`);
  await page.evaluate((files) => {
    for (const [name, latin1] of Object.entries(files)) localStorage.setItem(`trudgemere/${name}`, latin1);
  }, hostile);
  await goToNewGame(page, `${shared.browser.url}?speed=1000&seed=${seed}`);
  await playAndCompare(page, onePlayerAnswers('Fox', ['Gil', 'Hop', 'Ike', 'Jay', 'Kim'], '3'), seed, browserYear(), folder.folder);
  for (const [name, bytes] of Object.entries(filesIn(folder.folder))) {
    assert.deepEqual(await storedRecord(page, name), bytes, `${name} rewritten as natively`);
  }
  folder.remove();
  await page.close();
});

test('storage that refuses to read or to store is reported and the game plays on', async () => {
  const refuse = (page, method) => page.addInitScript((name) => {
    Storage.prototype[name] = () => { throw new DOMException('refused', 'QuotaExceededError'); };
  }, method);
  // The statistics are read before the banner; the notice stays 3 seconds.
  let page = await shared.browser.context.newPage();
  await refuse(page, 'getItem');
  await page.goto(shared.browser.url);
  await waitForText(page, 'Could not read TR3.TXT: the browser\'s storage cannot be read.');
  await waitForText(page, 'How many players');
  await page.close();

  // A save that fails: at speed 20 its notice is still seen, and the game
  // passes in seconds to its end.
  page = await shared.browser.context.newPage();
  await refuse(page, 'setItem');
  await page.goto(`${shared.browser.url}?speed=20&seed=${seed}`);
  const answers = onePlayerAnswers('Lee', ['Mo', 'Nia', 'Oli', 'Pam', 'Rex'], '1');
  await waitForText(page, 'How many players');
  for (const answer of answers.slice(0, -7)) await typeAnswer(page, answer);  // typed ahead, taken in turn
  await waitForText(page, 'Lee  £', 30000);
  await page.keyboard.press('Enter');
  await waitForText(page, 'Could not save TR.TXT: the browser\'s storage is full. The old file is kept.');
  for (const answer of answers.slice(-6)) await typeAnswer(page, answer);
  await page.locator('#game-over').waitFor({ state: 'visible' });
  await page.close();
});

test('the JOBLIST command offers its listing as a download named JOBLIST.TXT', async () => {
  const page = await shared.browser.context.newPage();
  await goToNewGame(page, `${shared.browser.url}?speed=1000&seed=${seed}`);
  const answers = [['1'], ['JOBLIST'], ['Ann'], ['Bo'], ['Cy'], ['Di'], ['Ed']];
  const listing = temporaryFolder();
  const downloaded = page.waitForEvent('download');
  await playAndCompare(page, answers, seed, browserYear(), listing.folder);
  const download = await downloaded;
  assert.equal(download.suggestedFilename(), 'JOBLIST.TXT');
  const bytes = readFileSync(await download.path());
  assert.deepEqual(bytes, readFileSync(path.join(listing.folder, 'JOBLIST.TXT')), 'the native listing, byte for byte');
  assert.equal(bytes.toString('latin1').split('\r\n').length, 2 * 50 + 1, 'two CR LF lines a career');
  listing.remove();
  await page.close();
});
