// The page in browsers that lack what the program needs: it is never blank.
// What is missing is said in one sentence on the page, never in the
// program's output panel; without shared memory the one-thread build runs.
const assert = require('node:assert/strict');
const { test, openProgram, engine } = require('./page.js');
const { clicks, clickSteps, desktop, clickEach, press, closeAndWait, failsafe, withProgram } = require('./session.js');

const isolation = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' };

// What the page shows a reader: the note's text, whether the window shows, the output panel, the buttons.
const shownState = (page) => page.evaluate(() => {
  const shown = (node) => node !== null && node.getClientRects().length > 0 && getComputedStyle(node).visibility !== 'hidden';
  return {
    notes: [...document.querySelectorAll('.page-note')].filter(shown).map((node) => node.textContent),
    window: shown(document.getElementById('window')),
    output: document.getElementById('console').textContent,
    buttons: [...document.querySelectorAll('button')].filter(shown).map((node) => node.textContent),
  };
});

// Chromium has no switch that takes WebAssembly away: the page is given none
// before its scripts run.
const lacking = [
  { what: 'no WebGL', chromium: ['--disable-3d-apis'], firefox: { 'webgl.disabled': true },
    note: 'This browser gives the page no WebGL, which the program draws with: turn WebGL or hardware ' +
          'acceleration on, or open the page in another browser.' },
  { what: 'no WebAssembly', chromium: [], firefox: { 'javascript.options.wasm': false },
    beforeLoad: () => { delete self.WebAssembly; },
    note: 'This browser runs no WebAssembly, which the program is made of: turn WebAssembly on, ' +
          'or open the page in a browser that has it.' },
];

test('a browser without WebGL or WebAssembly gets one sentence on the page saying what is missing', failsafe, async () => {
  for (const { what, chromium, firefox, beforeLoad, note } of lacking) {
    const program = await openProgram({ lacking: { chromium, firefox }, beforeLoad: engine === 'chromium' ? beforeLoad : undefined,
                                        shown: false });
    try {
      await program.page.waitForSelector('#page-note:not([hidden])');
      assert.deepEqual(await shownState(program.page), { notes: [note], window: false, output: '', buttons: [] }, what);
      assert.deepEqual(program.errors, [], what);
    } finally {
      await program.close();
    }
  }
});

test('without JavaScript the page says so in one sentence', failsafe, async () => {
  const program = await openProgram({ javaScript: false, shown: false });
  try {
    assert.deepEqual((await shownState(program.page)).notes, [
      'This page runs the program with JavaScript, which this browser has turned off for it: ' +
      'turn JavaScript on and reload the page.',
    ]);
  } finally {
    await program.close();
  }
});

// Firefox turns shared memory off with a preference; Chromium has no switch
// for it on an isolated page, so the page is given none before its scripts run.
test('an isolated page without shared memory runs the one-thread build and says so', failsafe, () =>
  withProgram({
    headers: isolation, lacking: { chromium: [], firefox: { 'javascript.options.shared_memory': false } },
    beforeLoad: engine === 'chromium' ? () => { delete self.SharedArrayBuffer; delete self.Atomics; } : undefined,
  }, async (program) => {
    await program.waitForLine('GE: Engine Intialized');
    assert.equal(await program.page.evaluate(() => crossOriginIsolated), true);
    assert.deepEqual(await program.page.$$eval('#one-thread:not([hidden])', (nodes) => nodes.map((node) => node.textContent)),
                     ['This browser gives the page no shared memory, so the program runs on one thread: ' +
                      'large curves are computed more slowly.']);
    assert.ok(program.urls.includes(program.origin + '/ondrel.wasm'));
    assert.ok(!program.urls.some((url) => url.includes('ondrel-threads')));
    await clickEach(program, clicks);
    await press(program, 'P');
    assert.deepEqual(await closeAndWait(program), desktop([...clickSteps, 'key:P', 'close']).lines);
  }));

// What the page's scripts warned of, and what a policy refused, recorded from before the page's first script.
const recordWarnings = () => {
  window.pageWarnings = [];
  window.refused = [];
  for (const kind of ['warn', 'error']) {
    const write = console[kind].bind(console);
    console[kind] = (...parts) => {
      window.pageWarnings.push(`${kind}: ${parts.join(' ')}`);
      write(...parts);
    };
  }
  document.addEventListener('securitypolicyviolation', (event) =>
    window.refused.push(`${event.violatedDirective} ${event.blockedURI}`));
};

// The page's own policy refuses nothing of it; a host's that allows only
// scripts and WebAssembly of its own refuses the icon and Compare's error
// map, pictures the page draws itself (data: and blob:), and nothing else.
const policies = [
  { host: 'none', headers: isolation, refused: [] },
  { host: "script-src 'self' 'wasm-unsafe-eval'",
    headers: { ...isolation, 'Content-Security-Policy': "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'" },
    refused: ['img-src blob', 'img-src data'] },
];

test('under its own policy or a host\'s strict one the page runs, threaded, with no inline script or style and no warning',
  failsafe, async () => {
    for (const { host, headers, refused } of policies) {
      // Firefox also reports what a policy refused as errors of the page, and on its console.
      const policyRefusal = /^Content-Security-Policy: .*\(img-src\)/;
      await withProgram({ headers, beforeLoad: recordWarnings, expectedErrors: refused.length ? policyRefusal : undefined },
                        async (program) => {
        const { page } = program;
        await program.waitForLine('GE: Engine Intialized');
        assert.ok(program.urls.includes(program.origin + '/ondrel-threads.wasm'), `the threaded build, host policy ${host}`);
        assert.deepEqual(await page.evaluate(() => [document.querySelectorAll('script:not([src]), style').length,
                                                    document.querySelector('meta[http-equiv="Content-Security-Policy"]') !== null]),
                         [0, true]);
        await clickEach(program, clicks);
        for (const key of ['Q', 'Q', 'P', 'D']) await press(program, key);
        await page.$eval('#compare-detail', (input) => { input.value = '1-3'; });
        await page.$eval('#compare-runs', (input) => { input.value = '1'; });
        await page.click('#compare');
        await page.waitForFunction(() => /^Compared /.test(document.getElementById('compare-status').textContent));
        await closeAndWait(program);
        const warnings = (await page.evaluate(() => window.pageWarnings))
          .filter((line) => !(refused.length && policyRefusal.test(line.replace(/^error: /, ''))));
        assert.deepEqual(warnings, [], `host policy ${host}`);
        assert.deepEqual(await page.evaluate(() => [...new Set(window.refused)].sort()), refused, `host policy ${host}`);
      });
    }
  });
