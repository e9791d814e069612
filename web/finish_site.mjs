// Finishes the site once its files are built (web/CMakeLists.txt runs it):
//  - index.html, with the style sheets (xterm.js's and the page's) inlined,
//    so that nothing holds up the first paint;
//  - sw.js, the service worker of web/sw.js, with the site's version (a hash
//    of every other file) and the list of its files;
//  - a .gz and a .br copy of every file, for servers that send them as they
//    are (web/serve.mjs does);
//  - one page that holds the whole game, for opening from disk: index.html
//    with xterm.js, the page's script, the module's loader and the module
//    itself (in base64) inlined into index.html as plain scripts.
//   node web/finish_site.mjs SITE_FOLDER WEB_SOURCES XTERM_PACKAGE SINGLE_PAGE
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const [site, sources, xterm, singlePage] = process.argv.slice(2);
if (!singlePage) {
  console.error('usage: node finish_site.mjs SITE_FOLDER WEB_SOURCES XTERM_PACKAGE SINGLE_PAGE');
  process.exit(2);
}
const read = (name) => readFileSync(path.join(site, name));
const text = (name) => read(name).toString('utf8');
const source = (...parts) => readFileSync(path.join(...parts), 'utf8');
const compressed = (name) => name.endsWith('.gz') || name.endsWith('.br');
for (const name of readdirSync(site).filter(compressed)) rmSync(path.join(site, name));

// index.html with its style sheets.
let index = source(sources, 'index.html');
for (const [name, css] of [['xterm.css', source(xterm, 'css', 'xterm.css')], ['page.css', source(sources, 'page.css')]]) {
  const link = `<link rel="stylesheet" href="${name}">`;
  if (!index.includes(link)) throw new Error(`index.html has no ${link}`);
  index = index.replace(link, () => `<style>\n${css.trim()}\n</style>`);
}
writeFileSync(path.join(site, 'index.html'), index);

// The service worker.
const files = readdirSync(site).filter((name) => name !== 'sw.js').sort();
const hash = createHash('sha256');
for (const name of files) hash.update(`${name}\n${read(name).length}\n`).update(read(name));
const version = hash.digest('hex').slice(0, 16);
writeFileSync(path.join(site, 'sw.js'), source(sources, 'sw.js')
  .replace('@VERSION@', version)
  .replace('@FILES@', files.map((name) => `'${name}'`).join(', ')));

// The precompressed copies.
for (const name of [...files, 'sw.js']) {
  const bytes = read(name);
  writeFileSync(path.join(site, `${name}.gz`), gzipSync(bytes, { level: 9 }));
  writeFileSync(path.join(site, `${name}.br`), brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }));
}

// The page in one file. Script text may not hold "</script" inside a script
// element: written "<\/script", which reads the same in a string or a pattern.
const inlineScript = (text) => `<script>\n${text.replace(/<\/script/gi, '<\\/script')}\n</script>`;
// page.js as a plain script: the Terminal from xterm.js's UMD build (which
// sets it on globalThis), nothing exported.
const pageScript = text('page.js')
  .replace(/^import \{ Terminal \} from '\.\/xterm\.mjs';$/m, 'const { Terminal } = globalThis;')
  .replace(/^export /gm, '');
if (pageScript.includes('import ') && /^import /m.test(pageScript)) throw new Error('page.js imports more than xterm.js');
// The module's loader runs when page.js calls it, with page.js's Module.
const loader = `window.trudgemereInline = {\n  wasm: '${read('trudgemere.wasm').toString('base64')}',\n` +
  `  run(Module) {\n${text('trudgemere.js')}\n  },\n};`;
let page = text('index.html');
const replace = (pattern, replacement) => {
  if (!pattern.test(page)) throw new Error(`index.html has no ${pattern}`);
  page = page.replace(pattern, () => replacement);
};
replace(/<link rel="manifest"[^>]*>\n/, '');
replace(/<link rel="icon"[^>]*>/, `<link rel="icon" type="image/png" href="data:image/png;base64,${read('icon-192.png').toString('base64')}">`);
replace(/<script type="module" src="page.js"><\/script>/,
  [inlineScript(source(xterm, 'lib', 'xterm.js').replace(/\n\/\/# sourceMappingURL=.*\s*$/, '')), inlineScript(loader), inlineScript(pageScript)].join('\n'));
writeFileSync(singlePage, page);
