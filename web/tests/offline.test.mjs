// The site as an installed app: Chromium finds nothing missing for installing
// it, its manifest's icons are the sizes it says; once opened, a whole game
// loads and plays with the server gone and the browser offline; a new version
// served is fetched while the old one plays, and is what the page shows once
// it starts again.
import assert from 'node:assert/strict';
import { cpSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  goToNewGame, onePlayerAnswers, openBrowser, playAndCompare, siteFolder, temporaryFolder, waitForText,
} from './browser.mjs';

// Resolves once the page is controlled by an active service worker.
async function controlled(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', null, { timeout: 15000 });
}

// The width and height a PNG's header gives.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

test('Chromium finds the site installable, with the icons its manifest names', async () => {
  const browser = await openBrowser({ serviceWorkers: 'allow' });
  try {
    const page = await browser.context.newPage();
    await goToNewGame(page, browser.url);
    await controlled(page);
    const session = await browser.context.newCDPSession(page);
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse(readFileSync(path.join(siteFolder, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.display, 'standalone');
    assert.ok(manifest.name && manifest.short_name && manifest.theme_color);
    const purposes = new Set();
    for (const icon of manifest.icons) {
      const [width, height] = pngSize(readFileSync(path.join(siteFolder, icon.src)));
      assert.equal(`${width}x${height}`, icon.sizes, icon.src);
      purposes.add(`${icon.purpose} ${icon.sizes}`);
    }
    for (const wanted of ['any 192x192', 'any 512x512', 'maskable 192x192', 'maskable 512x512']) {
      assert.ok(purposes.has(wanted), wanted);
    }
  } finally {
    await browser.close();
  }
});

test('once opened, a whole game loads and plays with the server stopped and the browser offline', async () => {
  const browser = await openBrowser({ serviceWorkers: 'allow' });
  const records = temporaryFolder();
  try {
    const page = await browser.context.newPage();
    const seed = 515;
    const address = `${browser.url}?speed=200&seed=${seed}`;
    await goToNewGame(page, browser.url);
    await controlled(page);
    browser.server.closeAllConnections();
    browser.server.close();
    await browser.context.setOffline(true);
    assert.equal(await page.evaluate((url) => fetch(url).then(() => 'fetched', () => 'failed'), `${browser.url}nowhere`), 'failed',
      'nothing is served any more');

    await page.goto(address);
    const year = await page.evaluate(() => new Date().getFullYear());
    const screens = await playAndCompare(page, onePlayerAnswers('Ada', ['Bo', 'Cid', 'Dot', 'Eli', 'Flo']), seed, year, records.folder);
    assert.match(screens.at(-1).rows.join('\n'), /Press RETURN to finish/);
    await page.locator('#game-over').waitFor({ state: 'visible' });
  } finally {
    await browser.close();
    records.remove();
  }
});

test('a new version served is fetched while the old one plays, and shown once the page starts again', async () => {
  const copy = temporaryFolder();
  const site = path.join(copy.folder, 'site');
  cpSync(siteFolder, site, { recursive: true });
  const browser = await openBrowser({ serviceWorkers: 'allow', site });
  try {
    const page = await browser.context.newPage();
    await goToNewGame(page, browser.url);
    await controlled(page);
    const marker = () => page.evaluate(() => document.querySelector('meta[name="test-version"]')?.content ?? null);
    assert.equal(await marker(), null);

    // The new version: a changed page and its worker's new version. The
    // precompressed copies go, so that the server sends the files as changed.
    const edit = (name, change) => {
      const file = path.join(site, name);
      writeFileSync(file, change(readFileSync(file, 'utf8')));
      for (const suffix of ['.gz', '.br']) rmSync(file + suffix, { force: true });
    };
    edit('index.html', (text) => text.replace('<title>', '<meta name="test-version" content="2">\n<title>'));
    edit('sw.js', (text) => text.replace(/const version = '[0-9a-f]+';/, 'const version = \'second\';'));

    // Opened again, the page is the old version, which plays; it says that the new one is ready.
    await goToNewGame(page, browser.url);
    assert.equal(await marker(), null, 'the old version until the page starts again');
    await page.locator('#message', { hasText: 'A new version of Trudgemere is ready' }).waitFor({ timeout: 15000 });
    await page.keyboard.type('1');
    await waitForText(page, 'How many players (1-6):1');

    // Opened again once the old tab is closed, the new version takes over
    // (Chromium may first finish what the old worker has queued: then a tab
    // opened at once still has the old one), and only its cache is kept.
    await page.close();
    let next;
    let version = null;
    for (let tries = 0; tries < 5 && version !== '2'; ++tries) {
      await next?.close();
      next = await browser.context.newPage();
      await goToNewGame(next, browser.url);
      version = await next.evaluate(() => document.querySelector('meta[name="test-version"]')?.content ?? null);
    }
    assert.equal(version, '2');
    await controlled(next);
    assert.deepEqual(await next.evaluate(() => caches.keys()), ['trudgemere-second']);
  } finally {
    await browser.close();
    copy.remove();
  }
});
