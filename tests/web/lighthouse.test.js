// Lighthouse on the page as scripts/web-serve serves it, with both of its
// presets: the desktop's, and its default, a phone on a slow network with a
// slowed processor. Each gives accessibility 100, best practices 100 and
// performance at least 95, as the median of five runs. Lighthouse drives
// Chrome through the DevTools protocol only, so this test runs in Chromium
// alone. The scores go to ONDREL_LIGHTHOUSE_SCORES (a JSON file, by preset) when set.
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const puppeteer = require('puppeteer-core');
const { test, engine, pageDir, onPath } = require('./page.js');

const repository = path.resolve(__dirname, '../..');
const wanted = { accessibility: 100, 'best-practices': 100, performance: 95 };

// scripts/web-serve on a port it picks; resolves to its address.
function webServe() {
  const server = spawn(path.join(repository, 'scripts/web-serve'), [pageDir, '0'], {
    stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, PYTHONUNBUFFERED: '1' },
  });
  const address = new Promise((resolve, reject) => {
    let text = '';
    server.stdout.on('data', (data) => {
      text += data;
      const match = text.match(/port (\d+)/);
      if (match) resolve(`http://127.0.0.1:${match[1]}/`);
    });
    server.on('exit', (code) => reject(new Error(`scripts/web-serve ended (${code})`)));
  });
  return { server, address };
}

const skip = engine === 'chromium' ? false : 'Lighthouse drives only Chrome (the DevTools protocol)';
const scoresByPreset = {};

// An ES module, found where require finds the others (NODE_PATH).
const load = async (name) => (await import(pathToFileURL(require.resolve(name)).href)).default;

// Performance scores vary from run to run with the machine's load, on two
// cores by several points; Lighthouse's own advice is the median of several
// runs, each here a first visit in a fresh browser.
const runs = 5;
const median = (values) => values.slice().sort((x, y) => x - y)[Math.floor(values.length / 2)];

// One first visit: the scores by category and the audits that cost points.
async function auditOnce(address, config) {
  const lighthouse = await load('lighthouse');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrel-lighthouse-'));
  const args = ['--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: onPath('chromium'), args, headless: true });
  try {
    const port = Number(new URL(browser.wsEndpoint()).port);
    const result = await lighthouse(address, {
      port, output: 'json', logLevel: 'error', onlyCategories: Object.keys(wanted),
    }, config);
    const scores = Object.fromEntries(Object.keys(wanted).map((id) => [id, Math.round(result.lhr.categories[id].score * 100)]));
    const failed = Object.keys(wanted).flatMap((id) => result.lhr.categories[id].auditRefs
      .filter((ref) => ref.weight > 0 && result.lhr.audits[ref.id].score !== null && result.lhr.audits[ref.id].score < 1)
      .map((ref) => `${id}: ${ref.id} ${result.lhr.audits[ref.id].score} ${result.lhr.audits[ref.id].displayValue || ''}`));
    return { scores, failed };
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// `config` undefined is Lighthouse's default: the phone.
async function audit(preset, config) {
  const { server, address } = webServe();
  try {
    const results = [];
    for (let run = 0; run < runs; ++run) results.push(await auditOnce(await address, config));
    const scores = Object.fromEntries(Object.keys(wanted).map((id) => [id, median(results.map((result) => result.scores[id]))]));
    scoresByPreset[preset] = { ...scores, runs: results.map((result) => result.scores) };
    if (process.env.ONDREL_LIGHTHOUSE_SCORES) {
      fs.writeFileSync(process.env.ONDREL_LIGHTHOUSE_SCORES, JSON.stringify(scoresByPreset, null, 2) + '\n');
    }
    // What cost points, in each run.
    const failed = results.flatMap((result, run) => result.failed.map((line) => `run ${run + 1}: ${line}`));
    if (failed.length) console.log(`Lighthouse (${preset}) audits short of full marks:\n${failed.join('\n')}`);
    for (const [id, least] of Object.entries(wanted)) {
      assert.ok(scores[id] >= least, `${preset}: ${id} ${scores[id]}, the median of ${results.map((result) => result.scores[id]).join(', ')} ` +
                                     `(at least ${least}); audits short of full marks:\n${failed.join('\n')}`);
    }
  } finally {
    server.kill();
  }
}

test('Lighthouse, desktop: accessibility 100, best practices 100, performance >= 95', { timeout: 600000, skip }, async () =>
  audit('desktop', await load('lighthouse/core/config/desktop-config.js')));

test('Lighthouse, phone: accessibility 100, best practices 100, performance >= 95', { timeout: 600000, skip }, () =>
  audit('phone'));
