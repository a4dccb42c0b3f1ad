// Fixture of the browser tests: serves the web build on 127.0.0.1, starts
// headless Chromium on it through puppeteer-core, and reads what the program
// did: its standard output (one console message a line), the menu bar and the
// canvas. ONDREL_WEB_SERVED says how the page is served: "isolated" (the
// default) with the two headers of cross-origin isolation, where the page
// runs the threaded build, or "static" without them, as a plain static host
// serves it.
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const pageDir = process.env.ONDREL_WEB_DIR || path.resolve(__dirname, '../../build/web');
const echoDir = process.env.ONDREL_WEB_ECHO_DIR || path.resolve(__dirname, '../../build/web-simd/tests/web');
const served = process.env.ONDREL_WEB_SERVED || 'isolated';
if (!['isolated', 'static'].includes(served)) throw new Error(`ONDREL_WEB_SERVED: ${served} is neither isolated nor static`);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const isolationHeaders = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };

// The files of a page: the program's (both builds), or the message-echo
// program's (one thread) in the same page, whichever build the page asks for.
function pageFiles(program) {
  const files = { '/': path.join(pageDir, 'index.html'), '/loader.js': path.join(pageDir, 'loader.js') };
  if (program === 'message_echo') {
    files['/ondrel.js'] = files['/ondrel-threads.js'] = path.join(echoDir, 'message_echo.js');
    files['/message_echo.wasm'] = path.join(echoDir, 'message_echo.wasm');
  } else {
    for (const name of ['ondrel.js', 'ondrel.wasm', 'ondrel-threads.js', 'ondrel-threads.wasm', 'ondrel-threads.worker.js']) {
      files['/' + name] = path.join(pageDir, name);
    }
  }
  return files;
}

// A static server of the page, isolated or not.
function serve(program, how) {
  const files = pageFiles(program);
  const headers = how === 'isolated' ? isolationHeaders : {};
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = files[name];
    if (!file || !fs.existsSync(file)) {
      response.writeHead(404);
      return response.end();
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', ...headers });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('chromium is not on PATH');
}

// Chromium, or, given processors such as "0,1", Chromium and all its
// processes held to them by taskset (a script written into `dir`).
function browserPath(cpus, dir) {
  if (!cpus) return chromiumPath();
  const script = path.join(dir, 'pinned-chromium');
  fs.writeFileSync(script, `#!/bin/sh\nexec taskset -c ${cpus} ${chromiumPath()} "$@"\n`, { mode: 0o755 });
  return script;
}

// Clicks the middle of the element under `selector` whose text is `text`.
// The menu bar is drawn anew whenever the menu changes, so the element is
// looked up and clicked by position in one go rather than held.
async function clickText(page, selector, text) {
  const point = await page.$$eval(selector, (nodes, wanted) => {
    const node = nodes.find((candidate) => candidate.firstChild && candidate.firstChild.textContent === wanted);
    if (!node) return null;
    const rect = node.firstChild.nodeType === Node.TEXT_NODE ? (() => {
      const range = document.createRange();
      range.selectNodeContents(node.firstChild);
      return range.getBoundingClientRect();
    })() : node.getBoundingClientRect();
    return [rect.left + rect.width / 2, rect.top + rect.height / 2];
  }, text);
  if (!point) throw new Error(`nothing called ${text} under ${selector}`);
  await page.mouse.click(point[0], point[1]);
}

// The program (or the message-echo program) running in a fresh browser. `lines` fills with its standard
// output; `urls` with every request the page made. `served` as ONDREL_WEB_SERVED; `cpus`, where set,
// the processors the browser is held to; `beforeLoad` runs in the page before any of its scripts.
async function openProgram({ deviceScaleFactor = 1, program: name = 'ondrel', served: how = served, cpus, beforeLoad } = {}) {
  const server = await serve(name, how);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrel-chromium-'));
  const executablePath = browserPath(cpus, profile);
  const args = [
    '--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--disable-quic', `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath, args, headless: true });
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.setViewport({ width: 1200, height: 700, deviceScaleFactor });
  const lines = [];
  const urls = [];
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'log') lines.push(message.text()); });
  page.on('pageerror', (error) => errors.push(error));
  // ONDREL_WEB_DEBUG=1 shows the page's console, responses and errors while a test runs.
  if (process.env.ONDREL_WEB_DEBUG) {
    page.on('console', (m) => console.error('page:', m.type(), m.text()));
    page.on('response', (r) => console.error('page:', r.status(), r.url()));
    page.on('pageerror', (e) => console.error('page error:', e));
  }
  page.on('request', (request) => urls.push(request.url()));
  const origin = `http://127.0.0.1:${server.address().port}`;
  await page.goto(origin + '/', { waitUntil: 'load' });
  const program = {
    page, lines, urls, errors, origin,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
    // Waits until the standard output holds `count` lines (or more).
    async waitForLines(count) {
      while (lines.length < count) {
        if (errors.length) throw errors[0];
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      return lines.slice();
    },
    // Waits until a line equal to `text` was printed after the first `from` lines.
    async waitForLine(text, from = 0) {
      for (;;) {
        const at = lines.indexOf(text, from);
        if (at >= 0) return at;
        if (errors.length) throw errors[0];
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
    },
    // Waits until the program has presented two more frames: the second one
    // comes from a pass that began after everything queued before the call.
    async passes() {
      await page.evaluate(() => new Promise((resolve, reject) => {
        const target = Module.ondrelPage.presentedFrames + 2;
        const look = () => {
          if (Module.ondrelPage.presentedFrames >= target) return resolve();
          if (document.body.classList.contains('ended')) return reject(new Error('the program has ended'));
          requestAnimationFrame(look);
        };
        look();
      }));
    },
    async canvasBox() {
      return (await page.$('#canvas')).boundingBox();
    },
    // Clicks a title of the menu bar and waits until its drop-down shows.
    async openMenu(title) {
      await clickText(page, '#menubar .title', title);
      await page.waitForSelector('#menubar .title.open .dropdown');
    },
    // Items of the open drop-down: [{text, checked, grayed}].
    async dropDownItems() {
      return page.$$eval('#menubar .title.open .dropdown .item', (rows) => rows.map((row) => ({
        text: row.textContent, checked: row.classList.contains('checked'), grayed: row.classList.contains('grayed'),
      })));
    },
    async chooseItem(text) {
      await clickText(page, '#menubar .title.open .dropdown .item', text);
    },
    async ended() {
      await page.waitForSelector('#ended:not([hidden])');
    },
  };
  await page.waitForSelector('#window:not([hidden])');
  return program;
}

module.exports = { openProgram, pageDir, served };
