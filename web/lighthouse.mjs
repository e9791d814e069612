// Lighthouse's mobile audit of the built site (make web-lighthouse): the four
// category scores, the median of three runs, for the page as it starts (the
// PC's colours) and with the brighter colours (?contrast=high), and every
// audit that lost points. Lighthouse comes from npm into web/lighthouse/
// (kept out of the tests' dependencies: it is large and only this uses it)
// and drives Debian's Chromium.
//   node web/lighthouse.mjs [SITE_FOLDER]
import { execFile, execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { startServer } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.argv[2] ?? path.join(here, '..', 'build-web', 'site'));
const lighthouse = path.join(here, 'lighthouse', 'node_modules', '.bin', 'lighthouse');
const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const runs = 3;

const { server, url } = await startServer(site);
const scratch = mkdtempSync(path.join(tmpdir(), 'trudgemere-lighthouse-'));
try {
  for (const [what, address] of [['PC colours', url], ['brighter colours', `${url}?contrast=high`]]) {
    const reports = [];
    for (let run = 0; run < runs; ++run) {
      const output = path.join(scratch, `${reports.length}.json`);
      // Asynchronously: this process serves the site meanwhile.
      await promisify(execFile)(lighthouse, [address, '--form-factor=mobile', '--output=json', `--output-path=${output}`,
        '--quiet', '--chrome-flags=--headless --no-sandbox --disable-gpu'],
      { env: { ...process.env, CHROME_PATH: chromium } });
      reports.push(JSON.parse(readFileSync(output, 'utf8')));
    }
    const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];
    const scores = Object.keys(reports[0].categories).map((key) =>
      `${reports[0].categories[key].title} ${median(reports.map((report) => Math.round(report.categories[key].score * 100)))}`);
    console.log(`Lighthouse mobile, ${what} (median of ${runs}): ${scores.join(', ')}`);
    const report = reports[0];
    for (const category of Object.values(report.categories)) {
      for (const ref of category.auditRefs) {
        const audit = report.audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
          console.log(`  ${category.title}: ${audit.title} (${audit.score}${audit.displayValue ? `, ${audit.displayValue}` : ''})`);
        }
      }
    }
  }
} finally {
  server.close();
  rmSync(scratch, { recursive: true, force: true });
}
