// The journal of the game in progress in Chromium's storage: a tab closed at
// any moment carries its game on from where it stood, to the same end as a
// game never closed; a name half typed comes back half typed; a new game
// keeps the unfinished one aside; a journal that cannot be carried on is
// said to be so, kept aside and a new game begins; and of two tabs only the
// one that holds the game writes its journal.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { crc32 } from 'node:zlib';
import { test } from 'node:test';
import {
  browserAndRecordFolder, goToNewGame, nativeScreens, screenRows, storedRecord, typeAnswer, waitForScreen, waitForText,
  browserYear,
} from './browser.mjs';

const recordNames = ['TR.TXT', 'TR2.TXT', 'TR3.TXT'];
const shared = browserAndRecordFolder();

// The journal as the page keeps it: its strings joined, null when there is none.
function storedJournal(page) {
  return page.evaluate(() => {
    const chunks = [];
    for (let chunk; (chunk = localStorage.getItem(`trudgemere/TRJOURNAL.TXT${chunks.length ? `/${chunks.length}` : ''}`)) !== null;) chunks.push(chunk);
    return chunks.length ? chunks.join('') : null;
  });
}

// Replaces the stored journal with `text`.
function storeJournal(page, text) {
  return page.evaluate((journal) => {
    for (const key of Object.keys(localStorage)) if (key.startsWith('trudgemere/TRJOURNAL.TXT')) localStorage.removeItem(key);
    localStorage.setItem('trudgemere/TRJOURNAL.TXT', journal);
  }, text);
}

// How many keys the journal holds: each "type" entry's characters and the
// key that ended them, and each "key" entry.
function keysIn(journal) {
  let keys = 0;
  for (const line of journal.split('\n')) {
    const typing = /^type =(\S*)( [a-z]+)? #/.exec(line);
    if (typing) keys += typing[1].replace(/%[0-9A-F]{2}/g, '%').length + (typing[2] ? 1 : 0);
    else if (line.startsWith('key ')) keys += 1;
  }
  return keys;
}

// The answers of a two-player game with plain names: the count, the names, an
// answer to each of the 62 offers, then Enter at the seven screens of the end.
function twoPlayerAnswers() {
  const answers = [['2'], ...['Ann', 'Cy', 'Dee', 'Eve', 'Fay', 'Gus', 'Bea', 'Hal', 'Ivy', 'Jo', 'Kit', 'Lu'].map((name) => [name])];
  for (let i = 0; i < 62; ++i) answers.push([String((i * 5) % 6)]);
  return [...answers, ...Array(7).fill([])];
}

const description = /^Resume the game in progress \((being set up: Ann|year ([1-9]|[12][0-9]|3[01]) of 31: Ann, Bea|at the end of the game: Ann, Bea)\)$/;

test('a tab closed at any moment resumes its game, which ends with the record files of a game never closed', async () => {
  const seed = 2718;
  const year = browserYear();
  const address = `${shared.browser.url}?speed=1000&seed=${seed}`;
  const answers = twoPlayerAnswers();
  const screens = nativeScreens(answers, seed, year, shared.records.folder);
  assert.equal(screens.length, answers.length);
  // Closed 0, 2, 20 and 250 ms after an answer: one during the set-up, two in
  // the years, one after the results are saved; and once with an answer
  // typed but not yet ended.
  const cuts = [{ after: 3, delay: 0 }, { after: 30, delay: 2 }, { after: 44, delay: 20, unended: true },
    { after: 58, delay: 20 }, { after: 75, delay: 250 }];

  let page = await shared.browser.context.newPage();
  await goToNewGame(page, address);
  let next = 0;  // the answer to give next
  for (const { after, delay, unended } of cuts) {
    for (; next <= after; ++next) {
      await waitForScreen(page, screens[next].rows, `prompt ${next + 1}`);
      if (unended && next === after) await page.keyboard.type(answers[next].join(''));
      else await typeAnswer(page, answers[next]);
    }
    if (delay > 0) await page.waitForTimeout(delay);
    await page.close({ runBeforeUnload: false });

    page = await shared.browser.context.newPage();
    await page.goto(address);
    const resume = page.locator('#resume');
    await resume.waitFor({ state: 'visible' });
    assert.match(await resume.innerText(), description);
    // Where the journal stands: `typed` keys into answer `next`.
    let typed = keysIn(await storedJournal(page));
    for (next = 0; typed >= [...answers[next].join('')].length + 1; ++next) typed -= [...answers[next].join('')].length + 1;
    assert.ok(next === after || next === after + 1, `closed after answer ${after}, the journal holds up to answer ${next}`);
    await resume.click();
    if (typed === 0) continue;  // the native screen of that prompt is waited for next
    // Partway through an answer: that prompt's screen with the keys typed so far.
    const part = answers[next].join('').slice(0, typed);
    await page.waitForFunction(([expected, part]) => {
      const rows = [...document.querySelectorAll('.xterm-rows > div')].map((row) => row.textContent.replace(/\u00a0/g, ' ').replace(/ +$/, ''));
      const differing = rows.filter((row, i) => row !== expected[i]);
      return rows.length === expected.length && differing.length === 1 &&
        rows.every((row, i) => row === expected[i] || (row.startsWith(expected[i]) && row.endsWith(part)));
    }, [screens[next].rows, part]);
    await page.keyboard.type(answers[next].join('').slice(typed));
    await page.keyboard.press('Enter');
    ++next;
  }
  for (; next < screens.length; ++next) {
    await waitForScreen(page, screens[next].rows, `prompt ${next + 1}`);
    await typeAnswer(page, answers[next]);
  }
  await page.locator('#game-over').waitFor({ state: 'visible' });
  for (const name of recordNames) {
    assert.deepEqual(await storedRecord(page, name), readFileSync(path.join(shared.records.folder, name)), `${name} as native`);
  }
  assert.equal(await storedJournal(page), null, 'the journal of a finished game is removed');
  await page.close();
});

test('a reload in the middle of a name resumes with the half name on screen; a new game keeps the old one aside', async () => {
  const seed = 31;
  const address = `${shared.browser.url}?speed=1000&seed=${seed}`;
  const page = await shared.browser.context.newPage();
  await goToNewGame(page, address);
  for (const answer of [['2'], ['Ann'], ['Cy']]) await typeAnswer(page, answer);
  await page.keyboard.type('De');
  const typing = await waitForText(page, 'game):De');
  await page.reload();
  const resume = page.locator('#resume');
  await resume.waitFor({ state: 'visible' });
  assert.equal(await resume.innerText(), 'Resume the game in progress (being set up: Ann)');
  assert.equal(await page.locator('#start-new').innerText(), 'New game');
  assert.ok(await page.evaluate(() => document.activeElement.id === 'resume'), 'the offer has the focus');
  // Keys typed while the page asks are not the game's.
  await page.mouse.click(5, 5);
  await page.keyboard.press('x');
  await resume.click();
  await waitForScreen(page, typing, 'the screen as it was, the half name on it');
  await typeAnswer(page, ['e']);
  const year = browserYear();
  await waitForScreen(page, nativeScreens([['2'], ['Ann'], ['Cy'], ['Dee']], seed, year, shared.records.folder).at(-1).rows,
    'the prompt after the name finished');

  // Twice the new game instead: each unfinished game kept under a name of
  // its own, as it was.
  const kept = [];
  for (let i = 0; i < 2; ++i) {
    const journal = await storedJournal(page);
    await page.reload();
    await page.click('#start-new');
    await waitForText(page, 'How many players');
    const message = await page.locator('#message').innerText();
    const [, name] = /^The unfinished game is kept in this browser's storage as (TRJOURNAL-\d{4}-\d\d-\d\d-\d{4}(-\d+)?\.TXT)\.$/.exec(message) ?? [];
    assert.ok(name, message);
    assert.equal(await page.evaluate((key) => localStorage.getItem(key), `trudgemere/${name}`), journal);
    kept.push(name);
    await typeAnswer(page, ['1']);  // an answer, so that there is a game to keep
  }
  assert.notEqual(kept[0], kept[1]);
  await page.close();
});

test('a journal that cannot be carried on is said to be so in one line, kept aside as it was, and a new game begins', async () => {
  const page = await shared.browser.context.newPage();
  await goToNewGame(page, `${shared.browser.url}?speed=1000&seed=8`);
  for (const answer of [['1'], ['Ann'], ['Bo']]) await typeAnswer(page, answer);
  await waitForText(page, 'game):Bo');
  const journal = await storedJournal(page);
  const lines = journal.split('\n');
  const withLine = (index, line) => lines.map((old, i) => (i === index ? line : old)).join('\n');
  const checked = (text) => `${text} #${crc32(text).toString(16).padStart(8, '0')}`;
  const cases = [
    { name: 'a damaged line', text: withLine(6, lines[6].replace('=', '=x')), says: 'line 7 is damaged' },
    { name: 'another version', text: withLine(1, checked('version 9.99')), says: 'it was written by version 9.99 of the game' },
    { name: 'not a journal', text: 'Dear diary,\nnothing happened.\n', says: 'it is not a journal of this game' },
  ];
  for (const { name, text, says } of cases) {
    await storeJournal(page, text);
    await page.reload();
    await waitForText(page, 'How many players');
    const message = await page.locator('#message').innerText();
    const [, aside] = new RegExp(`^The unfinished game cannot be carried on: ${says}\\. It is kept in this browser's storage as (TRJOURNAL-[-0-9]+\\.TXT)\\.$`).exec(message) ?? [];
    assert.ok(aside, `${name}: ${message}`);
    assert.equal(await page.evaluate((key) => localStorage.getItem(key), `trudgemere/${aside}`), text, `${name}: kept as it was`);
    assert.match(await storedJournal(page), /^trudgemere journal 1 #\w{8}\nversion .*\nseed 8 #\w{8}\n/, `${name}: a new game's journal`);
  }
  await page.close();
});

test('a second tab offers to take the game over; the first then stops where it stands and writes nothing more', async () => {
  const seed = 12;
  const year = browserYear();
  // The first tab at the real clock's speed, held in the two seconds' wait
  // after a hire until the second tab has the game: its timers that come due
  // meanwhile wait to be let go.
  const first = await shared.browser.context.newPage();
  await first.addInitScript(() => {
    const setTimeoutAsItIs = window.setTimeout;
    let held = null;
    window.holdTimers = () => { held = []; };
    window.letTimersGo = () => {
      const due = held;
      held = null;
      for (const run of due) run();
    };
    window.setTimeout = (run, milliseconds, ...values) => setTimeoutAsItIs(() => {
      if (held) held.push(() => run(...values));
      else run(...values);
    }, milliseconds);
  });
  await goToNewGame(first, `${shared.browser.url}?speed=1&seed=${seed}`);
  const answers = [['1'], ['Ann'], ['Bo'], ['Cy'], ['Di'], ['Ed'], ['Fi'], ['1']];
  for (const answer of answers) await typeAnswer(first, answer);
  const notice = await waitForText(first, 'Info -> ');
  await first.evaluate(() => window.holdTimers());

  const second = await shared.browser.context.newPage();
  await second.goto(`${shared.browser.url}?speed=1000&seed=${seed}`);
  await second.locator('#other-tab').waitFor({ state: 'visible' });
  assert.equal(await second.locator('#other-tab').innerText(), 'A game of Trudgemere is open in another tab. Take it over here');
  assert.ok((await screenRows(second)).every((row) => row === ''), 'no game in the second tab yet');
  await second.click('#take-over');
  // Taken over, the game goes on at once, without a question, to the next
  // prompt: the rest of the wait passes at the second tab's speed.
  const next = nativeScreens(answers, seed, year, shared.records.folder).at(-1).rows;
  await waitForScreen(second, next, 'the prompt after the wait, in the second tab');
  assert.ok(await second.locator('#offer').isHidden());
  await first.locator('#message').waitFor({ state: 'visible' });
  assert.equal(await first.locator('#message').innerText(),
    'The game moved to another tab. Reloading this page offers to take it back.');

  // The first tab's wait ends and its game stops there; keys typed in it go nowhere.
  const journal = await storedJournal(second);
  await first.evaluate(() => window.letTimersGo());
  await first.waitForTimeout(2500);
  await first.keyboard.type('2');
  await first.keyboard.press('Enter');
  await first.waitForTimeout(200);
  assert.deepEqual(await screenRows(first), notice, 'the first tab stays where it was');
  assert.equal(await storedJournal(second), journal, 'the first tab wrote nothing');
  assert.equal(await first.evaluate(() => window.Module.page.journal.append('key enter #00000000\n')),
    'the game moved to another tab');
  assert.equal(await storedJournal(second), journal);
  // The second tab writes on.
  await typeAnswer(second, ['0']);
  await second.waitForFunction((before) => {
    const chunks = [];
    for (let chunk; (chunk = localStorage.getItem(`trudgemere/TRJOURNAL.TXT${chunks.length ? `/${chunks.length}` : ''}`)) !== null;) chunks.push(chunk);
    return chunks.join('').length > before;
  }, journal.length);
  await first.close();

  // A third tab waits while the second has the game, and asks about it
  // itself once the second is closed.
  const third = await shared.browser.context.newPage();
  await third.goto(`${shared.browser.url}?speed=1000&seed=${seed}`);
  await third.locator('#other-tab').waitFor({ state: 'visible' });
  await second.close();
  await third.locator('#resume').waitFor({ state: 'visible' });
  assert.ok(await third.locator('#other-tab').isHidden());
  await third.close();
});

test('a game saves its statistics onto those another game saved meanwhile, and lets the next tab play once it is over', async () => {
  const address = `${shared.browser.url}?speed=1000&seed=4`;
  const first = await shared.browser.context.newPage();
  await goToNewGame(first, address);
  await first.evaluate(() => {
    for (const name of ['TR.TXT', 'TR2.TXT', 'TR3.TXT']) localStorage.removeItem(`trudgemere/${name}`);
  });
  const answers = [['1'], ['Ann'], ['A1'], ['A2'], ['A3'], ['A4'], ['A5'], ...Array(31).fill(['1']), ...Array(7).fill([])];
  for (const answer of answers.slice(0, 10)) await typeAnswer(first, answer);
  // Another game, in another tab before this one or in an older page, ends
  // while this one plays: 7 results worth 700 in all, career 1 offered 9
  // times and taken 4.
  const other = ['7', '700', '9', '4', ...Array(98).fill('0')].map((line) => `${line}\r\n`).join('');
  await first.evaluate((text) => localStorage.setItem('trudgemere/TR3.TXT', text), other);
  for (const answer of answers.slice(10)) {
    await first.waitForTimeout(30);
    await typeAnswer(first, answer);
  }
  await first.locator('#game-over').waitFor({ state: 'visible' });
  const lines = (await storedRecord(first, 'TR3.TXT')).toString('latin1').split('\r\n');
  assert.equal(Number(lines[0]), 8, 'the other game\'s seven results and this one\'s');
  assert.ok(Number(lines[1]) > 700, 'the other game\'s total and this one\'s');
  assert.ok(Number(lines[2]) > 9 && Number(lines[3]) >= 4, 'the counts of career 1 added to');
  // The first tab's game is over: the next tab begins one without asking it.
  const next = await shared.browser.context.newPage();
  await next.goto(address);
  await waitForText(next, 'How many players');
  assert.ok(await next.locator('#other-tab').isHidden());
  await next.close();
  await first.close();
});
