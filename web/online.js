// The page's "Play online": a room on the trudgemere-server that serves the
// page, its game played there and shown here. The host makes the room and is
// given a link for every seat and one for watchers; a link carries its secret
// in the address's fragment (#room=ID&seat=TOKEN, or &watch=TOKEN), which the
// browser never sends in a request. The page keeps the token in local
// storage and takes it out of the address, so a reload, or a connection that
// dropped, comes back to the same seat. The WebSocket is at /ws?room=ID; the
// token goes only in its "join" message (server/web_server.h lists them).
// The server's painter's bytes go straight to the terminal; the room's status
// (whose turn it is, who is here) is shown under it.

const storagePrefix = 'trudgemere-online/';
// The host's links of a room, for this tab's life (the page is loaded again
// as the host's seat once the room is made).
const linksPrefix = 'trudgemere-online-links/';
// A connection that drops is made again after a wait that doubles from the
// first to the last, each one drawn at random between half and all of it, so
// that the pages of a server that restarts do not all come back at once.
const firstRetry = 500;
const lastRetry = 8000;
// Keys typed at once (a paste) go a few at a time, each message well below
// the server's bound.
const mostKeyBytes = 64;

// The room of an address's fragment: { room, role: 'seat'|'watch'|null,
// token }, or null when the fragment names no room.
export function onlineLink(hash) {
  const found = /^#room=([0-9a-f]{16})(?:&(seat|watch)=([0-9a-f]{16,128}))?$/.exec(hash);
  return found ? { room: found[1], role: found[2] ?? null, token: found[3] ?? null } : null;
}

// The address of a room's link: this page's, with the link in its fragment.
function linkAddress(room, role, token) {
  return `${window.location.origin}${window.location.pathname}#room=${room}&${role}=${token}`;
}

function socketAddress(room) {
  const scheme = window.location.protocol === 'https:' ? 'wss:' : 'ws:';
  return `${scheme}//${window.location.host}/ws?room=${room}`;
}

// The keys as messages of mostKeyBytes at most, each key (a character, or an
// escape sequence) whole in one.
export function keyMessages(data) {
  const keys = data.match(/\x1b\[[0-9;]*[A-Za-z~]|\x1bO[A-Za-z]|[\s\S]/gu) ?? [];
  const encoder = new TextEncoder();
  const messages = [];
  let current = '';
  let bytes = 0;
  for (const key of keys) {
    const length = encoder.encode(key).length;
    if (bytes + length > mostKeyBytes && current) {
      messages.push(`keys ${current}`);
      current = '';
      bytes = 0;
    }
    current += key;
    bytes += length;
  }
  if (current) messages.push(`keys ${current}`);
  return messages;
}

// A new room's name: 64 random bits, as the server's own are. The page names
// the room so that even the connection that makes it is at /ws?room=ID, where
// a load balancer that routes by room sends every later page of the room.
function newRoomId() {
  return [...crypto.getRandomValues(new Uint8Array(8))].map((byte) => byte.toString(16).padStart(2, '0')).join('');
}

// Asks the server for a room of `players` (1..6). Resolves with
// { room, seats: [tokens], watcher }; rejects with a reason for the player.
export function makeRoom(players) {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(socketAddress(newRoomId()));
    socket.onopen = () => socket.send(`make ${players}`);
    socket.onmessage = (event) => {
      const words = String(event.data).split(' ');
      socket.close();
      if (words[0] === 'made' && words.length === players + 3) {
        resolve({ room: words[1], seats: words.slice(2, -1), watcher: words.at(-1) });
      } else if (words[0] === 'full') {
        reject(new Error('The server has as many rooms as it can hold just now. Try again later.'));
      } else {
        reject(new Error('The server would not make the room.'));
      }
    };
    socket.onerror = () => reject(new Error('The server could not be reached.'));
  });
}

// Keeps the host's links for the room and goes to the host's own seat.
export function enterAsHost(made) {
  const links = {
    seats: made.seats.map((token) => linkAddress(made.room, 'seat', token)),
    watcher: linkAddress(made.room, 'watch', made.watcher),
  };
  try {
    window.sessionStorage.setItem(linksPrefix + made.room, JSON.stringify(links));
  } catch {
    // Without the session's storage the links are not shown again: the
    // host's seat still is.
  }
  window.location.hash = `room=${made.room}&seat=${made.seats[0]}`;
  window.location.reload();
}

// The token of the room's link, kept in local storage; the address keeps
// the room alone. Returns { role, token } or null.
function keptToken(link) {
  const key = storagePrefix + link.room;
  if (link.token) {
    try {
      window.localStorage.setItem(key, JSON.stringify({ role: link.role, token: link.token }));
      window.history.replaceState(null, '', `#room=${link.room}`);
    } catch {
      // Storage refused: the token stays in the address, which a reload keeps.
    }
    return { role: link.role, token: link.token };
  }
  try {
    const kept = JSON.parse(window.localStorage.getItem(key) ?? 'null');
    if (kept && /^(seat|watch)$/.test(kept.role) && /^[0-9a-f]{16,128}$/.test(kept.token)) return kept;
  } catch {
    // Nothing usable kept.
  }
  return null;
}

// The host's links of the room, with a button to copy each.
function showLinks(room) {
  let links;
  try {
    links = JSON.parse(window.sessionStorage.getItem(linksPrefix + room) ?? 'null');
  } catch {
    links = null;
  }
  if (!links) return;
  const list = document.getElementById('room-links-list');
  list.replaceChildren();
  const add = (label, address) => {
    const item = document.createElement('li');
    const name = document.createElement('span');
    name.textContent = label;
    const field = document.createElement('input');
    field.type = 'text';
    field.readOnly = true;
    field.value = address;
    field.setAttribute('aria-label', `${label}: link`);
    const copy = document.createElement('button');
    copy.type = 'button';
    copy.textContent = 'Copy';
    copy.setAttribute('aria-label', `Copy the link of ${label}`);
    copy.addEventListener('click', async () => {
      try {
        await navigator.clipboard.writeText(address);
      } catch {
        field.select();
        document.execCommand('copy');
      }
      copy.textContent = 'Copied';
    });
    item.append(name, field, copy);
    list.append(item);
  };
  links.seats.forEach((address, index) => add(index === 0 ? 'Player 1 (you)' : `Player ${index + 1}`, address));
  add('Watchers', links.watcher);
  document.getElementById('room-links').hidden = false;
}

// What the status says to this page: { seat, turn, here } as text.
export function statusText(status, seat) {
  const nameOf = (k) => status.names[k - 1] || `player ${k}`;
  let turn = '';
  if (status.over) turn = 'The game is over.';
  else if (status.turn === 0) turn = seat > 0 ? 'Your turn: any player may answer.' : 'Any player may answer.';
  else if (status.turn > 0) turn = status.turn === seat ? 'Your turn.' : `Waiting for ${nameOf(status.turn)}.`;
  const seats = status.seats.map((k) => (status.names[k - 1] ? `${k} ${status.names[k - 1]}` : `${k}`));
  let here = seats.length ? `Here: player${seats.length > 1 ? 's' : ''} ${seats.join(', ')}` : 'Here: no player';
  if (status.watchers > 0) here += `; ${status.watchers} watching`;
  return {
    seat: seat > 0 ? `Player ${seat}${status.names[seat - 1] ? ` (${status.names[seat - 1]})` : ''}` : 'Watching',
    turn,
    here: `${here}.`,
  };
}

// Plays the room of `link` in `terminal`; `stop(text)` shows why the page
// cannot. Returns { type(data) }, which sends typed keys when this page has
// a seat.
export function playOnline(terminal, link, stop) {
  const kept = keptToken(link);
  if (!kept) {
    stop('This page has no seat in the room: open the link the host sent you.');
    return { type() {} };
  }
  showLinks(link.room);
  const panel = document.getElementById('online');
  const seatLine = document.getElementById('online-seat');
  const turnLine = document.getElementById('online-turn');
  const hereLine = document.getElementById('online-here');
  const connection = document.getElementById('online-connection');
  panel.hidden = false;
  seatLine.textContent = kept.role === 'watch' ? 'Watching' : '';
  let seat = kept.role === 'watch' ? 0 : -1;
  let socket = null;
  let retries = 0;
  let stopped = false;

  const connect = () => {
    connection.textContent = retries === 0 ? 'Connecting...' : 'Reconnecting...';
    connection.hidden = false;
    socket = new WebSocket(socketAddress(link.room));
    socket.binaryType = 'arraybuffer';
    socket.onopen = () => socket.send(`join ${kept.token}`);
    socket.onmessage = (event) => {
      if (typeof event.data !== 'string') {
        terminal.write(new Uint8Array(event.data));
        return;
      }
      const text = event.data;
      if (text === 'watch' || /^seat [1-6]$/.test(text)) {
        seat = text === 'watch' ? 0 : Number(text.slice(5));
        retries = 0;
        connection.hidden = true;
        // The room paints its whole screen next, on a terminal made new.
        terminal.reset();
        // A watcher's page takes no keys, and shows none.
        terminal.options.disableStdin = seat === 0;
        document.body.classList.toggle('watching', seat === 0);
      } else if (text.startsWith('status ')) {
        let status;
        try {
          status = JSON.parse(text.slice(7));
        } catch {
          return;
        }
        const shown = statusText(status, seat);
        seatLine.textContent = shown.seat;
        turnLine.textContent = shown.turn;
        hereLine.textContent = shown.here;
        panel.classList.toggle('yours', seat > 0 && !status.over && (status.turn === seat || status.turn === 0));
      } else if (text === 'refused') {
        stopped = true;
        stop('This link opens no room on this server: the game may be over, or the link is not whole.');
      }
    };
    socket.onclose = () => {
      socket = null;
      if (stopped) {
        connection.hidden = true;
        return;
      }
      // Who is here is not known until the room tells it again.
      hereLine.textContent = '';
      const wait = Math.min(lastRetry, firstRetry * 2 ** retries);
      retries += 1;
      connection.textContent = 'Reconnecting...';
      connection.hidden = false;
      setTimeout(connect, wait * (0.5 + Math.random() / 2));
    };
  };
  connect();

  return {
    type(data) {
      if (seat <= 0 || !socket || socket.readyState !== WebSocket.OPEN) return;
      for (const message of keyMessages(data)) socket.send(message);
    },
  };
}
