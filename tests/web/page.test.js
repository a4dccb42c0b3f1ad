// The page around the program: the output panel, touch, the pixel ratio, a
// lost WebGL context, the service worker (offline, a new build, isolation),
// the manifest, the ended state and the page's accessibility.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test, engine, pageDir, pageFiles } = require('./page.js');
const {
  clicks, clickSteps, desktop, clickEach, press, closeAndWait, failsafe, withProgram, canvasPixels, assertLikeDesktop,
} = require('./session.js');

// Where the panel is scrolled, and whether its newest line shows.
const panelState = (program) => program.page.$eval('#console', (panel) => {
  const range = document.createRange();
  range.selectNodeContents(panel);
  const rects = range.getClientRects();
  const last = rects[rects.length - 1];
  const box = panel.getBoundingClientRect();
  return {
    top: Math.round(panel.scrollTop), height: panel.scrollHeight, visible: panel.clientHeight,
    wide: panel.scrollWidth > panel.clientWidth,
    newestShown: last.bottom <= box.top + panel.clientTop + panel.clientHeight + 1 && last.top >= box.top,
    newerButton: !document.getElementById('newer').hidden,
    // "Newer lines below" inside the panel, at its bottom edge.
    newerAtEdge: (() => {
      const newer = document.getElementById('newer').getBoundingClientRect();
      return newer.left >= box.left && newer.right <= box.right && newer.bottom <= box.bottom && newer.bottom >= box.bottom - 24;
    })(),
  };
});
const describe = (state) => `the panel at ${state.top} of ${state.height} px, ${state.visible} visible` +
  `${state.newerButton ? ', offering newer lines' : ''}${state.wide ? ', wider than it shows' : ''}`;

test('the output panel follows the newest line until the reader scrolls up, then offers the way back', failsafe, () =>
  withProgram({}, async (program) => {
    const { page } = program;
    await clickEach(program, clicks);
    await press(program, 'p');
    await press(program, 'd');
    await program.passes();
    let state = await panelState(program);
    assert.ok(state.height > state.visible, describe(state));
    assert.ok(state.newestShown && !state.newerButton, `after P and D: ${describe(state)}`);

    // P held: a listing in each of many consecutive frames, followed to the last.
    for (let repeat = 0; repeat < 30; ++repeat) {
      await page.keyboard.down('p');
      await new Promise((resolve) => setTimeout(resolve, 16));
    }
    await page.keyboard.up('p');
    await program.passes();
    await program.passes();
    state = await panelState(program);
    assert.ok(state.newestShown && !state.newerButton, `after P held: ${describe(state)}`);

    // The reader scrolls up with the wheel over the panel.
    const panel = await (await page.$('#console')).boundingBox();
    await page.mouse.move(Math.round(panel.x + 100), Math.round(panel.y + 100));
    const before = state.top;
    await page.mouse.wheel({ deltaY: -400 });
    // The wheel scrolls smoothly: the panel must have moved up and come to rest.
    await page.waitForFunction((from) => {
      const top = document.getElementById('console').scrollTop;
      const atRest = top < from && top === window.lastPanelTop;
      window.lastPanelTop = top;
      return atRest;
    }, { polling: 100 }, before);
    const readAt = (await panelState(program)).top;
    await press(program, 'p');
    await program.passes();
    state = await panelState(program);
    assert.ok(state.top === readAt && !state.newestShown && state.newerButton, `new lines while reading: ${describe(state)}`);
    assert.ok(state.newerAtEdge, 'the newer lines\' button is not at the panel\'s bottom edge');

    await page.click('#newer');
    await program.passes();
    state = await panelState(program);
    assert.ok(state.newestShown && !state.newerButton, `after "Newer lines below": ${describe(state)}`);

    // A line wider than the panel wraps: it hides neither the newest line nor needs a sideways scroll.
    await page.evaluate(() => Module.print('x'.repeat(400)));
    await program.passes();
    state = await panelState(program);
    assert.ok(state.newestShown && !state.wide, `after a long line: ${describe(state)}`);
  }));

// The panel's scrollTop once `key` has moved it (smoothly, maybe) and it has come to rest.
async function scrolledBy(page, key) {
  const before = await page.$eval('#console', (panel) => panel.scrollTop);
  await page.keyboard.press(key);
  return page.waitForFunction((from) => {
    const top = document.getElementById('console').scrollTop;
    const atRest = top !== from && top === window.lastPanelTop;
    window.lastPanelTop = top;
    return atRest && { top };
  }, { polling: 150, timeout: 10000 }, before).then(async (handle) => (await handle.jsonValue()).top);
}

test('the focused panel scrolls with its keys, and prints whole beside the window', failsafe, () =>
  withProgram({}, async (program) => {
    const { page } = program;
    await clickEach(program, clicks);
    for (const key of ['p', 'd', 'p', 'd']) await press(program, key);
    const lines = program.lines.length;
    await page.focus('#console');
    const bottom = await page.$eval('#console', (panel) => panel.scrollHeight - panel.clientHeight);
    assert.ok(bottom > 0);
    assert.equal(await scrolledBy(page, 'Home'), 0, 'Home');
    const down = await scrolledBy(page, 'ArrowDown');
    assert.ok(down > 0, 'ArrowDown');
    const paged = await scrolledBy(page, 'PageDown');
    assert.ok(paged > down, 'PageDown');
    assert.ok(await scrolledBy(page, ' ') > paged, 'Space');
    assert.ok(Math.abs(await scrolledBy(page, 'End') - bottom) <= 1, 'End');
    const up = await scrolledBy(page, 'ArrowUp');
    assert.ok(up < bottom, 'ArrowUp');
    assert.ok(await scrolledBy(page, 'PageUp') < up, 'PageUp');
    await program.passes();
    assert.equal(program.lines.length, lines, 'the keys on the panel reached the program');

    // Printed: where the engine cannot emulate print media (Firefox over BiDi), its rules are applied to the
    // screen, added to the page's last style sheet (its policy refuses a style element made by a script).
    const printMedia = await page.emulateMediaType('print').then(() => true, () => false);
    if (!printMedia) {
      await page.evaluate(() => {
        const sheets = [...document.styleSheets];
        const rules = sheets.flatMap((sheet) => [...sheet.cssRules])
          .filter((rule) => rule instanceof CSSMediaRule && rule.conditionText === 'print');
        const last = sheets[sheets.length - 1];
        for (const rule of rules) for (const inner of rule.cssRules) last.insertRule(inner.cssText, last.cssRules.length);
      });
    }
    const printed = await page.evaluate(() => {
      const shown = (id) => { const node = document.getElementById(id); return !!node && node.getClientRects().length > 0; };
      const panel = document.getElementById('console');
      return { window: shown('window'), whole: panel.clientHeight >= panel.scrollHeight, controls: shown('point-actions') || shown('compare-controls') };
    });
    if (printMedia) await page.emulateMediaType(null);
    assert.deepEqual(printed, { window: true, whole: true, controls: false }, 'printed');
  }));

test('touch: taps add points, a moving touch drags the nearest point and adds none', failsafe, () =>
  withProgram({}, async (program) => {
    const box = await program.canvasBox();
    const touch = program.page.touchscreen;
    for (const [x, y] of clicks.slice(0, 3)) {
      await (await touch.touchStart(box.x + x, box.y + y)).end();
      await program.passes();
    }
    const finger = await touch.touchStart(box.x + 330, box.y + 95);
    await program.passes();
    await finger.move(box.x + 360, box.y + 200);
    // Past the quarter of a second a drag is held back for a pinch.
    await new Promise((resolve) => setTimeout(resolve, 400));
    await program.passes();
    await finger.move(box.x + 400, box.y + 300);
    await program.passes();
    await finger.end();
    await program.passes();
    await press(program, 'P');
    const expected = desktop([...clickSteps.slice(0, 3), 'move:330,95', 'rdown:330,95', 'move:360,200', 'move:400,300',
                              'rup:400,300', 'key:P', 'close']);
    assert.deepEqual(await closeAndWait(program), expected.lines);
  }));

// Every layout shift from the first paint on, where the engine reports them (Chromium).
function recordLayoutShifts() {
  window.layoutShifts = [];
  if (!PerformanceObserver.supportedEntryTypes.includes('layout-shift')) return;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      window.layoutShifts.push(`${entry.value.toFixed(4)}: ${entry.sources.map((source) => source.node && source.node.id).join(', ')}`);
    }
  }).observe({ type: 'layout-shift', buffered: true });
}

test('on a phone the whole window fits the width, scaled as a whole, taps land on the client pixel under the finger, a pinch moves no point and the page scrolls',
  failsafe, async () => {
    for (const [width, height] of [[320, 568], [375, 667]]) {
      const viewport = { width, height, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
      await withProgram({ viewport, beforeLoad: recordLayoutShifts }, async (program) => {
        const { page } = program;
        const what = `${width} x ${height}`;
        await program.passes();
        // Nothing moved as the program and the page's controls came, and the
        // control below the window is not under the panel beside it.
        assert.deepEqual(await page.evaluate(() => window.layoutShifts), [], `${what}: layout shifts`);
        assert.ok(await page.evaluate(() => {
          const toggle = document.getElementById('key-pointer-toggle');
          const box = toggle.getBoundingClientRect();
          return document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2) === toggle;
        }), `${what}: the keyboard pointer's button can be pressed`);
        const shown = await page.evaluate(() => {
          const box = (id) => document.getElementById(id).getBoundingClientRect();
          return { window: box('window').toJSON(), canvas: box('canvas').toJSON(), titlebar: box('titlebar').toJSON(),
                   page: document.documentElement.scrollWidth, viewport: innerWidth };
        });
        assert.ok(shown.window.left >= 0 && shown.window.right <= shown.viewport, `${what}: the window within the width`);
        assert.ok(shown.page <= shown.viewport, `${what}: no sideways scroll (${shown.page} px)`);
        const scale = shown.canvas.width / 640;
        assert.ok(scale < 1, `${what}: scaled`);
        assert.ok(Math.abs(shown.canvas.height / 480 - scale) < 0.005 && Math.abs(shown.titlebar.width - shown.canvas.width) < 3,
                  `${what}: scaled as a whole`);
        // Whole CSS pixels, which both engines take as they are.
        const taps = clicks.map(([x, y]) => [Math.round(shown.canvas.x + x * scale), Math.round(shown.canvas.y + y * scale)]);
        for (const [x, y] of taps) {
          await (await page.touchscreen.touchStart(x, y)).end();
          await program.passes();
        }
        const under = taps.map(([x, y]) => [Math.floor((x - shown.canvas.x) / scale), Math.floor((y - shown.canvas.y) / scale)]);
        // A pinch on a point whose first finger slides 30 px before the
        // second lands turns the wheel two notches and moves no point.
        const [pinchX, pinchY] = taps[1];
        const first = await page.touchscreen.touchStart(pinchX, pinchY + 40);
        await first.move(pinchX + 30, pinchY + 40);
        const second = await page.touchscreen.touchStart(pinchX + 90, pinchY + 40);
        await first.move(pinchX + 30, pinchY - 8);
        await second.move(pinchX + 90, pinchY - 8);
        await first.end();
        await second.end();
        await program.passes();
        // A finger moved on the page beside the canvas scrolls the page.
        // Headless Firefox scrolls no page, however plain, for the remote
        // protocol's touches.
        if (engine === 'chromium') {
          const row = await page.$eval('#key-pointer-row', (element) => element.getBoundingClientRect().toJSON());
          const finger = await page.touchscreen.touchStart(row.right - 10, row.top + 12);
          for (let step = 1; step <= 10; ++step) await finger.move(row.right - 10, row.top + 12 - 20 * step);
          await finger.end();
          await page.waitForFunction(() => scrollY > 0);
        }
        await press(program, 'P');
        assert.deepEqual(await closeAndWait(program),
                         desktop([...under.map(([x, y]) => `click:${x},${y}`), 'wheel:1', 'wheel:1', 'key:P', 'close']).lines, what);
      });
    }
  });

test('a device pixel ratio that changes after start-up: the backing store follows, the program still sees 640 x 480', failsafe, () =>
  withProgram({}, async (program) => {
    const { page } = program;
    await clickEach(program, clicks.slice(0, 1));
    // The wheel before the change: Chromium's injected wheel is halved at ratio 2 (Firefox's is not).
    await page.mouse.move((await program.canvasBox()).x + 320, (await program.canvasBox()).y + 240);
    await page.mouse.wheel({ deltaY: -300 });
    await program.passes();
    await page.setViewport({ width: 1200, height: 700, deviceScaleFactor: 2 });
    await page.waitForFunction(() => document.getElementById('canvas').width !== 640, { timeout: 5000 }).catch(() => {});
    assert.deepEqual(await page.$eval('#canvas', (node) => [node.width, node.height]), [1280, 960], 'the backing store');
    await clickEach(program, clicks.slice(1));
    await press(program, 'P');
    const web = await canvasPixels(program);
    const frame = desktop([...clickSteps.slice(0, 1), 'move:320,240', 'wheel:3', ...clickSteps.slice(1), 'key:P', 'close']);
    // Each 2 × 2 block of device pixels as one pixel, its brightest channels.
    assert.deepEqual([web.width, web.height], [1280, 960], 'the canvas shown at ratio 2');
    const small = { width: 640, height: 480, rgba: new Array(640 * 480 * 4).fill(0) };
    for (let y = 0; y < 960; ++y)
      for (let x = 0; x < 1280; ++x)
        for (let c = 0; c < 4; ++c) {
          const at = ((y >> 1) * 640 + (x >> 1)) * 4 + c;
          small.rgba[at] = Math.max(small.rgba[at], web.rgba[(y * 1280 + x) * 4 + c]);
        }
    assert.deepEqual(await closeAndWait(program), frame.lines);
    assertLikeDesktop(small, frame.frame, 'the canvas at ratio 2, 2 × 2 device pixels a pixel');
  }));

test('a lost WebGL context is restored and drawn again; the program goes on as if nothing happened', failsafe, () =>
  withProgram({}, async (program) => {
    const { page } = program;
    await clickEach(program, clicks.slice(0, 2));
    await page.evaluate(() => new Promise((resolve) => {
      const canvas = document.getElementById('canvas');
      canvas.addEventListener('webglcontextlost', resolve, { once: true });
      window.ondrelLoseContext = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
      window.ondrelLoseContext.loseContext();
    }));
    await clickEach(program, clicks.slice(2));   // input while the context is lost
    const restored = await page.evaluate(() => new Promise((resolve) => {
      document.getElementById('canvas').addEventListener('webglcontextrestored', () => resolve(true), { once: true });
      setTimeout(() => resolve(false), 5000);
      try {
        window.ondrelLoseContext.restoreContext();
      } catch (error) {   // a loss whose default was not prevented cannot be restored
        resolve(false);
      }
    }));
    assert.ok(restored, 'the browser did not restore the context: the page let the loss be final');
    await program.passes();
    await press(program, 'P');
    assertLikeDesktop(await canvasPixels(program), desktop([...clickSteps, 'close']).frame, 'the canvas after the restore');
    assert.deepEqual(await closeAndWait(program), desktop([...clickSteps, 'key:P', 'close']).lines);
  }));

test('the ended state says so over the greyed window, keeps the panel and starts the program again', failsafe, () =>
  withProgram({}, async (program) => {
    const { page } = program;
    await clickEach(program, clicks.slice(0, 1));
    await press(program, 'P');
    const lines = await closeAndWait(program);
    const shown = await page.evaluate(() => {
      const notice = document.getElementById('ended').getBoundingClientRect();
      const canvas = document.getElementById('canvas').getBoundingClientRect();
      return {
        text: document.getElementById('ended').innerText.replace(/\s+/g, ' ').trim(),
        role: document.getElementById('ended').getAttribute('role'),
        overCanvas: notice.left >= canvas.left && notice.right <= canvas.right && notice.top >= canvas.top && notice.bottom <= canvas.bottom,
        focused: document.activeElement.id,
        panel: document.getElementById('console').textContent,
      };
    });
    assert.deepEqual([shown.text, shown.role, shown.overCanvas, shown.focused],
                     ['The program has ended. Start it again', 'status', true, 'restart'], JSON.stringify(shown));
    assert.equal(shown.panel, lines.map((line) => line + '\n').join(''), 'the panel keeps every line');

    const before = program.lines.length;
    await page.click('#restart');
    await program.waitForLine('GE: Engine Intialized', before);
    await page.waitForSelector('#window:not([hidden])');
    assert.equal(await page.evaluate(() => document.body.classList.contains('ended')), false, 'the page still shows the ended state');
    await closeAndWait(program);
  }));

// A copy of the page whose service worker is of another build, and whose
// page says which build it is.
function otherBuild() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrel-build-'));
  for (const name of fs.readdirSync(pageDir)) fs.copyFileSync(path.join(pageDir, name), path.join(dir, name));
  const worker = path.join(dir, 'service_worker.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/const build = '[^']*'/, "const build = 'next'"));
  const page = path.join(dir, 'index.html');
  fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('<title>', '<meta name="ondrel-build" content="next">\n<title>'));
  return dir;
}

// Reloads the page and waits until the program has started again.
async function reload(program) {
  const from = program.lines.length;
  await program.page.evaluate(() => setTimeout(() => location.reload(), 0));
  await program.waitForLine('GE: Engine Intialized', from);
  await program.page.waitForSelector('#window:not([hidden])');
}

const caches = (page) => page.evaluate(async () => (await window.caches.keys()).sort());
const isolated = (page) => page.evaluate(() => crossOriginIsolated);
// Which build the page started (loader.js), and how often the page says it
// runs on one thread.
async function startedBuild(program) {
  const requested = (name) => program.urls.includes(`${program.origin}/${name}`);
  return {
    threads: requested('ondrel-threads.wasm') && requested('ondrel-threads.worker.js'),
    oneThread: requested('ondrel.wasm'),
    notices: await program.page.$$eval('#one-thread:not([hidden])', (nodes) => nodes.length),
  };
}
const threadedBuild = { threads: true, oneThread: false, notices: 0 };

test('the service worker isolates the page, starts it offline, and gives way to a new build', failsafe, () =>
  withProgram({}, async (program) => {
    const { page, server } = program;
    await program.waitForLine('GE: Engine Intialized');
    assert.equal(await isolated(page), true, 'crossOriginIsolated on a host that sends no headers');
    assert.equal(program.urls.filter((url) => url === program.origin + '/').length, 2, 'one reload to come under the worker');
    assert.deepEqual(await startedBuild(program), threadedBuild);
    const [first] = await caches(page);
    assert.match(first, /^ondrel-[0-9a-f]{16}$/);

    server.offline = true;
    await reload(program);
    assert.equal(await isolated(page), true, 'offline');

    const dir = otherBuild();
    try {
      server.files = pageFiles('ondrel', dir);
      server.offline = false;
      await reload(program);   // from the old build; the browser fetches the new worker
      // The browser installs the new worker in the background; the page says so and waits for the user.
      await page.waitForSelector('#update-note', { timeout: 30000 });
      assert.equal(await page.$eval('#update-note', (note) => note.textContent),
                   'A new version of this page is ready. Reload into it');
      assert.equal(await page.$('meta[name="ondrel-build"]'), null, 'the page reloaded by itself');
      await clickEach(program, clicks.slice(0, 1));
      assert.equal(await page.$('meta[name="ondrel-build"]'), null, 'the page reloaded by itself');
      const from = program.lines.length;
      await page.click('#update-reload');
      await program.waitForLine('GE: Engine Intialized', from);
      await page.waitForSelector('#window:not([hidden])');
      assert.equal(await page.$eval('meta[name="ondrel-build"]', (node) => node.content).catch(() => 'the old page'), 'next');
      assert.deepEqual(await caches(page), ['ondrel-next'], 'the caches after a new build');
      assert.equal(await isolated(page), true, 'after the new build');
      assert.equal(await page.$('#update-note'), null, 'the new build offers itself again');
    } finally {
      fs.rmSync(dir, { recursive: true });
    }
  }));

test('the manifest names the app, its colours and icon group 103 at 192 and 512 pixels', failsafe, () =>
  withProgram({}, async (program) => {
    const shown = await program.page.evaluate(async () => {
      const link = document.querySelector('link[rel="manifest"]');
      const manifest = await (await fetch(link.href)).json();
      const icons = await Promise.all(manifest.icons.map(async (icon) => {
        const bitmap = await createImageBitmap(await (await fetch(new URL(icon.src, link.href))).blob());
        return `${icon.src} ${icon.sizes} ${icon.type}: ${bitmap.width}x${bitmap.height}`;
      }));
      return { name: manifest.name, display: manifest.display, start: manifest.start_url, colours: [manifest.theme_color, manifest.background_color], icons };
    });
    assert.deepEqual(shown, {
      name: 'Ondrel', display: 'standalone', start: './', colours: ['#3a5f8f', '#d8d8d8'],
      icons: ['icon-192.png 192x192 image/png: 192x192', 'icon-512.png 512x512 image/png: 512x512'],
    });
  }));

test('without a service worker the page runs unisolated on one thread; with the headers from the host it runs isolated at once', failsafe, async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrel-noworker-'));
  for (const name of fs.readdirSync(pageDir)) if (name !== 'service_worker.js') fs.copyFileSync(path.join(pageDir, name), path.join(dir, name));
  try {
    await withProgram({ dir }, async (program) => {
      await program.waitForLine('GE: Engine Intialized');
      assert.equal(await isolated(program.page), false);
      // One thread, said once in the page and never on the standard output.
      assert.deepEqual(await startedBuild(program), { threads: false, oneThread: true, notices: 1 });
      await clickEach(program, clicks.slice(0, 1));
      await press(program, 'P');
      assert.deepEqual(await closeAndWait(program), desktop([...clickSteps.slice(0, 1), 'key:P', 'close']).lines);
    });
  } finally {
    fs.rmSync(dir, { recursive: true });
  }
  const headers = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };
  await withProgram({ headers }, async (program) => {
    await program.waitForLine('GE: Engine Intialized');
    assert.equal(await isolated(program.page), true);
    assert.equal(program.urls.filter((url) => url === program.origin + '/').length, 1, 'no reload');
    assert.deepEqual(await startedBuild(program), threadedBuild);
  });
});

// axe-core's moderate, serious and critical violations, as "rule: targets" lines.
async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof axe !== 'undefined'))) {
    await page.evaluate(fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8'));
  }
  const results = await page.evaluate(() => axe.run(document));
  return results.violations.filter((v) => ['moderate', 'serious', 'critical'].includes(v.impact))
    .map((v) => `${v.id} (${v.impact}): ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
}

// Roles and states of the menu bar, the canvas and the panel, a line each:
// "name: attributes", the name being the element's id or its text.
const roles = (page) => page.evaluate(() => {
  const attributes = (node) => ['role', 'aria-checked', 'aria-disabled', 'aria-expanded', 'aria-haspopup', 'tabindex', 'aria-label']
    .filter((name) => node.hasAttribute(name)).map((name) => `${name}=${node.getAttribute(name)}`).join(' ');
  const name = (node) => node.id || (node.firstChild && node.firstChild.nodeType === Node.TEXT_NODE ? node.firstChild.textContent : '');
  return [...document.querySelectorAll('#menubar, #menubar [role], #canvas, #console')].map((node) => `${name(node)}: ${attributes(node)}`);
});

test('axe-core finds no moderate, serious or critical violation, the menu closed and open, the program ended; ' +
     'the roles are the menu\'s', failsafe, () =>
  withProgram({}, async (program) => {
    const { page } = program;
    await program.passes();
    assert.deepEqual(await axeViolations(page), [], 'the menu closed');
    await program.openMenu('Algorithm');
    assert.deepEqual(await axeViolations(page), [], 'the Algorithm menu open');
    const shown = await roles(page);
    const canvasLabel = await page.$eval('#canvas', (node) => node.getAttribute('aria-label'));
    assert.match(canvasLabel, /^Curve: /);
    assert.deepEqual(shown, [
      'menubar: role=menubar tabindex=0 aria-label=Menu bar',
      'menu-title-0: role=menuitem aria-expanded=false aria-haspopup=menu aria-label=File',
      'menu-title-1: role=menuitem aria-expanded=true aria-haspopup=menu aria-label=Algorithm',
      ': role=menu aria-label=Algorithm',
      'menu-item-1-0: role=menuitemradio aria-checked=true',
      'menu-item-1-1: role=menuitemradio aria-checked=false',
      'menu-item-1-2: role=menuitemradio aria-checked=false',
      'menu-title-2: role=menuitem aria-expanded=false aria-haspopup=menu aria-label=Shells Toggle',
      `canvas: role=application tabindex=0 aria-label=${canvasLabel}`,
      'console: role=log tabindex=0 aria-label=Standard output',
    ]);
    // Accessible names as a screen reader gets them: the title's own text, the checked item without its mark.
    for (const selector of ['aria/Algorithm[role="menuitem"]', 'aria/NLI[role="menuitemradio"]', 'aria/BB-Form[role="menuitemradio"]']) {
      assert.notEqual(await page.$(selector), null, `nothing named as ${selector}`);
    }
    await page.keyboard.press('Escape');
    await page.waitForSelector('#menubar .dropdown', { hidden: true });

    // BB-Form leaves Display Shells checked and grayed: a checkbox, disabled.
    await program.openMenu('Algorithm');
    await program.chooseItem('BB-Form');
    await program.passes();
    await program.openMenu('Shells Toggle');
    assert.deepEqual(await page.$eval('#menubar .open .dropdown .item', (node) =>
      [node.getAttribute('role'), node.getAttribute('aria-checked'), node.getAttribute('aria-disabled')]),
    ['menuitemcheckbox', 'true', 'true']);
    assert.deepEqual(await axeViolations(page), [], 'a grayed item shown');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#menubar .dropdown', { hidden: true });
    await program.passes();

    // Tab reaches the menu bar, one stop, then the canvas, which shows a focus ring, and leaves it again.
    await page.focus('#close');
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'menubar', 'Tab from the close box');
    await page.keyboard.press('Tab');
    assert.deepEqual(await page.evaluate(() => [document.activeElement.id, getComputedStyle(document.activeElement).outlineStyle]),
                     ['canvas', 'solid'], 'Tab from the menu bar');
    // On to the first control after the canvas.
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement.id),
                 await page.$eval('#canvas', (canvas) => [...document.querySelectorAll('button, a[href], [tabindex="0"]')]
                   .find((node) => canvas.compareDocumentPosition(node) & Node.DOCUMENT_POSITION_FOLLOWING && node.getClientRects().length).id),
                 'Tab from the canvas');
    assert.deepEqual(await page.$$eval('h1', (headings) => headings.length), 1, 'a level-one heading');

    await closeAndWait(program);
    assert.deepEqual(await axeViolations(page), [], 'the program ended');
  }));

// The focused element and what it says is active: [focused id, active descendant, its text].
const menuFocus = (page) => page.evaluate(() => {
  const active = document.activeElement;
  const id = active.getAttribute('aria-activedescendant');
  return [active.id, id, id && document.getElementById(id).getAttribute('aria-label') || id && document.getElementById(id).textContent];
});

test('the keyboard: the menu bar is one Tab stop whose active descendant follows the menu; links and buttons act on Enter and Space',
  failsafe, () => withProgram({}, async (program) => {
    const { page } = program;
    await program.passes();
    await page.focus('#menubar');
    assert.deepEqual(await menuFocus(page), ['menubar', 'menu-title-0', 'File']);
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(await menuFocus(page), ['menubar', 'menu-title-1', 'Algorithm']);
    await page.keyboard.press('End');
    await page.keyboard.press('Home');
    await page.keyboard.press('ArrowLeft');   // round to the last title
    const last = await menuFocus(page);
    await page.keyboard.press('ArrowRight');
    assert.deepEqual(await menuFocus(page), ['menubar', 'menu-title-0', 'File']);
    assert.notDeepEqual(last, await menuFocus(page));
    await page.keyboard.press('ArrowRight');
    // Enter opens the title as a click does; Down highlights the first item, which the bar names as active.
    await page.keyboard.press('Enter');
    await page.waitForSelector('#menubar .title.open .dropdown');
    await page.keyboard.press('ArrowDown');
    await page.waitForSelector('#menubar .dropdown .item.hot');
    assert.deepEqual(await menuFocus(page), ['menubar', 'menu-item-1-0', 'NLI']);
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => document.getElementById('menubar').getAttribute('aria-activedescendant') === 'menu-item-1-1');
    // Enter chooses BB-Form; the tracking ends and the focus stays on the bar, where it was.
    await page.keyboard.press('Enter');
    await page.waitForSelector('#menubar .dropdown', { hidden: true });
    await program.passes();
    assert.deepEqual(await menuFocus(page), ['menubar', 'menu-title-1', 'Algorithm']);
    await program.openMenu('Algorithm');
    assert.deepEqual((await program.dropDownItems()).map((item) => [item.text, item.checked]),
                     [['NLI', false], ['BB-Form', true], ['Midpoint Subdivision', false]], 'the check mark is no part of the names');
    await page.keyboard.press('Escape');
    await page.waitForSelector('#menubar .dropdown', { hidden: true });

    // F10 from the canvas tracks the menu with the focus on the bar; Escape gives it back to the canvas.
    await page.focus('#canvas');
    await page.keyboard.press('F10');
    await page.waitForFunction(() => document.activeElement.id === 'menubar');
    assert.deepEqual(await menuFocus(page), ['menubar', 'menu-title-0', 'File']);
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.activeElement.id === 'canvas');

    // Enter on a link and Space on a button act as a click.
    await page.evaluate(() => {
      window.ondrelClicked = [];
      const link = document.getElementById('compare-json');
      link.hidden = false;
      link.href = '#nowhere';
      for (const id of ['compare-json', 'save']) {
        document.getElementById(id).addEventListener('click', (event) => {
          window.ondrelClicked.push(id);
          event.preventDefault();
          event.stopImmediatePropagation();
        }, { capture: true });
      }
    });
    await page.focus('#compare-json');
    await page.keyboard.press('Enter');
    await page.focus('#save');
    await page.keyboard.press(' ');
    assert.deepEqual(await page.evaluate(() => window.ondrelClicked), ['compare-json', 'save']);
  }));

test('assistive technology: the ended window leaves the accessibility tree; forced colours show the highlight; 400 % zoom reflows',
  failsafe, () => withProgram({}, async (program) => {
    const { page } = program;
    await program.passes();
    // Forced colours: the highlighted item in the system's highlight, unlike the others.
    const forced = await page.emulateMediaFeatures([{ name: 'forced-colors', value: 'active' }]).then(() => true, () => false);
    if (forced) {
      await page.focus('#canvas');
      await page.keyboard.press('F10');
      await page.keyboard.press('ArrowDown');
      await page.waitForSelector('#menubar .dropdown .item.hot');
      const colours = await page.$$eval('#menubar .dropdown .item', (rows) => rows.map((row) => getComputedStyle(row).backgroundColor));
      const hot = await page.$eval('#menubar .dropdown .item.hot', (row) => getComputedStyle(row).backgroundColor);
      assert.equal(colours.filter((colour) => colour === hot).length, 1, `the highlight among ${colours.join(', ')}`);
      await page.keyboard.press('Escape');
      await page.keyboard.press('Escape');
      await page.emulateMediaFeatures([{ name: 'forced-colors', value: 'none' }]);
    }

    // 1280 px at 400 %: a viewport of 320 CSS pixels, where the panel and the page's text fit.
    await page.setViewport({ width: 320, height: 400 });
    const widths = await page.evaluate(() => ['console', 'side', 'compare-status', 'point-actions'].map((id) => {
      const box = document.getElementById(id).getBoundingClientRect();
      return `${id} ${box.left >= 0 && box.right <= innerWidth ? 'fits' : `${box.left}-${box.right}`}`;
    }));
    assert.deepEqual(widths, ['console fits', 'side fits', 'compare-status fits', 'point-actions fits']);
    await page.setViewport({ width: 1200, height: 700 });

    await closeAndWait(program);
    assert.deepEqual(await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      canvas.focus();
      return [document.getElementById('window').inert, document.activeElement === canvas,
              document.getElementById('menubar').closest('[inert]') !== null,
              document.getElementById('key-pointer-toggle').getClientRects().length];
    }), [true, false, true, 0], 'the ended window is inert, its keyboard pointer gone');
  }));
