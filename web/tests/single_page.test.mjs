// The page in one file (build-web/trudgemere.html), opened from disk: a whole
// game shows the native screens, and the next game after a reload sees its
// records in the halls of fame. And the site's .br and .gz copies, which the
// server sends to a browser that takes them.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliDecompressSync, gunzipSync } from 'node:zlib';
import { test } from 'node:test';
import {
  browserAndRecordFolder, onePlayerAnswers, playAndCompare, siteFolder, storedRecord,
  browserYear,
} from './browser.mjs';

const singlePage = path.join(siteFolder, '..', 'trudgemere.html');
const shared = browserAndRecordFolder();

test('the page in one file plays from disk and keeps its records in the browser', async () => {
  const text = readFileSync(singlePage, 'utf8');
  assert.doesNotMatch(text, /type="module"|src="|href="(?!data:)/, 'nothing is loaded from beside the page');
  const page = await shared.browser.context.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const seed = 9001;
  const address = `${pathToFileURL(singlePage)}?speed=200&seed=${seed}`;
  await page.goto(address);
  const year = browserYear();
  await playAndCompare(page, onePlayerAnswers('Quin', ['Ray', 'Sal', 'Tam', 'Uma', 'Val'], '1'), seed, year, shared.records.folder);
  await page.locator('#game-over').waitFor({ state: 'visible' });
  assert.deepEqual(await storedRecord(page, 'TR.TXT'), readFileSync(path.join(shared.records.folder, 'TR.TXT')));

  await page.click('#new-game');
  await page.waitForLoadState('load');
  const second = await playAndCompare(page, onePlayerAnswers('Wyn', ['Xia', 'Yo', 'Zia', 'Abe', 'Bex']), seed, year, shared.records.folder);
  assert.match(second.map((screen) => screen.rows.join('\n')).join('\n'), new RegExp(` 1 \\. Quin \\(${year}\\) +totalled`),
    'the first game\'s player in the hall of fame');
  for (const url of requests) assert.ok(url.startsWith('file:') || url.startsWith('data:'), `${url} is not from elsewhere`);
  await page.close();
});

// The body and Content-Encoding the server sends for `name` to a browser
// that sends `acceptEncoding`.
function get(url, acceptEncoding) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers: { 'accept-encoding': acceptEncoding } }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ encoding: response.headers['content-encoding'], vary: response.headers.vary, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('the server sends the .br or .gz copy that the browser takes, with its Content-Encoding', async () => {
  const decode = { br: brotliDecompressSync, gzip: gunzipSync, undefined: (body) => body };
  const table = [
    ['br, gzip, deflate', 'br'], ['gzip, deflate', 'gzip'], ['', undefined], ['identity', undefined],
    ['br;q=0, gzip', 'gzip'], ['deflate', undefined],
  ];
  for (const name of ['trudgemere.wasm', 'page.js', 'sw.js', 'index.html']) {
    const original = readFileSync(path.join(siteFolder, name));
    for (const [acceptEncoding, expected] of table) {
      const { encoding, vary, body } = await get(shared.browser.url + name, acceptEncoding);
      assert.equal(encoding, expected, `${name} for "${acceptEncoding}"`);
      assert.equal(vary, 'Accept-Encoding');
      assert.deepEqual(decode[encoding](body), original, `${name} for "${acceptEncoding}" as built`);
    }
  }
});
