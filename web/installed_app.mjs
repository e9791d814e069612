// Installs the site as an app in a Chromium with a window (under Xvfb),
// opens it in the app's own window and takes a picture of the screen, to see
// the installed game as a player does:
//   xvfb-run -a -s '-screen 0 1280x900x24' node web/installed_app.mjs [SITE_FOLDER] [PICTURE]
// Needs ImageMagick's `import` for the picture (the window has no page to
// screenshot through the browser's own means).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { startServer } from './serve.mjs';
import { findChromium, siteFolder } from './tests/browser.mjs';

const site = path.resolve(process.argv[2] ?? siteFolder);
const picture = path.resolve(process.argv[3] ?? path.join(site, '..', 'installed-app.png'));
const { server, url } = await startServer(site);
const profile = mkdtempSync(path.join(tmpdir(), 'trudgemere-app-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: findChromium(), headless: false, viewport: null,
  args: ['--no-sandbox', '--disable-gpu', '--window-size=900,700'],
});
try {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.querySelector('.xterm-rows')?.textContent.includes('How many players'));
  const session = await context.newCDPSession(page);
  const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
  if (installabilityErrors.length) throw new Error(`not installable: ${JSON.stringify(installabilityErrors)}`);
  // The manifest has no id: the app is known by its start page.
  const manifestId = url;
  await session.send('PWA.install', { manifestId, installUrlOrBundleUrl: url });
  await session.send('PWA.changeAppUserSettings', { manifestId, displayMode: 'standalone' });
  await session.send('PWA.launch', { manifestId });
  // The tab closes, so that the app's window holds the game.
  await page.close();
  const app = await context.waitForEvent('page', { predicate: (opened) => opened.url() === url, timeout: 10000 })
    .catch(() => context.pages().find((opened) => opened.url() === url));
  await app.waitForFunction(() => matchMedia('(display-mode: standalone)').matches &&
    document.querySelector('.xterm-rows')?.textContent.includes('How many players'), null, { timeout: 10000 });
  await app.waitForTimeout(1000);
  execFileSync('import', ['-window', 'root', picture]);
  console.log(`The installed app, in a window of its own: ${picture}`);
} finally {
  await context.close();
  server.close();
  rmSync(profile, { recursive: true, force: true });
}
