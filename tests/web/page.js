// Fixture of the browser tests: serves the web build on 127.0.0.1, starts
// headless Chromium or Firefox (ONDREL_WEB_BROWSER=chromium|firefox) on it
// through puppeteer-core, and reads what the program did: its standard output
// (one console message a line), the menu bar and the canvas.
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const nodeTest = require('node:test');
const puppeteer = require('puppeteer-core');

const pageDir = process.env.ONDREL_WEB_DIR || path.resolve(__dirname, '../../build/web');
const echoDir = process.env.ONDREL_WEB_ECHO_DIR || path.resolve(__dirname, '../../build/web-simd/tests/web');
const engine = process.env.ONDREL_WEB_BROWSER || 'chromium';
if (engine !== 'chromium' && engine !== 'firefox') throw new Error(`ONDREL_WEB_BROWSER=${engine}: chromium or firefox`);
const types = {
  '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// A browser test, named with the engine it runs in.
const test = (name, options, body) => nodeTest.test(`${engine}: ${name}`, options, body);

// The files of a page by path: every file of `dir`, with the program's
// script replaced by the message-echo program's for that program.
function pageFiles(program, dir = pageDir) {
  const files = { '/': path.join(dir, 'index.html') };
  for (const name of fs.readdirSync(dir)) files['/' + name] = path.join(dir, name);
  if (program === 'message_echo') {
    // one thread, whichever build the page asks for
    files['/ondrel.js'] = files['/ondrel-threads.js'] = path.join(echoDir, 'message_echo.js');
    files['/message_echo.wasm'] = path.join(echoDir, 'message_echo.wasm');
  }
  return files;
}

// A static server of the page. `server.files` may be replaced (a new build),
// `server.offline` set (every request then fails as with no network), and
// `server.headers` added to every response; the paths in `without` are not
// served.
function serve(program, { dir, headers = {}, without = [] } = {}) {
  const server = http.createServer((request, response) => {
    if (server.offline) return request.socket.destroy();
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = server.files[name];
    if (!file || !fs.existsSync(file)) {
      response.writeHead(404);
      return response.end();
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', ...server.headers });
    fs.createReadStream(file).pipe(response);
  });
  server.files = pageFiles(program, dir);
  for (const name of without) delete server.files[name];
  server.offline = false;
  server.headers = headers;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function onPath(name) {
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, name);
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error(`${name} is not on PATH`);
}

// Firefox draws WebGL only with an X display, also headless: one Xvfb for
// this process, on the display number it picks itself.
let display = null;
function xDisplay() {
  if (display) return display;
  const server = spawn(onPath('Xvfb'), ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1600x1200x24'],
                       { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  process.on('exit', () => server.kill());
  display = new Promise((resolve, reject) => {
    let text = '';
    server.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) resolve(':' + text.trim());
    });
    server.on('exit', (code) => reject(new Error(`Xvfb ended (${code}) before it gave a display`)));
  });
  server.unref();
  server.stdio[3].unref();
  return display;
}

// A fresh browser of the engine under test, and what `close` must remove;
// Chromium with all its processes held to the processors `cpus` (such as
// "0,1") by taskset where given. Chromium is told to draw everything with
// SwiftShader, WebGL and the compositing of the page; with `defaultGraphics`
// nothing chooses its graphics, and it does what it does on its own on a
// machine with no usable GPU, as this one: WebGL on SwiftShader, the page
// composited in software. `lacking` takes something away from the browser:
// Chromium's command-line switches and Firefox's preferences for it.
async function launchBrowser(cpus, defaultGraphics, lacking = { chromium: [], firefox: {} }) {
  if (engine === 'firefox') {
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath: onPath('firefox-esr'), headless: true,
      env: { ...process.env, DISPLAY: await xDisplay() }, extraPrefsFirefox: lacking.firefox,
    });
    return { browser, profile: null };
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrel-chromium-'));
  const args = [
    '--headless', '--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--disable-quic', `--user-data-dir=${profile}`, ...lacking.chromium,
  ];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  if (!defaultGraphics) args.push('--use-angle=swiftshader');
  let executablePath = onPath('chromium');
  if (cpus) {
    const pinned = path.join(profile, 'pinned-chromium');
    fs.writeFileSync(pinned, `#!/bin/sh\nexec taskset -c ${cpus} ${executablePath} "$@"\n`, { mode: 0o755 });
    executablePath = pinned;
  }
  return { browser: await puppeteer.launch({ executablePath, args, headless: true }), profile };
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
// output; `urls` with every request the page made. `dir`, `headers` and `without` go to the server,
// `cpus`, `defaultGraphics` and `lacking` to the browser; `beforeLoad` runs in the page before any of its
// scripts; `javaScript: false` turns the page's scripts off; `viewport` replaces the desktop's. Unless
// `shown` is false, it waits until the program shows its window. Page errors that match `expectedErrors`
// are not taken for the page's.
async function openProgram({ deviceScaleFactor = 1, program: name = 'ondrel', hash = '', dir, headers, without, cpus, defaultGraphics,
                             beforeLoad, lacking, javaScript = true, shown = true, viewport, expectedErrors } = {}) {
  const server = await serve(name, { dir, headers, without });
  // Firefox's remote protocol cannot turn scripts off: its preference does.
  const withoutScripts = { chromium: [], firefox: { 'javascript.enabled': false } };
  const { browser, profile } = await launchBrowser(cpus, defaultGraphics, javaScript ? lacking : withoutScripts);
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  if (!javaScript && engine === 'chromium') await page.setJavaScriptEnabled(false);
  await page.setViewport(viewport || { width: 1200, height: 700, deviceScaleFactor });
  const lines = [];
  const urls = [];
  const errors = [];
  page.on('console', (message) => { if (message.type() === 'log') lines.push(message.text()); });
  page.on('pageerror', (error) => { if (!(expectedErrors && expectedErrors.test(error.message))) errors.push(error); });
  // ONDREL_WEB_DEBUG=1 shows the page's console, responses and errors while a test runs.
  if (process.env.ONDREL_WEB_DEBUG) {
    page.on('console', (m) => console.error('page:', m.type(), m.text()));
    page.on('response', (r) => console.error('page:', r.status(), r.url()));
    page.on('pageerror', (e) => console.error('page error:', e));
  }
  page.on('request', (request) => urls.push(request.url()));
  const origin = `http://127.0.0.1:${server.address().port}`;
  await page.goto(origin + '/' + hash, { waitUntil: 'load' });
  const program = {
    page, lines, urls, errors, origin, server, engine,
    async close() {
      await browser.close();
      server.closeAllConnections();
      server.close();
      if (profile) fs.rmSync(profile, { recursive: true, force: true });
    },
    // Waits until the standard output holds `count` lines (or more).
    async waitForLines(count) {
      while (lines.length < count) {
        if (errors.length) throw errors[0];
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      return lines.slice();
    },
    // Waits until a line equal to `text` was printed after the first `from`
    // lines; -1 if none came within `within` milliseconds (when given).
    async waitForLine(text, from = 0, within = Infinity) {
      for (const end = Date.now() + within; ;) {
        const at = lines.indexOf(text, from);
        if (at >= 0) return at;
        if (errors.length) throw errors[0];
        if (Date.now() > end) return -1;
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
  if (shown) await page.waitForSelector('#window:not([hidden])');
  return program;
}

module.exports = { openProgram, pageDir, pageFiles, engine, test, onPath };
