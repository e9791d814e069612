// The page for a screen reader: the polite live region reads, over a whole
// seeded game, the very lines that the native game writes through a pipe; the
// prompt and the answer typed are on the page, and a Backspace is said; Tab
// leaves the terminal for the page's controls and Shift+Tab comes back; with
// the brighter colours, axe-core finds nothing wrong on the page.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import {
  answerBytes, browserAndRecordFolder, goToNewGame, onePlayerAnswers, openBrowser, screensTool, temporaryFolder,
  typeAnswer, waitForText,
  browserYear,
} from './browser.mjs';

const program = process.env.TRUDGEMERE_PROGRAM ?? path.resolve(path.dirname(screensTool), '../../trudgemere');
// libfaketime, loaded straight into the program (the faketime wrapper's
// semaphore can clash with another test's): the native game's waits pass
// quickly, and its year is the page's.
const fakeTime = spawnSync('sh', ['-c', "dpkg -L libfaketime 2>/dev/null | grep '/libfaketime.so.1$' | head -n 1"],
  { encoding: 'utf8' }).stdout.trim();
const shared = browserAndRecordFolder();

test('the live region reads a whole game as the lines the native game writes through a pipe', { skip: !fakeTime && 'libfaketime is not installed (package faketime)' }, async () => {
  const page = await shared.browser.context.newPage();
  await page.addInitScript(() => {
    window.announced = [];
    document.addEventListener('DOMContentLoaded', () => {
      new MutationObserver((changes) => {
        for (const change of changes) for (const node of change.addedNodes) window.announced.push(node.textContent);
      }).observe(document.getElementById('transcript'), { childList: true });
    });
  });
  const seed = 2718;
  const answers = onePlayerAnswers('Ida', ['Jan', 'Kai', 'Lee', 'Mo', 'Nia'], '2');
  await page.goto(`${shared.browser.url}?speed=200&seed=${seed}`);
  const year = browserYear();
  await waitForText(page, 'How many players');
  for (const answer of answers) {
    await page.waitForFunction(() => document.getElementById('prompt').textContent !== '' || !document.getElementById('game-over').hidden);
    const before = await page.evaluate(() => window.announced.length);
    await typeAnswer(page, answer);
    await page.waitForFunction((count) => window.announced.length > count, before);
  }
  await page.locator('#game-over').waitFor({ state: 'visible' });
  const announced = await page.evaluate(() => window.announced);

  const { folder, remove } = temporaryFolder();
  try {
    const keys = answers.map((answer) => answerBytes(answer).replace(/\r$/, '\n')).join('');
    const piped = execFileSync(program, ['--seed', String(seed), '--new'], {
      cwd: folder, input: keys, encoding: 'utf8', maxBuffer: 64 << 20,
      env: { ...process.env, LD_PRELOAD: fakeTime, FAKETIME: `@${year}-06-01 10:00:00 x500`, FAKETIME_NO_CACHE: '1' },
    });
    const lines = piped.split('\n');
    assert.equal(lines.pop(), '', 'the transcript ends with a line break');
    assert.ok(lines.length > 500, `a whole game: ${lines.length} lines`);
    for (let i = 0; i < Math.max(lines.length, announced.length); ++i) {
      assert.equal(announced[i], lines[i], `line ${i + 1}`);
    }
  } finally {
    remove();
  }
  await page.close();
});

test('the prompt and the answer typed are on the page, and what Backspace and Esc take back is said', async () => {
  const page = await shared.browser.context.newPage();
  await goToNewGame(page, `${shared.browser.url}?speed=200`);
  const line = () => page.evaluate(() => [document.getElementById('line').textContent, document.getElementById('edits').textContent]);
  assert.deepEqual(await line(), ['How many players (1-6):', '']);
  await typeAnswer(page, ['1']);
  await waitForText(page, 'Human Player');
  const steps = [
    [['Ab'], ["Human Player's Name (That's you, that is):Ab", '']],
    [[{ key: 'Backspace' }], ["Human Player's Name (That's you, that is):A", 'Deleted b']],
    [[' ', { key: 'Backspace' }], ["Human Player's Name (That's you, that is):A", 'Deleted space']],
    [['bb', { key: 'Backspace' }, { key: 'Backspace' }], ["Human Player's Name (That's you, that is):A", 'Deleted b']],
    [['nn', { key: 'Escape' }], ["Human Player's Name (That's you, that is):", 'Deleted Ann']],
  ];
  await page.evaluate(() => {
    window.deletionsSaid = 0;
    new MutationObserver((changes) => {
      window.deletionsSaid += changes.reduce((sum, change) => sum + change.addedNodes.length, 0);
    }).observe(document.getElementById('edits'), { childList: true });
  });
  for (const [keys, expected] of steps) {
    for (const key of keys) {
      if (typeof key === 'string') await page.keyboard.type(key);
      else await page.keyboard.press(key.key);
    }
    await page.waitForFunction((wanted) => document.getElementById('line').textContent === wanted[0] &&
      document.getElementById('edits').textContent === wanted[1], expected, { timeout: 5000 }).catch(async () => {
      assert.deepEqual(await line(), expected, JSON.stringify(keys));
    });
  }
  assert.equal(await page.evaluate(() => window.deletionsSaid), 5, 'each deletion said once, the same one twice as well');
  // The grid is hidden from a screen reader; the input is named and points at the line.
  assert.equal(await page.getAttribute('.xterm-rows', 'aria-hidden'), 'true');
  assert.equal(await page.getAttribute('.xterm-helper-textarea', 'aria-describedby'), 'line keys-help');
  await page.close();
});

test('Tab leaves the terminal for the page\'s controls, Shift+Tab comes back, and the game goes on', async () => {
  const page = await shared.browser.context.newPage();
  await goToNewGame(page, `${shared.browser.url}?speed=200`);
  const focused = () => page.evaluate(() => document.activeElement?.id || document.activeElement?.className);
  assert.equal(await focused(), 'xterm-helper-textarea');
  await page.keyboard.press('Tab');
  assert.equal(await focused(), 'brighter');
  await page.keyboard.press('Space');
  assert.ok(await page.isChecked('#brighter'), 'the control works from the keyboard');
  await page.keyboard.press('Shift+Tab');
  assert.equal(await focused(), 'xterm-helper-textarea');
  await page.keyboard.type('2');
  await waitForText(page, 'How many players (1-6):2');
  // The choice is kept for the next visit, and so is taking it back.
  await goToNewGame(page, `${shared.browser.url}?speed=200`);
  assert.ok(await page.isChecked('#brighter'), 'the brighter colours are remembered');
  assert.ok(await page.evaluate(() => document.documentElement.classList.contains('brighter')));
  await page.uncheck('#brighter');
  await goToNewGame(page, `${shared.browser.url}?speed=200`);
  assert.ok(!(await page.isChecked('#brighter')), 'the PC colours are remembered');
  await page.close();
});

const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

// The violations axe-core finds on the page, as "rule: target" lines.
async function axeViolations(page) {
  await page.addScriptTag({ content: readFileSync(axeScript, 'utf8') });
  const results = await page.evaluate(() => window.axe.run(document));
  return results.violations.flatMap((violation) => violation.nodes.map((node) => `${violation.id}: ${node.target.join(' ')}`));
}

// Answers up to the first status screen, which has coloured rows.
const toStatusScreen = ['1', 'Una', 'Vi', 'Wes', 'Xan', 'Yul', 'Zed'];

test('with the brighter colours axe-core finds no violations, at a prompt and on a coloured status screen', async () => {
  // The PC colours themselves fall short: axe-core sees it.
  const plain = await shared.browser.context.newPage();
  await goToNewGame(plain, `${shared.browser.url}?speed=200&seed=77`);
  for (const answer of toStatusScreen) await typeAnswer(plain, [answer]);
  await waitForText(plain, 'Years to go after this one');
  assert.ok((await axeViolations(plain)).some((line) => line.startsWith('color-contrast:')), 'the PC colours');
  await plain.close();

  const page = await shared.browser.context.newPage();
  await goToNewGame(page, `${shared.browser.url}?speed=200&seed=77&contrast=high`);
  assert.ok(await page.isChecked('#brighter'), '?contrast=high checks the brighter colours');
  assert.deepEqual(await axeViolations(page), [], 'at the first prompt');
  for (const answer of toStatusScreen) await typeAnswer(page, [answer]);
  await waitForText(page, 'Years to go after this one');
  assert.deepEqual(await axeViolations(page), [], 'on the status screen');
  await page.close();

  // A phone held upright, with the rows around the cursor enlarged under the grid.
  const phone = await openBrowser({
    viewport: { width: 390, height: 844 }, device: { isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
  });
  try {
    const upright = await phone.context.newPage();
    await goToNewGame(upright, `${phone.url}?speed=200&seed=77&contrast=high`);
    await upright.locator('#zoom').waitFor({ state: 'visible' });
    assert.deepEqual(await axeViolations(upright), [], 'the enlarged rows on a phone');
  } finally {
    await phone.close();
  }
});
