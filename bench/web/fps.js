// Frames per second of the page in headless Chromium: idle, and while a
// right-drag moves one of 20 control points at detail 9 under NLI; then the
// NLI Recompute benchmark in the same browser's engine. Run by scripts/bench-web.
const fs = require('node:fs');
const path = require('node:path');
const { openProgram } = require('../../tests/web/page.js');

// Frames the program presents per second for `milliseconds` while `during`
// runs, and the median time between two of them.
async function measure(program, milliseconds, during) {
  await program.page.evaluate(() => {
    const page = Module.ondrelPage;
    window.benchStamps = [];
    if (page.benchWrapped) return;
    page.benchWrapped = true;
    const presented = page.framePresented;
    page.framePresented = () => {
      window.benchStamps.push(performance.now());
      presented();
    };
  });
  const end = Date.now() + milliseconds;
  while (Date.now() < end) await (during ? during() : new Promise((resolve) => setTimeout(resolve, 50)));
  const stamps = await program.page.evaluate(() => window.benchStamps);
  const gaps = stamps.slice(1).map((time, i) => time - stamps[i]).sort((x, y) => x - y);
  return { fps: ((stamps.length - 1) * 1000) / (stamps[stamps.length - 1] - stamps[0]), medianGap: gaps[gaps.length >> 1] };
}

// The NLI Recompute benchmark (nli_recompute_bench.js) run by this browser's engine.
async function recomputeInBrowser(browserPage, script) {
  const wasm = fs.readFileSync(script.replace(/\.js$/, '.wasm')).toString('base64');
  const printed = new Promise((resolve) => browserPage.on('console', (message) => {
    if (message.text().startsWith('NLI')) resolve(message.text());
  }));
  await browserPage.evaluate((bytes) => {
    window.Module = { wasmBinary: Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0)) };
  }, wasm);
  await browserPage.addScriptTag({ content: fs.readFileSync(script, 'utf8') });
  return printed;
}

(async () => {
  const program = await openProgram();
  try {
    const box = await program.canvasBox();
    const mouse = program.page.mouse;
    await program.passes();
    const idle = await measure(program, 3000);
    for (let i = 0; i < 20; ++i) {
      await mouse.click(box.x + 40 + 28 * i, box.y + 240 + 180 * Math.sin(i * 0.9));
      await program.passes();
    }
    await mouse.move(box.x + 320, box.y + 100);
    await mouse.down({ button: 'right' });
    let step = 0;
    const drag = await measure(program, 3000, () => mouse.move(box.x + 320 + 60 * Math.sin(++step / 10), box.y + 100 + 40 * Math.cos(step / 10)));
    await mouse.up({ button: 'right' });
    const format = (label, { fps, medianGap }) =>
      console.log(`${label}: ${fps.toFixed(1)} frames/s, ${medianGap.toFixed(1)} ms between frames (median)`);
    format('idle, no points', idle);
    format('right-drag, 20 points, detail 9, NLI with shells', drag);
    const blank = await program.page.browser().newPage();
    for (const build of ['simd', 'scalar']) {
      const script = path.resolve(__dirname, `../../build/bench-web-${build}/bench/web/nli_recompute_bench.js`);
      console.log(`in Chromium, WebAssembly ${build === 'simd' ? 'with' : 'without'} SIMD: ${await recomputeInBrowser(blank, script)}`);
      await blank.goto('about:blank');
    }
  } finally {
    await program.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
