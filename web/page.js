// The page's half of the game in a browser: the xterm.js terminal fitted to the
// window, the keyboard queue the game waits on, the record files and the
// journal of the game in progress in local storage, this tab's hold on the
// game (a Web Lock), the downloads, the page's own words and buttons under the
// terminal, what a screen reader reads, the brighter colours, the service
// worker that keeps the site for offline play, and the loading of the
// WebAssembly module (trudgemere.js, or the one inlined into the page in one
// file), whose calls into the page are in src/web/page_bridge.cpp.
import { Terminal } from './xterm.mjs';

// The PC text palette, colours 0..15, as the terminal's sixteen colours. The
// game sends its colours in 24-bit form; these cover anything else.
const palette = [
  '#000000', '#0000aa', '#00aa00', '#00aaaa', '#aa0000', '#aa00aa', '#aa5500', '#aaaaaa',
  '#555555', '#5555ff', '#55ff55', '#55ffff', '#ff5555', '#ff55ff', '#ffff55', '#ffffff',
];
const ansiNames = ['black', 'blue', 'green', 'cyan', 'red', 'magenta', 'yellow', 'white'];
// ANSI colour n is PC colour pcOfAnsi[n]: the two orders differ.
const pcOfAnsi = [0, 4, 2, 6, 1, 5, 3, 7];

const columns = 80;
const rows = 25;
const storagePrefix = 'trudgemere/';
const journalName = 'TRJOURNAL.TXT';
// The Web Lock that one tab of the site holds while it has the game.
const lockName = 'trudgemere/game';
// How long a tab waits for the game before it says that another tab has it:
// the lock of a tab that was just closed takes a moment to go.
const otherTabDelay = 300;

// The options of the page's address: `speed` (a whole number 1..1000, else 1)
// runs the game's clock that many times faster; `seed` (a whole number below
// 2^32, else none) fixes the random numbers, for tests; `contrast=high` starts
// with the brighter colours.
export function pageOptions(search) {
  const parameters = new URLSearchParams(search);
  const whole = (name, low, high) => {
    const text = parameters.get(name);
    if (text === null || !/^[0-9]{1,10}$/.test(text)) return null;
    const value = Number(text);
    return value >= low && value <= high ? value : null;
  };
  return {
    speed: whole('speed', 1, 1000) ?? 1,
    seed: whole('seed', 0, 2 ** 32 - 1),
    brighter: parameters.get('contrast') === 'high',
  };
}

// Shows a message under the terminal in place of any other, for what stops
// the page.
function showMessage(text) {
  const message = document.getElementById('message');
  message.textContent = text;
  message.hidden = false;
}

// Adds a line to the message under the terminal, for the player to read while
// the game goes on.
function tell(text) {
  const message = document.getElementById('message');
  const line = document.createElement('div');
  line.textContent = text;
  message.append(line);
  message.hidden = false;
}

function makeTerminal(element) {
  const theme = { background: '#000000', foreground: palette[7], cursor: palette[7] };
  ansiNames.forEach((name, ansi) => {
    theme[name] = palette[pcOfAnsi[ansi]];
    theme['bright' + name[0].toUpperCase() + name.slice(1)] = palette[pcOfAnsi[ansi] + 8];
  });
  const terminal = new Terminal({
    cols: columns,
    rows,
    scrollback: 0,
    cursorBlink: false,
    fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
    fontSize: 16,
    theme,
    // No screenReaderMode: in it xterm.js drops typed text that arrives as an
    // input event (a phone's keyboard, a character that no key has).
  });
  terminal.open(element);
  // A screen reader reads the game from the page's transcript (Speech), not
  // from the cells; the terminal's input keeps its name and points at the
  // line being answered and at the keys' help.
  for (const part of element.querySelectorAll('.xterm-rows, .xterm-viewport, .xterm-decoration-container')) {
    part.setAttribute('aria-hidden', 'true');
  }
  const input = terminal.textarea;
  input.setAttribute('aria-label', 'Your answer');
  input.setAttribute('aria-describedby', 'line keys-help');
  // Tab leaves the terminal for the page's controls, as on any page: the
  // game has no use for it.
  terminal.attachCustomKeyEventHandler((event) => !(event.key === 'Tab' && !event.ctrlKey && !event.altKey && !event.metaKey));
  return terminal;
}

// The brighter colours: every colour of the text lifted, against its
// background, to a contrast of at least 4.5:1 (the PC palette's blue on black
// is 1.6:1).
const brighterContrast = 4.5;

let brighterColours = false;

function useBrighterColours(terminal, brighter) {
  brighterColours = brighter;
  terminal.options.minimumContrastRatio = brighter ? brighterContrast : 1;
  document.documentElement.classList.toggle('brighter', brighter);
}

// The player's choice of the brighter colours is kept for the next visit,
// apart from the record files (a storage that cannot be used forgets it).
const brighterSetting = 'trudgemere-page/brighter';

function rememberedBrighter() {
  try {
    return window.localStorage.getItem(brighterSetting) === 'yes';
  } catch {
    return false;
  }
}

function rememberBrighter(brighter) {
  try {
    if (brighter) window.localStorage.setItem(brighterSetting, 'yes');
    else window.localStorage.removeItem(brighterSetting);
  } catch {
    // Only the choice is forgotten.
  }
}

// The contrast of two '#rrggbb' colours, as the WCAG defines it.
function contrast(one, other) {
  const luminance = (hex) => {
    const [r, g, b] = [1, 3, 5].map((at) => {
      const c = parseInt(hex.slice(at, at + 2), 16) / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [high, low] = [luminance(one), luminance(other)].sort((a, b) => b - a);
  return (high + 0.05) / (low + 0.05);
}

// A text colour on black as the brighter colours show it: mixed with white,
// in steps of 1/32, until it has the contrast they promise. (The enlarged
// rows; the grid has xterm.js's own minimumContrastRatio.)
function brighterOnBlack(hex) {
  let lifted = hex;
  for (let step = 1; step <= 32 && contrast(lifted, '#000000') < brighterContrast; ++step) {
    lifted = '#' + [1, 3, 5].map((at) => {
      const c = parseInt(hex.slice(at, at + 2), 16);
      return Math.round(c + (255 - c) * step / 32).toString(16).padStart(2, '0');
    }).join('');
  }
  return lifted;
}

// What a screen reader reads: the game's plain transcript (the lines that a
// pipe gets from the native game), a line at a time as each ends, into a
// polite live region; the unfinished line (a prompt) with the answer being
// typed after it; and what an editing key took back. The transcript keeps its
// last `kept` lines.
class Speech {
  constructor() {
    this.log = document.getElementById('transcript');
    this.prompt = document.getElementById('prompt');
    this.typed = document.getElementById('typed');
    this.edits = document.getElementById('edits');
    this.open = '';
    this.kept = 400;
  }

  // `text` printed since the last call, `typed` the answer after it.
  speak(text, typed) {
    const lines = (this.open + text).split('\n');
    this.open = lines.pop();
    for (const line of lines) this.say(line);
    if (this.prompt.textContent !== this.open) this.prompt.textContent = this.open;
    const before = this.typed.textContent;
    if (before !== typed) {
      // Taken back from the answer, with nothing printed: Backspace or Esc.
      if (text === '' && before.startsWith(typed)) {
        const gone = before.slice(typed.length);
        // A new element each time, so that the same deletion twice is said twice.
        const said = document.createElement('span');
        said.textContent = `Deleted ${gone === ' ' ? 'space' : gone}`;
        this.edits.replaceChildren(said);
      }
      this.typed.textContent = typed;
    }
  }

  // The unfinished line, once nothing more will come.
  end() {
    if (this.open) this.say(this.open);
    this.open = '';
    this.prompt.textContent = '';
    this.typed.textContent = '';
  }

  say(line) {
    const element = document.createElement('p');
    // An empty line is read as nothing, but keeps its place.
    element.textContent = line;
    this.log.append(element);
    while (this.log.childElementCount > this.kept) this.log.firstElementChild.remove();
  }
}

// Scales the font so that the whole grid fits a box of width x height: the
// grid's size is measured at one size and scaled, then stepped down while it
// overflows (the cells are whole pixels, so the scaling is not exact).
// Returns the font size.
function fitGrid(terminal, width, height) {
  const screen = terminal.element.querySelector('.xterm-screen');
  const probe = 20;
  terminal.options.fontSize = probe;
  const measured = screen.getBoundingClientRect();
  width = Math.max(1, width);
  height = Math.max(1, height);
  let size = Math.max(4, Math.floor(probe * Math.min(width / measured.width, height / measured.height) * 2) / 2);
  terminal.options.fontSize = size;
  while (size > 4) {
    const box = screen.getBoundingClientRect();
    if (box.width <= width && box.height <= height) break;
    size -= 0.5;
    terminal.options.fontSize = size;
  }
  return size;
}

// The smallest font of the grid that is read without the enlarged rows.
const legibleFont = 12;
// The height of a line of the enlarged view (#zoom in page.css) and the
// fewest lines it has room for.
const zoomLineHeight = 20;
const zoomFewestLines = 3;
// The smallest font of the grid that is still shown beside the enlarged
// rows, for the shape of the screen.
const glanceFont = 6;

// The part of the window that is seen: the visual viewport, which shrinks
// when a phone's keyboard opens, unless the page is pinched to a zoom (then
// the window, so that the layout does not chase the pinch).
function seenBox() {
  const view = window.visualViewport;
  if (view && Math.abs(view.scale - 1) < 0.01) {
    return { left: view.offsetLeft, top: view.offsetTop, width: view.width, height: view.height };
  }
  return { left: 0, top: 0, width: window.innerWidth, height: window.innerHeight };
}

// The page's layout. Without the keys on screen (a desktop), the grid fits
// the window above the panel, as it always has. With them (a touch screen,
// or the switch) the page is laid out in the seen part of the window: keys
// beside the grid when it is wider than high, else under it; and when the
// grid's font would be smaller than legibleFont, the grid takes the width
// and the rows around the cursor are shown enlarged under it (#zoom).
function layOut(terminal, touch, zoom) {
  const body = document.body;
  const panel = document.getElementById('panel');
  body.classList.toggle('touch', touch);
  body.classList.remove('no-grid');
  if (!touch) {
    body.style.cssText = '';
    zoom.show(false);
    fitGrid(terminal, window.innerWidth, window.innerHeight - panel.offsetHeight);
    return;
  }
  const seen = seenBox();
  body.style.width = `${seen.width}px`;
  body.style.height = `${seen.height}px`;
  body.style.transform = `translate(${seen.left}px, ${seen.top}px)`;
  const side = seen.width > seen.height;
  body.classList.toggle('side', side);
  const keys = document.getElementById('keys').getBoundingClientRect();
  const width = side ? seen.width - keys.width : seen.width;
  const height = (side ? seen.height : seen.height - keys.height) - panel.offsetHeight;
  if (fitGrid(terminal, width, height) >= legibleFont) {
    zoom.show(false);
    return;
  }
  const fewest = zoomFewestLines * zoomLineHeight + 6;
  // A grid too small to make out even the shape of the screen (sideways,
  // with the keyboard open) gives all its room to the enlarged rows.
  const glance = fitGrid(terminal, width, height - fewest) >= glanceFont;
  body.classList.toggle('no-grid', !glance);
  const grid = glance ? terminal.element.querySelector('.xterm-screen').getBoundingClientRect() : { height: 0 };
  zoom.show(true, Math.max(fewest, Math.floor(height - grid.height)));
}

// The colour of a cell of the terminal's buffer, as CSS, in the page's palette.
function cellColour(cell, foreground) {
  const rgb = foreground ? cell.isFgRGB() : cell.isBgRGB();
  const code = foreground ? cell.getFgColor() : cell.getBgColor();
  if (rgb) return `#${code.toString(16).padStart(6, '0')}`;
  if (foreground ? cell.isFgPalette() : cell.isBgPalette()) {
    return code < 16 ? palette[pcOfAnsi[code % 8] + (code >= 8 ? 8 : 0)] : null;
  }
  return null;
}

// A row of the terminal's buffer as a line of the enlarged view, in the
// grid's colours: runs of one colour as spans, the blanks at its end dropped,
// the cursor (at column `cursor`, -1 when on another row) shown as a block.
function zoomedRow(buffer, y, cursor) {
  const line = document.createElement('div');
  const row = buffer.getLine(buffer.viewportY + y);
  const cells = [];
  for (let x = 0; x < columns; ++x) {
    const cell = row?.getCell(x);
    let fg = cell ? cellColour(cell, true) : null;
    let bg = cell ? cellColour(cell, false) : null;
    if (cell?.isInverse()) [fg, bg] = [bg ?? '#000000', fg ?? palette[7]];
    cells.push({ text: cell?.getChars() || ' ', fg, bg });
  }
  let end = columns;
  while (end > cursor + 1 && cells[end - 1].text === ' ' && !cells[end - 1].bg) --end;
  if (cursor >= 0) line.className = 'cursor-row';
  for (let x = 0; x < end;) {
    const span = document.createElement('span');
    const { fg, bg } = cells[x];
    let text = '';
    if (x === cursor) {
      span.className = 'cursor';
      text = cells[x++].text;
    } else {
      while (x < end && x !== cursor && cells[x].fg === fg && cells[x].bg === bg) text += cells[x++].text;
      if (fg) span.style.color = brighterColours && (!bg || bg === '#000000') ? brighterOnBlack(fg) : fg;
      if (bg) span.style.background = bg;
    }
    span.textContent = text;
    line.append(span);
  }
  if (end === 0) line.textContent = ' ';
  return line;
}

// The rows around the cursor, enlarged, for a phone held upright: a row too
// long for the width wraps at its spaces, and as many rows are shown as fit
// the height, the cursor's among the lower ones (the question is above it).
class ZoomView {
  constructor(element, terminal) {
    this.element = element;
    this.terminal = terminal;
    this.pending = false;
    this.cursorShown = true;
    const update = () => this.schedule();
    terminal.onWriteParsed(update);
    terminal.onCursorMove(update);
    // The cursor is shown here only while the game shows it (DECTCEM, mode
    // 25); the handlers only watch, and leave the sequence to xterm.js.
    const watch = (shown) => (params) => {
      if (params.includes(25)) this.cursorShown = shown;
      return false;
    };
    terminal.parser.registerCsiHandler({ prefix: '?', final: 'h' }, watch(true));
    terminal.parser.registerCsiHandler({ prefix: '?', final: 'l' }, watch(false));
  }

  show(shown, height = 0) {
    this.element.hidden = !shown;
    if (!shown) return;
    this.element.style.height = `${height}px`;
    this.draw();
  }

  schedule() {
    if (this.pending || this.element.hidden) return;
    this.pending = true;
    requestAnimationFrame(() => {
      this.pending = false;
      this.draw();
    });
  }

  draw() {
    if (this.element.hidden) return;
    const buffer = this.terminal.buffer.active;
    const cursorRow = buffer.cursorY;
    const lines = [];
    const cursorColumn = this.cursorShown ? Math.min(buffer.cursorX, columns - 1) : -1;
    for (let y = 0; y < rows; ++y) lines.push(zoomedRow(buffer, y, y === cursorRow ? cursorColumn : -1));
    this.element.replaceChildren(...lines);
    // Drops rows until the rest fit: from the top while there are more than
    // twice as many above the cursor as below it, else from the bottom.
    let above = cursorRow;
    let below = rows - 1 - cursorRow;
    while (this.element.scrollHeight > this.element.clientHeight && above + below > 0) {
      if (above > 2 * below || below === 0) {
        this.element.firstElementChild.remove();
        --above;
      } else {
        this.element.lastElementChild.remove();
        --below;
      }
    }
  }
}

// The keys typed, as the UTF-8 bytes the terminal sends, until the game takes them.
class KeyQueue {
  constructor() {
    this.chunks = [];
    this.length = 0;
    this.wake = null;
  }

  push(bytes) {
    if (bytes.length === 0) return;
    this.chunks.push(bytes);
    this.length += bytes.length;
    if (this.wake) this.wake();
  }

  // Resolves with the number of bytes queued once there are any, or with 0
  // after `timeout` milliseconds (never, when negative).
  wait(timeout) {
    if (this.length > 0) return Promise.resolve(this.length);
    return new Promise((resolve) => {
      const timer = timeout >= 0 ? setTimeout(() => this.settle(resolve, timer), timeout) : undefined;
      this.wake = () => this.settle(resolve, timer);
    });
  }

  settle(resolve, timer) {
    clearTimeout(timer);
    this.wake = null;
    resolve(this.length);
  }

  // Removes and returns the first `capacity` bytes.
  take(capacity) {
    const taken = new Uint8Array(Math.min(capacity, this.length));
    let filled = 0;
    while (filled < taken.length) {
      const chunk = this.chunks[0];
      const used = Math.min(chunk.length, taken.length - filled);
      taken.set(chunk.subarray(0, used), filled);
      filled += used;
      if (used === chunk.length) this.chunks.shift();
      else this.chunks[0] = chunk.subarray(used);
    }
    this.length -= taken.length;
    return taken;
  }
}

// The bytes the terminal sends for the keys of the on-screen buttons, as
// xterm.js sends them for the keyboard's.
const keyBytes = { enter: '\r', backspace: '\x7f', left: '\x1b[D', escape: '\x1b' };

// Drops the last character (not half of a surrogate pair).
function withoutLast(text) {
  return [...text].slice(0, -1).join('');
}

// The page's own text field, for answers typed on a phone's keyboard. Only
// committed text counts: while a composition is in progress nothing is sent;
// when it ends, or the text changes otherwise, the field's text is compared
// with what was sent since the answer began and the difference goes to the
// game as a desktop's keys would: Backspaces back to where the two part, then
// the rest. So a correction or a composition that shrinks sends each
// character once, in order. Enter (the form's submission) and Esc end the
// answer and empty the field.
class TypingField {
  constructor(form, input, send) {
    this.input = input;
    this.send = send;
    this.sent = '';
    this.composing = false;
    input.addEventListener('compositionstart', () => {
      this.composing = true;
    });
    input.addEventListener('compositionend', () => {
      this.composing = false;
      this.sync();
    });
    input.addEventListener('input', (event) => {
      if (!this.composing && !event.isComposing) this.sync();
    });
    input.addEventListener('keydown', (event) => {
      if (event.isComposing || this.composing || event.keyCode === 229) return;
      if (event.key === 'Escape') {
        event.preventDefault();
        this.key('escape');
      } else if (event.key === 'Backspace' && input.value === '') {
        event.preventDefault();
        this.send(keyBytes.backspace);
      }
    });
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      this.key('enter');
    });
  }

  // The field's text as the game takes it: no control characters, composed.
  committed() {
    return this.input.value.replace(/[\x00-\x1f\x7f-\x9f]/g, '').normalize('NFC');
  }

  sync() {
    const now = [...this.committed()];
    const before = [...this.sent];
    let same = 0;
    while (same < now.length && same < before.length && now[same] === before[same]) ++same;
    this.sent = now.join('');
    const bytes = keyBytes.backspace.repeat(before.length - same) + now.slice(same).join('');
    if (bytes) this.send(bytes);
  }

  // The answer as the game kept it, once it has taken every key sent: a
  // character it has no letter for is dropped and one past the longest
  // answer is not kept, so the field shows the answer as the game has it and
  // a Backspace in it takes back what the player sees. Nothing changes while
  // a composition is in progress.
  follow(kept) {
    if (this.composing || kept === this.sent) return;
    this.input.value = kept;
    this.sent = kept;
  }

  // A key of the buttons (or Esc, or Enter in the field). What the field
  // holds counts as typed first, a composition in progress too; then the
  // field keeps the answer as the game has it, so that what is typed next
  // carries on from it.
  key(name) {
    this.sync();
    if (name === 'enter' || name === 'escape') {
      this.send(keyBytes[name]);
      this.input.value = '';
      this.sent = '';
      return;
    }
    this.send(keyBytes[name] ?? name);
    if (name === 'backspace' || name === 'left') {
      this.input.value = withoutLast(this.input.value);
      this.sent = withoutLast(this.sent);
    } else {
      this.input.value += name;
      this.sent += name;
    }
  }
}

// A record file is kept as one string of local storage, one character per byte,
// so that its bytes come back exactly and one setItem replaces it whole.
// Returns the bytes, null when there is no such file, undefined when the
// storage cannot be read.
function loadRecord(name) {
  let text;
  try {
    text = window.localStorage.getItem(storagePrefix + name);
  } catch {
    return undefined;
  }
  if (text === null) return null;
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
  return bytes;
}

// Stores the text under the name; returns '' when stored, else why not.
function store(name, text) {
  try {
    window.localStorage.setItem(storagePrefix + name, text);
    return '';
  } catch (error) {
    return error && error.name === 'QuotaExceededError' ? 'the browser\'s storage is full'
      : 'the browser would not store it';
  }
}

// Returns '' when stored, else why not.
function storeRecord(name, bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  }
  return store(name, text);
}

// This tab's hold on the game: a Web Lock, held from when it is granted until
// the tab's game is over (or the tab closes), so that no two tabs write one
// journal. Another tab can take it over (steal it); then `lost` is called,
// once, and `held` is false for ever.
class GameHold {
  constructor(lost) {
    this.held = false;
    this.gone = false;
    this.lost = lost;
  }

  // Resolves once this tab holds the game: with true when the player took it
  // over from another tab. While another tab has it, `otherTab(takeOver)` is
  // called to offer the player `takeOver()`; when the other tab lets it go
  // first, this tab has it without asking.
  take(otherTab) {
    if (!navigator.locks) {
      this.held = true;
      return Promise.resolve(false);
    }
    return new Promise((resolve) => {
      let timer;
      const request = (options, takenOver) => {
        let granted = false;
        navigator.locks.request(lockName, options, () => {
          granted = true;
          this.held = true;
          clearTimeout(timer);
          resolve(takenOver);
          return new Promise((done) => {
            this.letGo = done;
          });
        }).catch(() => {
          if (granted) this.lose();  // stolen; a wait given up in a takeover is nothing
        });
      };
      const waiting = new AbortController();
      request({ signal: waiting.signal }, false);
      timer = setTimeout(() => {
        if (this.held) return;
        otherTab(() => {
          if (this.held) return;
          waiting.abort();
          request({ steal: true }, true);
        });
      }, otherTabDelay);
    });
  }

  // Lets the game go once it is over: another tab may then begin one at once.
  release() {
    this.held = false;
    this.gone = true;
    if (this.letGo) this.letGo();
  }

  lose() {
    if (this.gone) return;
    this.held = false;
    this.gone = true;
    this.lost();
  }
}

// The journal of the game in progress (src/web/browser_journal.h): its ASCII
// lines in local storage as a few strings of whole lines, TRJOURNAL.TXT, then
// TRJOURNAL.TXT/1, /2, ..., each of about `chunkLength` characters at most,
// read in turn up to the first that is missing. An entry rewrites the last
// string or begins the next, in one setItem, so that it costs the same at
// the end of a game as at its start, and the journal always ends at an
// entry's end. The strings are kept here as well. Nothing is written once the
// tab has lost the game. (Exported for web/measure.mjs, which times it.)
const chunkLength = 4096;

export class Journal {
  constructor(hold) {
    this.hold = hold;
    this.chunks = [];
  }

  static nameOf(index) {
    return journalName + (index > 0 ? `/${index}` : '');
  }

  static key(index) {
    return storagePrefix + Journal.nameOf(index);
  }

  // The strings as stored; undefined when the storage cannot be read.
  static stored() {
    const chunks = [];
    try {
      for (let chunk; (chunk = window.localStorage.getItem(Journal.key(chunks.length))) !== null;) chunks.push(chunk);
    } catch {
      return undefined;
    }
    return chunks;
  }

  // The text; null when there is none; undefined when the storage cannot be read.
  load() {
    const chunks = Journal.stored();
    if (chunks === undefined) return undefined;
    this.chunks = chunks;
    return chunks.length > 0 ? chunks.join('') : null;
  }

  // Each of these returns '' when done, else why not.
  append(line) {
    if (!this.hold.held) return 'the game moved to another tab';
    const last = this.chunks.length - 1;
    if (last >= 0 && this.chunks[last].length + line.length <= chunkLength) return this.write(last, this.chunks[last] + line);
    return this.write(last + 1, line);
  }

  // Drops the strings after the one that ends at `length`, from the last, and
  // then cuts that one: the journal shortens from its end, one whole entry
  // at a time.
  keepStart(length) {
    if (!this.hold.held) return 'the game moved to another tab';
    let kept = 0;
    let index = 0;
    while (index < this.chunks.length && kept + this.chunks[index].length < length) kept += this.chunks[index++].length;
    const dropped = this.drop(index + 1);
    if (dropped || index >= this.chunks.length || this.chunks[index].length === length - kept) return dropped;
    return this.write(index, this.chunks[index].slice(0, length - kept));
  }

  remove() {
    if (!this.hold.held) return 'the game moved to another tab';
    return this.drop(0);
  }

  write(index, chunk) {
    const failure = store(Journal.nameOf(index), chunk);
    if (!failure) this.chunks[index] = chunk;
    return failure;
  }

  // Removes the strings from `from` on, the last first.
  drop(from) {
    try {
      while (this.chunks.length > from) {
        window.localStorage.removeItem(Journal.key(this.chunks.length - 1));
        this.chunks.pop();
      }
    } catch {
      return 'the browser would not remove it';
    }
    return '';
  }

  // Copies the stored journal, as it is, to one string under a dated name that
  // no other key has ("TRJOURNAL-2026-12-25-1702.TXT", then
  // "...-1702-2.TXT"), then removes it. Returns { name } or { failure }.
  setAside() {
    if (!this.hold.held) return { failure: 'the game moved to another tab' };
    const chunks = Journal.stored();
    if (chunks === undefined) return { failure: 'the browser\'s storage cannot be read' };
    if (chunks.length === 0) return { failure: 'it is gone' };
    const now = new Date();
    const two = (n) => String(n).padStart(2, '0');
    const stem = `TRJOURNAL-${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}-` +
      `${two(now.getHours())}${two(now.getMinutes())}`;
    let name = `${stem}.TXT`;
    try {
      for (let n = 2; window.localStorage.getItem(storagePrefix + name) !== null; ++n) name = `${stem}-${n}.TXT`;
    } catch {
      return { failure: 'the browser\'s storage cannot be read' };
    }
    const failure = store(name, chunks.join(''));
    if (failure) return { failure };
    this.chunks = chunks;
    const removed = this.drop(0);
    return removed ? { failure: removed } : { name };
  }
}

// Offers the bytes as a file download; returns '' when offered, else why not.
function download(name, bytes) {
  try {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    return '';
  } catch {
    return 'the browser would not offer the download';
  }
}

// Shows one of the page's choices under the terminal (or none), the others hidden.
function showChoice(id) {
  for (const choice of ['offer', 'other-tab', 'game-over']) document.getElementById(choice).hidden = choice !== id;
}

function start() {
  const terminal = makeTerminal(document.getElementById('terminal'));
  const coarse = window.matchMedia('(pointer: coarse)');
  const keysPanel = document.getElementById('keys');
  const keysSwitch = document.getElementById('show-keys');
  const zoom = new ZoomView(document.getElementById('zoom'), terminal);
  const typingInput = document.getElementById('typing');
  const touchLayout = () => !keysPanel.hidden || coarse.matches;
  // While the system keyboard is open on the field (the seen part of the
  // window is much shorter than the window), only the keys that go with a
  // name stay, to leave room for the rows of the prompt.
  const relayOut = () => {
    const keyboardOpen = seenBox().height < 0.8 * window.innerHeight;
    keysPanel.classList.toggle('typing', keyboardOpen && document.activeElement === typingInput);
    layOut(terminal, touchLayout(), zoom);
  };
  let fitPending = false;
  const refit = () => {
    if (fitPending) return;
    fitPending = true;
    requestAnimationFrame(() => {
      fitPending = false;
      relayOut();
    });
  };
  const showKeys = (shown) => {
    keysPanel.hidden = !shown;
    keysSwitch.setAttribute('aria-expanded', String(shown));
    document.getElementById('keys-switch').hidden = shown;
    relayOut();
  };
  showKeys(coarse.matches);
  coarse.addEventListener?.('change', () => showKeys(coarse.matches));
  window.addEventListener('resize', refit);
  window.visualViewport?.addEventListener('resize', refit);
  window.visualViewport?.addEventListener('scroll', refit);
  new ResizeObserver(refit).observe(document.getElementById('panel'));
  new ResizeObserver(refit).observe(keysPanel);
  // On a touch screen the terminal's own text area opens no keyboard: the
  // buttons and the field below are for that.
  const helper = terminal.element.querySelector('.xterm-helper-textarea');
  if (coarse.matches && helper) helper.setAttribute('inputmode', 'none');
  if (!coarse.matches) terminal.focus();
  document.addEventListener('click', (event) => {
    if (!event.target.closest('#panel, #keys')) terminal.focus();
  });

  const options = pageOptions(window.location.search);
  const brighter = document.getElementById('brighter');
  brighter.checked = options.brighter || rememberedBrighter();
  useBrighterColours(terminal, brighter.checked);
  brighter.addEventListener('change', () => {
    useBrighterColours(terminal, brighter.checked);
    rememberBrighter(brighter.checked);
    zoom.schedule();
  });
  const speech = new Speech();

  const keys = new KeyQueue();
  const encoder = new TextEncoder();
  // No keys are taken while the page asks something, nor once the game is
  // over or has moved to another tab.
  let over = false;
  let choosing = false;
  let started = false;
  const send = (data) => {
    if (!over && !choosing) keys.push(encoder.encode(data));
  };
  terminal.onData(send);

  // The buttons feed the key queue as the keyboard does. They take no focus
  // (a press keeps the system keyboard open on the field) and act on the
  // press's click, once.
  const typing = new TypingField(document.getElementById('typing-form'), typingInput, send);
  for (const button of keysPanel.querySelectorAll('button')) {
    button.tabIndex = -1;
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }
  for (const button of keysPanel.querySelectorAll('[data-key]')) {
    button.addEventListener('click', () => typing.key(button.dataset.key));
  }
  document.getElementById('open-typing').addEventListener('click', () => typingInput.focus());
  typingInput.addEventListener('focus', refit);
  typingInput.addEventListener('blur', refit);
  keysSwitch.addEventListener('click', () => {
    showKeys(true);
    if (!coarse.matches) terminal.focus();
  });
  document.getElementById('hide-keys').addEventListener('click', () => {
    typingInput.blur();
    showKeys(false);
    if (!coarse.matches) terminal.focus();
  });

  const hold = new GameHold(() => {
    over = true;
    choosing = false;
    showChoice(null);
    terminal.write('\x1b[?25l');
    showMessage('The game moved to another tab. Reloading this page offers to take it back.');
  });
  const journal = new Journal(hold);

  const load = (takenOver) => {
    const moduleArguments = [`speed=${options.speed}`];
    if (options.seed !== null) moduleArguments.push(`seed=${options.seed}`);
    if (takenOver) moduleArguments.push('takeover=1');
    window.Module = {
      arguments: moduleArguments,
      page: {
        write: (bytes) => terminal.write(bytes),
        speak: (text, typed) => {
          speech.speak(text, typed);
          if (keys.length === 0) typing.follow(typed);
        },
        waitForKeys: (timeout) => keys.wait(timeout),
        takeKeys: (capacity) => keys.take(capacity),
        loadRecord,
        storeRecord: (name, bytes) => (hold.held ? storeRecord(name, bytes) : 'the game moved to another tab'),
        download,
        journal,
        holdsGame: () => hold.held,
        offerResume: (description) => new Promise((resolve) => {
          choosing = true;
          const resume = document.getElementById('resume');
          resume.textContent = `Resume the game in progress (${description})`;
          const choose = (resumed) => {
            choosing = false;
            showChoice(null);
            terminal.focus();
            resolve(resumed);
          };
          resume.onclick = () => choose(true);
          document.getElementById('start-new').onclick = () => choose(false);
          showChoice('offer');
          resume.focus();
        }),
        tell,
        gameOver: () => {
          over = true;
          speech.end();
          hold.release();
          terminal.write('\x1b[?25l');  // no cursor: nothing more is typed
          showChoice('game-over');
          document.getElementById('new-game').focus();
        },
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onRuntimeInitialized: () => {
        started = true;
      },
      onAbort: (what) => {
        console.warn('Trudgemere stopped:', what);
        showMessage(started ? 'Trudgemere stopped because of an error. Reloading the page may carry the game on.'
          : 'Trudgemere could not be loaded: its WebAssembly module is missing or damaged. Reloading the page may help.');
      },
    };
    if (window.trudgemereInline) {
      // The page in one file (web/finish_site.mjs): the module is in it.
      const text = atob(window.trudgemereInline.wasm);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      window.Module.wasmBinary = bytes;
      window.trudgemereInline.run(window.Module);
      return;
    }
    const script = document.createElement('script');
    script.src = 'trudgemere.js';
    script.onerror = () => showMessage('Trudgemere could not be loaded from the site. Reloading the page may help.');
    document.body.append(script);
  };
  document.getElementById('new-game').addEventListener('click', () => window.location.reload());

  hold.take((takeOver) => {
    choosing = true;
    document.getElementById('take-over').onclick = () => {
      choosing = false;
      showChoice(null);
      terminal.focus();
      takeOver();
    };
    showChoice('other-tab');
    document.getElementById('take-over').focus();
  }).then((takenOver) => {
    // The other tab let the game go by itself: nothing to ask any more.
    if (!document.getElementById('other-tab').hidden) {
      choosing = false;
      showChoice(null);
      terminal.focus();
    }
    load(takenOver);
  });
}

// The site's service worker (sw.js) keeps the site for playing offline. A new
// version of the site, once its worker has it all, takes over at the next
// start of the page, before any of the game is loaded: the page is then
// loaded again from the new version. Until then, the page says that it is
// there. Resolves once the page may start.
const takeOverWait = 2000;

async function serviceWorker() {
  if (!('serviceWorker' in navigator) || window.trudgemereInline || !/^https?:$/.test(window.location.protocol)) return;
  let registration;
  try {
    registration = await navigator.serviceWorker.register('sw.js');
  } catch (error) {
    console.warn('No service worker:', error);
    return;
  }
  if (!registration) return;
  const tellOfNewVersion = (worker) => {
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed' && navigator.serviceWorker.controller) {
        tell('A new version of Trudgemere is ready: it starts when the page is next opened or reloaded.');
      }
    });
  };
  // A new worker waits, or is taking over as the last tab of the old one
  // closed.
  const next = registration.waiting ?? (registration.active?.state === 'activating' ? registration.active : null);
  if (next && navigator.serviceWorker.controller) {
    // Chromium may hold the new worker back while the old one still has work
    // for this tab: after a moment the old version plays, and the new one
    // takes over once no tab has the site open.
    const changed = await new Promise((resolve) => {
      navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true), { once: true });
      setTimeout(() => resolve(false), takeOverWait);
      next.postMessage('take-over');
    });
    if (changed) {
      window.location.reload();
      await new Promise(() => {});  // the page starts again
    }
  }
  if (registration.installing) tellOfNewVersion(registration.installing);
  registration.addEventListener('updatefound', () => tellOfNewVersion(registration.installing));
}

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  showMessage('Trudgemere needs WebAssembly, which this browser does not have or has turned off.');
} else {
  serviceWorker().catch((error) => console.warn('The service worker failed:', error)).then(start);
}
