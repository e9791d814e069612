// The page's half of the game in a browser: the xterm.js terminal fitted to the
// window, the keyboard queue the game waits on, the record files in local
// storage, the downloads, and the loading of the WebAssembly module
// (trudgemere.js), whose calls into the page are in src/web/page_bridge.cpp.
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

// The options of the page's address: `speed` (a whole number 1..1000, else 1)
// runs the game's clock that many times faster; `seed` (a whole number below
// 2^32, else none) fixes the random numbers, for tests.
export function pageOptions(search) {
  const parameters = new URLSearchParams(search);
  const whole = (name, low, high) => {
    const text = parameters.get(name);
    if (text === null || !/^[0-9]{1,10}$/.test(text)) return null;
    const value = Number(text);
    return value >= low && value <= high ? value : null;
  };
  return { speed: whole('speed', 1, 1000) ?? 1, seed: whole('seed', 0, 2 ** 32 - 1) };
}

function showMessage(text) {
  const message = document.getElementById('message');
  message.textContent = text;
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
  return terminal;
}

// Scales the font so that the whole grid fits the window: the grid's size is
// measured at one size and scaled, then stepped down while it overflows (the
// cells are whole pixels, so the scaling is not exact).
function fitToWindow(terminal) {
  const screen = terminal.element.querySelector('.xterm-screen');
  const probe = 20;
  terminal.options.fontSize = probe;
  const measured = screen.getBoundingClientRect();
  const width = window.innerWidth;
  const height = window.innerHeight;
  let size = Math.max(4, Math.floor(probe * Math.min(width / measured.width, height / measured.height) * 2) / 2);
  terminal.options.fontSize = size;
  while (size > 4) {
    const box = screen.getBoundingClientRect();
    if (box.width <= width && box.height <= height) break;
    size -= 0.5;
    terminal.options.fontSize = size;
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

// Returns '' when stored, else why not.
function storeRecord(name, bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  }
  try {
    window.localStorage.setItem(storagePrefix + name, text);
    return '';
  } catch (error) {
    return error && error.name === 'QuotaExceededError' ? 'the browser\'s storage is full'
      : 'the browser would not store it';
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

function start() {
  const terminal = makeTerminal(document.getElementById('terminal'));
  let fitPending = false;
  const refit = () => {
    if (fitPending) return;
    fitPending = true;
    requestAnimationFrame(() => {
      fitPending = false;
      fitToWindow(terminal);
    });
  };
  fitToWindow(terminal);
  window.addEventListener('resize', refit);
  terminal.focus();
  document.addEventListener('click', (event) => {
    if (!event.target.closest('#game-over')) terminal.focus();
  });

  const keys = new KeyQueue();
  const encoder = new TextEncoder();
  let over = false;
  let started = false;
  terminal.onData((data) => {
    if (!over) keys.push(encoder.encode(data));
  });

  const options = pageOptions(window.location.search);
  const moduleArguments = [`speed=${options.speed}`];
  if (options.seed !== null) moduleArguments.push(`seed=${options.seed}`);
  window.Module = {
    arguments: moduleArguments,
    page: {
      write: (bytes) => terminal.write(bytes),
      waitForKeys: (timeout) => keys.wait(timeout),
      takeKeys: (capacity) => keys.take(capacity),
      loadRecord,
      storeRecord,
      download,
      gameOver: () => {
        over = true;
        terminal.write('\x1b[?25l');  // no cursor: nothing more is typed
        document.getElementById('game-over').hidden = false;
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
      showMessage(started ? 'Trudgemere stopped because of an error. Reloading the page starts a new game.'
        : 'Trudgemere could not be loaded: its WebAssembly module is missing or damaged. Reloading the page may help.');
    },
  };
  document.getElementById('new-game').addEventListener('click', () => window.location.reload());

  const script = document.createElement('script');
  script.src = 'trudgemere.js';
  script.onerror = () => showMessage('Trudgemere could not be loaded from the site. Reloading the page may help.');
  document.body.append(script);
}

if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
  showMessage('Trudgemere needs WebAssembly, which this browser does not have or has turned off.');
} else {
  start();
}
