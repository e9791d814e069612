// The page on touch screens in Chromium's device emulation: a seeded game
// played by taps alone on a phone held upright, names typed in the page's own
// field, every prompt's screen compared with the native headless screen; the
// same start held sideways and on a tablet; names composed through the
// DevTools IME; the text sizes and the size of the keys on each; the system
// keyboard opening (a smaller visual viewport) with the prompt still in view;
// and the switch that shows the keys on a desktop.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  openBrowser, goToNewGame, playAndCompare, screenRows, temporaryFolder, typeAnswer, waitForText,
  browserYear,
} from './browser.mjs';

const phone = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
const tablet = { isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const keyNames = { Backspace: 'backspace', Escape: 'escape', ArrowLeft: 'left' };

// The DevTools session of a page, for its IME input.
const sessions = new WeakMap();
async function devTools(page) {
  if (!sessions.has(page)) sessions.set(page, await page.context().newCDPSession(page));
  return sessions.get(page);
}

// Opens the system keyboard on the page's field, as its button does.
async function openTyping(page) {
  if (!(await page.evaluate(() => document.activeElement?.id === 'typing'))) await page.tap('#open-typing');
  assert.ok(await page.evaluate(() => document.activeElement?.id === 'typing'), 'the field has the focus');
}

// A word as a phone's keyboard commits it.
async function commit(page, text) {
  await openTyping(page);
  await (await devTools(page)).send('Input.insertText', { text });
}

async function compose(page, text) {
  await (await devTools(page)).send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
}

// Ends an answer with the Enter of the system keyboard, in the field.
async function fieldEnter(page) {
  await page.keyboard.press('Enter');
}

// An answer given by taps: digits on the keys, other text committed in the
// field, the other keys tapped (a function is called with the page), then
// Enter tapped, unless the answer ends with fieldEnter.
async function tapAnswer(page, answer) {
  for (const part of answer) {
    if (typeof part === 'function') await part(page);
    else if (typeof part !== 'string') await page.tap(`#keys [data-key="${keyNames[part.key]}"]`);
    else if (/^[0-9]+$/.test(part)) for (const digit of part) await page.tap(`#keys [data-key="${digit}"]`);
    else await commit(page, part);
  }
  if (answer.at(-1) !== fieldEnter) await page.tap('#keys [data-key="enter"]');
}

// Two players; names with the field, Backspace and Left tapped, Esc, a pound
// sign; an offer answered every year; Enter at the end.
function gameAnswers(years = 31) {
  const answers = [['2'],
    ['Anx', { key: 'Backspace' }, 'na'], ['£Sterling'], ['Wrong', { key: 'Escape' }, 'Bea'], ['Cy'], ['Dee'], ['Eve'],
    ['Bo', { key: 'Backspace' }, { key: 'Backspace' }, 'Ben'], ['Fay'], ['Gus'], ['Halx', { key: 'ArrowLeft' }], ['Ivy'], ['Jo']];
  for (let i = 0; i < years * 2; ++i) answers.push([String((i * 5) % 6)]);
  if (years === 31) for (let i = 0; i < 10; ++i) answers.push([]);
  return answers;
}

// The sizes that make the page legible: the grid's font and row height, the
// enlarged view's font when it is shown, and the smallest key.
function measure(page) {
  return page.evaluate(() => {
    const rows = document.querySelector('.xterm-rows');
    const zoom = document.getElementById('zoom');
    const keys = [...document.querySelectorAll('#keys button, #typing')]
      .map((element) => element.getBoundingClientRect()).filter((box) => box.width > 0);
    return {
      grid: parseFloat(getComputedStyle(rows).fontSize),
      rowHeight: rows.firstElementChild.getBoundingClientRect().height,
      gridBox: document.querySelector('.xterm-screen').getBoundingClientRect().toJSON(),
      zoom: zoom.hidden ? null : parseFloat(getComputedStyle(zoom).fontSize),
      keyWidth: Math.min(...keys.map((box) => box.width)),
      keyHeight: Math.min(...keys.map((box) => box.height)),
      keysBox: document.getElementById('keys').getBoundingClientRect().toJSON(),
    };
  });
}

function assertWithin(box, width, height, what) {
  assert.ok(box.left >= -0.5 && box.top >= -0.5 && box.right <= width + 0.5 && box.bottom <= height + 0.5,
    `${what} ${JSON.stringify(box)} in ${width} x ${height}`);
}

// The enlarged view's lines must be a run of the grid's rows, the cursor's
// among them.
async function assertZoomShowsGrid(page, what) {
  const { lines, cursorLine } = await page.evaluate(() => {
    const shown = [...document.querySelectorAll('#zoom > div')];
    return {
      lines: shown.map((line) => line.textContent.replace(/[ \u00a0]+$/, '')),
      cursorLine: shown.findIndex((line) => line.classList.contains('cursor-row')),
    };
  });
  const grid = await screenRows(page);
  const first = grid.findIndex((row, i) => lines.every((line, j) => grid[i + j] === line));
  assert.ok(lines.length >= 3 && first >= 0, `${what}: the enlarged lines ${JSON.stringify(lines)} are rows of the grid`);
  assert.ok(cursorLine >= 0, `${what}: the cursor's row is enlarged`);
}

async function withBrowser(viewport, device, body) {
  const browser = await openBrowser({ viewport, device });
  const records = temporaryFolder();
  try {
    await body(browser, records.folder);
  } finally {
    await browser.close();
    records.remove();
  }
}

test('a whole two-player game by taps on an upright phone shows the native screens', async () => {
  await withBrowser({ width: 390, height: 844 }, phone, async (browser, folder) => {
    const page = await browser.context.newPage();
    const seed = 4243;
    await goToNewGame(page, `${browser.url}?speed=200&seed=${seed}`);
    const year = browserYear();
    const sizes = await measure(page);
    assert.ok(sizes.zoom >= 14, `the enlarged rows' font: ${sizes.zoom}`);
    assert.ok(sizes.keyWidth >= 44 && sizes.keyHeight >= 44, `the smallest key: ${sizes.keyWidth} x ${sizes.keyHeight}`);
    assertWithin(sizes.gridBox, 390, 844, 'the grid');
    assert.ok(sizes.gridBox.width > 380, 'the grid takes the width');
    assertWithin(sizes.keysBox, 390, 844, 'the keys');
    await assertZoomShowsGrid(page, 'the first prompt');
    // The field asks a phone's keyboard for plain text, without corrections,
    // at a size that does not zoom the page; the terminal's own text area
    // opens no keyboard.
    const field = await page.evaluate(() => {
      const input = document.getElementById('typing');
      return {
        attributes: ['inputmode', 'enterkeyhint', 'autocorrect', 'autocapitalize', 'autocomplete', 'spellcheck']
          .map((name) => input.getAttribute(name)),
        fontSize: parseFloat(getComputedStyle(input).fontSize),
        helper: document.querySelector('.xterm-helper-textarea').getAttribute('inputmode'),
      };
    });
    assert.deepEqual(field.attributes, ['text', 'enter', 'off', 'off', 'off', 'false']);
    assert.ok(field.fontSize >= 16, `the field's font: ${field.fontSize}`);
    assert.equal(field.helper, 'none');
    console.log(`an upright phone: ${JSON.stringify(sizes)}`);
    const screens = await playAndCompare(page, gameAnswers(), seed, year, folder, tapAnswer);
    const all = screens.map((screen) => screen.rows.join('\n')).join('\n').split('\n');
    for (const row of ['Anna', ' 1 -  £Sterling', ' 2 -  Bea', 'Ben', ' 3 -  Hal']) {
      assert.ok(all.includes(row), `the list row "${row}" shows the name as edited`);
    }
    assert.ok(screens.at(-1).rows.join('\n').includes('Press RETURN to finish'), 'the closing screen was compared');
    await page.locator('#game-over').waitFor({ state: 'visible' });
    // Nothing more is typed: the enlarged rows show no cursor either.
    await page.waitForFunction(() => !document.querySelector('#zoom .cursor'), null, { timeout: 2000 });
    await page.screenshot({ path: `${process.env.TRUDGEMERE_SHOTS ?? '/tmp'}/touch-game-over-upright.png` });
  });
});

test('the same start held sideways and on a tablet, with legible text and keys', async () => {
  const devices = [
    { name: 'a phone held sideways', viewport: { width: 844, height: 390 }, device: phone, side: true },
    { name: 'an upright tablet', viewport: { width: 820, height: 1180 }, device: tablet, side: false },
  ];
  for (const { name, viewport, device, side } of devices) {
    await withBrowser(viewport, device, async (browser, folder) => {
      const page = await browser.context.newPage();
      const seed = 4243;
      await goToNewGame(page, `${browser.url}?speed=200&seed=${seed}`);
      const year = browserYear();
      const sizes = await measure(page);
      assert.equal(sizes.zoom, null, `${name}: the grid alone is legible`);
      assert.ok(sizes.grid >= 12 && sizes.rowHeight >= 12, `${name}: the grid's font ${sizes.grid}, rows ${sizes.rowHeight}`);
      assert.ok(sizes.keyWidth >= 44 && sizes.keyHeight >= 44, `${name}: the smallest key ${sizes.keyWidth} x ${sizes.keyHeight}`);
      assertWithin(sizes.gridBox, viewport.width, viewport.height, `${name}: the grid`);
      assertWithin(sizes.keysBox, viewport.width, viewport.height, `${name}: the keys`);
      if (side) {
        assert.ok(sizes.keysBox.left >= sizes.gridBox.right - 0.5, `${name}: the keys beside the grid`);
        assert.ok(sizes.gridBox.height > 0.9 * viewport.height, `${name}: the grid at full height`);
      } else {
        assert.ok(sizes.keysBox.top >= sizes.gridBox.bottom - 0.5, `${name}: the keys under the grid`);
      }
      await playAndCompare(page, gameAnswers(1), seed, year, folder, tapAnswer);
      console.log(`${name}: ${JSON.stringify(sizes)}`);
      // The page's controls are one tap away: with the keys hidden, if not at once.
      if (side) {
        assert.ok(await page.locator('#brighter').isHidden(), `${name}: the keys take the controls' room`);
        await page.tap('#hide-keys');
      }
      await page.locator('#brighter').tap();
      assert.ok(await page.isChecked('#brighter'), `${name}: the brighter colours are chosen by a tap`);
    });
  }
});

test('names composed through the IME reach the game once each, in order', async () => {
  await withBrowser({ width: 390, height: 844 }, phone, async (browser, folder) => {
    const page = await browser.context.newPage();
    const seed = 99;
    await goToNewGame(page, `${browser.url}?speed=200&seed=${seed}`);
    const year = browserYear();
    const promptRow = async () => (await screenRows(page)).findLast((row) => row.includes(':'));
    const shows = async (text) => {
      const deadline = Date.now() + 5000;
      while (!(await promptRow()).endsWith(text) && Date.now() < deadline) await page.waitForTimeout(15);
      assert.ok((await promptRow()).endsWith(text), `the prompt row "${await promptRow()}" ends with "${text}"`);
    };
    const steps = {
      // A word composed letter by letter, then committed; then corrected as a
      // keyboard does, by replacing the word.
      anna: async () => {
        await openTyping(page);
        const before = await promptRow();
        for (const text of ['A', 'An', 'Ann', 'Anne']) await compose(page, text);
        await page.waitForTimeout(100);
        assert.equal(await promptRow(), before, 'nothing is sent while composing');
        await commit(page, 'Anne');
        await shows(':Anne');
        await page.evaluate(() => document.getElementById('typing').setSelectionRange(0, 4));
        await commit(page, 'Anna');
        await shows(':Anna');
      },
      // Backspace inside a composition, then after it.
      bea: async () => {
        await openTyping(page);
        for (const text of ['B', 'Bx', 'B', 'Be']) await compose(page, text);
        await commit(page, 'Be');
        await shows(':Be');
        await page.keyboard.press('Backspace');
        await shows(':B');
        for (const text of ['e', 'ea']) await compose(page, text);
        await commit(page, 'ea');
        await shows(':Bea');
      },
      // Two words, each composed and committed, the on-screen Backspace
      // tapped in the middle of a composition.
      cyd: async () => {
        await openTyping(page);
        await compose(page, 'C');
        await commit(page, 'Cy');
        await compose(page, 'x');
        await page.tap('#keys [data-key="backspace"]');
        await shows(':Cy');
        assert.equal(await page.inputValue('#typing'), 'Cy');
        await compose(page, 'd');
        await commit(page, 'd');
        await shows(':Cyd');
      },
      // A character the game has no letter for is dropped: the field shows
      // the name as the game keeps it, so that Backspace takes back the
      // letter that is seen, not the one that is gone.
      dee: async () => {
        await commit(page, 'De€');
        await shows(':De');
        await page.waitForFunction(() => document.getElementById('typing').value === 'De');
        await page.keyboard.press('Backspace');
        await shows(':D');
        await commit(page, 'ee');
        await shows(':Dee');
        assert.equal(await page.inputValue('#typing'), 'Dee');
      },
    };
    const answers = [['2'], [steps.anna], [steps.bea], [steps.cyd], [steps.dee, fieldEnter], ['Eve'], ['Fay'],
      ['Ben'], ['Gus'], ['Hal'], ['Ivy'], ['Jo'], ['Kit']];
    const nativeAnswers = answers.map((answer) => answer.filter((part) => part !== fieldEnter)
      .map((part) => (part === steps.anna ? 'Anna' : part === steps.bea ? 'Bea' : part === steps.cyd ? 'Cyd' : part === steps.dee ? 'Dee' : part)));
    // The native game is given the names as typed whole; the page's screens
    // must be the same at every prompt.
    const screens = await playAndCompare(page, nativeAnswers, seed, year, folder, (p, answer) => {
      const index = nativeAnswers.indexOf(answer);
      return tapAnswer(p, answers[index]);
    });
    const all = screens.map((screen) => screen.rows.join('\n')).join('\n');
    for (const name of ['Anna', 'Bea', 'Cyd', 'Dee']) assert.ok(all.includes(name), `${name} on the native screens`);
    assert.equal(await page.inputValue('#typing'), '', 'the field is emptied by Enter');
  });
});

// A visual viewport that a test can shrink, as a phone's keyboard does.
function fakeViewport() {
  const view = new EventTarget();
  Object.assign(view, { offsetLeft: 0, offsetTop: 0, pageLeft: 0, pageTop: 0, scale: 1 });
  let height = null;
  Object.defineProperty(view, 'width', { get: () => window.innerWidth });
  Object.defineProperty(view, 'height', { get: () => height ?? window.innerHeight });
  Object.defineProperty(window, 'visualViewport', { value: view });
  window.setSeenHeight = (value) => {
    height = value;
    view.dispatchEvent(new Event('resize'));
  };
}

test('when the keyboard opens the rows of the prompt stay in view', async () => {
  const cases = [
    // Upright the grid stays above the enlarged rows; sideways it would be
    // too small to see, and the enlarged rows take its room.
    { name: 'upright', viewport: { width: 390, height: 844 }, seen: 500, grid: true },
    { name: 'sideways', viewport: { width: 844, height: 390 }, seen: 200, grid: false },
  ];
  for (const { name, viewport, seen, grid } of cases) {
    await withBrowser(viewport, phone, async (browser) => {
      const page = await browser.context.newPage();
      await page.addInitScript(fakeViewport);
      await goToNewGame(page, `${browser.url}?speed=200&seed=7`);
      await tapAnswer(page, ['2']);
      await waitForText(page, "Player's Name");
      await openTyping(page);
      await commit(page, 'Zo');
      await page.evaluate((height) => window.setSeenHeight(height), seen);
      await page.waitForFunction((height) => document.body.getBoundingClientRect().height === height, seen);
      await page.waitForTimeout(100);
      const shown = await page.evaluate(() => {
        const row = document.querySelector('#zoom .cursor-row');
        return {
          row: row?.textContent, box: row?.querySelector('.cursor').getBoundingClientRect().toJSON(),
          field: document.getElementById('typing').getBoundingClientRect().toJSON(),
          zoom: parseFloat(getComputedStyle(document.getElementById('zoom')).fontSize),
          lines: document.querySelectorAll('#zoom > div').length,
          grid: getComputedStyle(document.getElementById('terminal')).visibility === 'visible',
        };
      });
      await page.screenshot({ path: `${process.env.TRUDGEMERE_SHOTS ?? '/tmp'}/touch-keyboard-${name}.png` });
      assert.match(shown.row ?? '', /Player's Name.*:Zo *$/, `${name}: the prompt's row is enlarged`);
      assert.ok(shown.lines >= 6, `${name}: ${shown.lines} rows enlarged`);
      assert.equal(shown.grid, grid, `${name}: the grid ${grid ? 'stays' : 'is not shown'}`);
      assert.ok(shown.zoom >= 14, `${name}: enlarged at ${shown.zoom}`);
      assertWithin(shown.box, viewport.width, seen, `${name}: the cursor on the prompt's row`);
      assertWithin(shown.field, viewport.width, seen, `${name}: the field`);
      await assertZoomShowsGrid(page, name);
      // Closing the keyboard gives the whole layout back.
      await page.evaluate(() => window.setSeenHeight(null));
      await page.waitForFunction((height) => document.body.getBoundingClientRect().height === height, viewport.height);
      await page.waitForFunction(() => getComputedStyle(document.getElementById('terminal')).visibility === 'visible');
    });
  }
});

test('on a desktop the keys are hidden until the switch shows them, and then type', async () => {
  await withBrowser({ width: 1280, height: 800 }, {}, async (browser) => {
    const page = await browser.context.newPage();
    await goToNewGame(page, `${browser.url}?speed=200&seed=7`);
    assert.ok(await page.locator('#keys').isHidden());
    await page.click('#show-keys');
    await page.locator('#keys').waitFor({ state: 'visible' });
    for (const key of ['3', 'backspace', '2']) await page.click(`#keys [data-key="${key}"]`);
    await waitForText(page, 'How many players (1-6):2');
    await typeAnswer(page, []);
    await waitForText(page, "Player's Name");
    assert.ok(await page.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea')),
      'the terminal keeps the focus');
    await page.click('#hide-keys');
    await page.locator('#show-keys').waitFor({ state: 'visible' });
  });
});
