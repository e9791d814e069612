// Serves the built site on 127.0.0.1, for playing (make serve-web) and for the
// browser tests. Only files inside the site folder are served, with the types
// a browser needs (application/wasm for the module), each as its .br or .gz
// copy where there is one and the browser takes that encoding.
//   node web/serve.mjs SITE_FOLDER [PORT]
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Starts serving `root` on 127.0.0.1:`port` (0: any free port). Resolves with
// the server and its address, "http://127.0.0.1:PORT/".
export function startServer(root, port = 0) {
  const site = path.resolve(root);
  const server = createServer(async (request, response) => {
    const { pathname } = new URL(request.url, 'http://127.0.0.1');
    let file;
    try {
      file = path.resolve(site, '.' + decodeURIComponent(pathname));
    } catch {
      file = null;
    }
    if (file && file === site) file = path.join(site, 'index.html');
    const type = file && types[path.extname(file)];
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
      return;
    }
    if (!type || !file.startsWith(site + path.sep)) {
      response.writeHead(404).end();
      return;
    }
    // The .br or .gz copy beside the file (web/finish_site.mjs makes them),
    // when the browser takes that encoding.
    const accepted = String(request.headers['accept-encoding'] ?? '').split(',')
      .filter((part) => !/;\s*q=0(\.0*)?\s*$/.test(part)).map((part) => part.trim().split(';')[0]);
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz'], [null, '']]) {
      if (encoding && !accepted.includes(encoding)) continue;
      let body;
      try {
        body = await readFile(file + suffix);
      } catch {
        continue;
      }
      const headers = { 'Content-Type': type, 'Content-Length': body.length, 'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
      if (encoding) headers['Content-Encoding'] = encoding;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
      return;
    }
    response.writeHead(404).end();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, port = '8080'] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node serve.mjs SITE_FOLDER [PORT]');
    process.exit(2);
  }
  startServer(root, Number(port)).then(
    ({ url }) => console.log(`Trudgemere is served at ${url} (Ctrl-C stops the server)`),
    (error) => {
      console.error(`Cannot serve on 127.0.0.1:${port}: ${error.message}`);
      process.exit(1);
    });
}
