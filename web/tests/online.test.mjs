// A seeded three-player game played online: a real trudgemere-server on a
// free port of 127.0.0.1 (its own --data, --seed, its clock passing over the
// waits), the host's page making the room, two players and a watcher joining
// by the host's links, each in a browser profile of their own. At every
// prompt every page shows the native headless screen for the same keys; keys
// typed out of turn, and a watcher's, change nothing; a player's page
// reloaded in the middle comes back to its seat; the server is killed
// (SIGKILL) in the middle of the years and started again on the same data,
// the pages reconnect by themselves and the game ends as the native one
// does, with the same record files.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:net';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { chromium } from 'playwright-core';
import {
  chromiumFlags, findChromium, nativeScreens, siteFolder, temporaryFolder, waitForScreen,
} from './browser.mjs';

const serverProgram = process.env.TRUDGEMERE_SERVER;
const seed = 2718;
const recordNames = ['TR.TXT', 'TR2.TXT', 'TR3.TXT'];
const shots = process.env.TRUDGEMERE_SHOTS ?? '/work/shots';

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.on('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The server on `port` with its rooms in `data`; resolves once it listens.
function startServer(port, data) {
  const child = spawn(serverProgram, [
    '--listen', `127.0.0.1:${port}`, '--data', data, '--site', siteFolder, '--seed', String(seed), '--skip-waits',
  ], { env: { ...process.env, TZ: 'UTC' }, stdio: ['ignore', 'ignore', 'pipe'] });
  child.log = '';
  return new Promise((resolve, reject) => {
    child.stderr.on('data', (chunk) => {
      child.log += chunk;
      if (child.log.includes('listening on')) resolve(child);
    });
    child.on('exit', (code) => reject(new Error(`the server stopped (${code}):\n${child.log}`)));
  });
}

function killed(child) {
  return new Promise((resolve) => {
    child.removeAllListeners('exit');
    child.on('exit', resolve);
    child.kill('SIGKILL');
  });
}

// Every file of `folder` and below with this name.
function filesNamed(folder, name) {
  const found = [];
  for (const entry of readdirSync(folder)) {
    const full = path.join(folder, entry);
    if (statSync(full).isDirectory()) found.push(...filesNamed(full, name));
    else if (entry === name) found.push(full);
  }
  return found;
}

// The answers: the count (the room types it for the host), each player's
// name and people, an offer to each player every year, Enter at the end.
function answers() {
  const list = [['3']];
  for (const player of ['Ann', 'Bob', 'Cat']) {
    list.push([player], ...[1, 2, 3, 4, 5].map((n) => [`${player[0]}${n}`]));
  }
  for (let i = 0; i < 31 * 3; ++i) list.push([String((i * 5) % 6)]);
  for (let i = 0; i < 10; ++i) list.push([]);
  return list;
}

// The seat that answers prompt `i` (0 for any seat).
function seatOf(i) {
  if (i <= 18) return Math.ceil(i / 6);
  if (i <= 18 + 93) return ((i - 19) % 3) + 1;
  return 0;
}

async function type(page, answer) {
  for (const part of answer) await page.keyboard.type(part);
  await page.keyboard.press('Enter');
}

async function turnText(page) {
  return page.locator('#online-turn').innerText();
}

async function waitForTurn(page, pattern, what) {
  const deadline = Date.now() + 5000;
  let shown;
  while (!pattern.test(shown = await turnText(page))) {
    if (Date.now() > deadline) throw new Error(`${what}: the page says "${shown}", not ${pattern}`);
    await page.waitForTimeout(15);
  }
}

const shared = {};
before(async () => {
  if (!serverProgram) return;
  shared.browser = await chromium.launch({ executablePath: findChromium(), headless: true, args: chromiumFlags });
  shared.data = temporaryFolder();
  shared.records = temporaryFolder();
});
after(async () => {
  if (shared.server) await killed(shared.server);
  await shared.browser?.close();
  shared.data?.remove();
  shared.records?.remove();
});

test('three pages play a seeded game online through a restart and end as the native game', { skip: !serverProgram && 'no trudgemere-server built' }, async () => {
  const port = await freePort();
  const data = path.join(shared.data.folder, 'data');
  shared.server = await startServer(port, data);
  const address = `http://127.0.0.1:${port}/`;
  const newPage = async () => (await shared.browser.newContext({ viewport: { width: 1100, height: 900 } })).newPage();

  // The host makes the room and comes to seat 1, with the links.
  const host = await newPage();
  await host.goto(address);
  // What a link's fragment names, and keys cut into messages that each hold whole keys.
  const token = 'ab'.repeat(24);
  const { links: parsedLinks, messages } = await host.evaluate(async (secret) => {
    const { onlineLink, keyMessages } = await import('./online.js');
    return {
      links: [`#room=0123456789abcdef&seat=${secret}`, `#room=0123456789abcdef&watch=${secret}`, '#room=0123456789abcdef',
        '#room=0123456789ABCDEF', '#room=0123456789abcdef&seat=zz', `#seat=${secret}`,
        `#room=0123456789abcdef&seat=${secret}&x=1`].map(onlineLink),
      messages: [keyMessages('a\x1b[Db'), keyMessages('x'.repeat(100)), keyMessages('£'.repeat(40)),
        keyMessages(`${'x'.repeat(63)}\x1b[D`)],
    };
  }, token);
  assert.deepEqual(parsedLinks, [
    { room: '0123456789abcdef', role: 'seat', token }, { room: '0123456789abcdef', role: 'watch', token },
    { room: '0123456789abcdef', role: null, token: null }, null, null, null, null]);
  assert.deepEqual(messages, [['keys a\x1b[Db'], [`keys ${'x'.repeat(64)}`, `keys ${'x'.repeat(36)}`],
    [`keys ${'£'.repeat(32)}`, `keys ${'£'.repeat(8)}`], [`keys ${'x'.repeat(63)}`, 'keys \x1b[D']]);

  await host.click('#play-online');
  await host.selectOption('#room-players', '3');
  await host.click('#make-room button[type=submit]');
  await host.locator('#room-links').waitFor({ state: 'visible' });
  const links = await host.locator('#room-links-list input').evaluateAll((fields) => fields.map((field) => field.value));
  assert.equal(links.length, 4);
  for (const link of links) assert.match(link, /^http:\/\/127\.0\.0\.1:\d+\/#room=[0-9a-f]{16}&(seat|watch)=[0-9a-f]{48}$/);
  await host.context().grantPermissions(['clipboard-read', 'clipboard-write'], { origin: address });
  await host.click('#room-links-list li:nth-child(2) button');
  assert.equal(await host.evaluate(() => navigator.clipboard.readText()), links[1], 'Copy gives player 2\'s link');
  assert.equal(await host.locator('#room-links-list li:nth-child(2) button').innerText(), 'Copied');
  await host.click('#terminal');  // back to the game, as a player does
  // The token is kept by the page, not left in its address.
  assert.match(host.url(), /#room=[0-9a-f]{16}$/);

  const players = [host];
  for (const link of links.slice(1, 3)) {
    const page = await newPage();
    await page.goto(link);
    players.push(page);
  }
  const watcher = await newPage();
  await watcher.goto(links[3]);
  const pages = [...players, watcher];
  await waitForTurn(players[1], /^Waiting for player 1\.$/, 'player 2 at the first name');
  // The watcher's page says so, and offers no keys, once the room has taken it.
  await watcher.waitForFunction(() => document.getElementById('online-seat')?.textContent === 'Watching' &&
    document.body.classList.contains('watching'), null, { timeout: 10000 });
  assert.ok(await watcher.locator('#keys-switch').isHidden() && await watcher.locator('#keys').isHidden(),
    'a watcher is offered no keys');
  assert.ok(await players[1].locator('#keys-switch').isVisible(), 'a player is offered the keys');
  const here = () => host.locator('#online-here').innerText();
  for (let i = 0; i < 100 && await here() !== 'Here: players 1, 2, 3; 1 watching.'; ++i) await host.waitForTimeout(20);
  assert.equal(await here(), 'Here: players 1, 2, 3; 1 watching.');

  const typed = answers();
  const screens = nativeScreens(typed, seed, new Date().getUTCFullYear(), shared.records.folder);
  const reloadAt = 19 + 3 * 4 + 1;  // player 2's offer in year 5
  const killAt = 19 + 3 * 15 + 2;   // player 3's offer in year 16
  let reconnected = false;
  const logs = [];
  // Prompt 0, the player count, is answered by the room.
  for (let i = 1; i < screens.length; ++i) {
    for (const [n, page] of pages.entries()) await waitForScreen(page, screens[i].rows, `prompt ${i} on page ${n + 1}`);
    const seat = seatOf(i);
    const answering = players[(seat || (i % 3) + 1) - 1];
    if (seat > 0) {
      await waitForTurn(answering, /^Your turn\.$/, `prompt ${i}`);
      const waiting = players[seat % 3];
      await waitForTurn(waiting, /^Waiting for /, `prompt ${i}, another seat`);
    } else {
      await waitForTurn(answering, /^Your turn: any player may answer\.$/, `prompt ${i}`);
    }

    if (i === 1 || i === 40) {
      // Out of turn, and a watcher: nothing changes.
      await type(players[(seat % 3)], ['5Mallory']);
      await type(watcher, ['Eve']);
      await host.waitForTimeout(300);
      for (const page of pages) await waitForScreen(page, screens[i].rows, `prompt ${i} after keys out of turn`, 0);
    }
    if (i === reloadAt) {
      await players[1].reload();
      await waitForScreen(players[1], screens[i].rows, `prompt ${i} after a reload`);
      await waitForTurn(players[1], /^Your turn\.$/, 'player 2 after the reload');
      assert.equal(await players[1].locator('#online-seat').innerText(), 'Player 2 (Bob)');
    }
    if (i === 60) {
      mkdirSync(shots, { recursive: true });
      for (const [name, page] of [['host', host], ['player2', players[1]], ['player3', players[2]], ['watcher', watcher]]) {
        await page.screenshot({ path: path.join(shots, `online-${name}.png`) });
      }
    }
    if (i === killAt) {
      logs.push(shared.server.log);
      await killed(shared.server);
      await host.locator('#online-connection').waitFor({ state: 'visible' });
      assert.equal(await host.locator('#online-connection').innerText(), 'Reconnecting...');
      await players[1].screenshot({ path: path.join(shots, 'online-reconnecting.png') });
      shared.server = await startServer(port, data);
      for (const [n, page] of pages.entries()) await waitForScreen(page, screens[i].rows, `prompt ${i} on page ${n + 1} after the restart`, 20000);
      for (const page of pages) await page.locator('#online-connection').waitFor({ state: 'hidden' });
      await waitForTurn(answering, /^Your turn\.$/, 'after the restart');
      reconnected = true;
    }
    if (i < typed.length) await type(answering, typed[i]);
  }
  assert.ok(reconnected, 'the server was killed and started again in the middle of the years');
  assert.match(screens.at(-1).rows.join('\n'), /Press RETURN to finish/);
  for (const page of pages) await waitForTurn(page, /^The game is over\.$/, 'at the end');
  for (const name of recordNames) {
    const stored = filesNamed(data, name);
    assert.equal(stored.length, 1, `one ${name} kept by the server`);
    assert.deepEqual(readFileSync(stored[0]), readFileSync(path.join(shared.records.folder, name)), `${name} as native`);
  }
  logs.push(shared.server.log);
  for (const log of logs) {
    assert.match(log, /room [0-9a-f]{16} /);
    assert.doesNotMatch(log, /[0-9a-f]{48}/, 'no token in the log');
  }
  assert.match(logs[1], /resumed: year 16 of 31: Ann, Bob, Cat/);
  assert.match(logs[1], /game ended/);
});
