// The page's frames in headless Chromium, read from the 'ondrel-frame' marks
// the page places for each presented frame: while a right-drag moves one of
// 20 control points at detail 9 under NLI with shells, the page served
// cross-origin isolated (the threaded build) and without isolation (one
// thread), the browser on all processors and held to two (taskset -c 0,1).
// On two, the browser both as the tests start it (SwiftShader draws WebGL and
// composites the page) and as it starts on its own on a machine with no usable
// GPU, as this one (WebGL on SwiftShader, the page composited in software), the
// latter in three rounds. SwiftShader's compositing redraws the whole window at
// each frame, at a cost that grows with the window (bench/web/gl_cost.js); no
// desktop Chromium composites that way unless told to.
// For each: frames per second, the median and 99th percentile of the gaps
// between frames, the share of gaps over 25 ms, the start-up (navigation to
// the first frame), the processor time each kind of Chromium process spent a
// frame and the cores the drag took, whether the memory grew during it, how
// fast processor 0 ran just before (the processors change speed by the
// minute), and then the cores the page takes at rest, the curve left on it and
// nothing moving, with the frames it marked meanwhile. Then the NLI
// Recompute benchmark in the same browser's engine. Run by scripts/bench-web.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { openProgram } = require('../../tests/web/page.js');
const { processTimes, perFrame } = require('./process_times.js');

const dragMilliseconds = Number(process.env.ONDREL_BENCH_DRAG_MS || 5000);
const restMilliseconds = Number(process.env.ONDREL_BENCH_REST_MS || 10000);

// Runs in the page before its scripts: every mark, from the first frame on.
function observeFrames() {
  window.benchFrames = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) if (entry.name === 'ondrel-frame') window.benchFrames.push(entry.startTime);
  }).observe({ type: 'mark' });
}

const memoryBytes = (program) => program.page.evaluate(() => wasmMemory.buffer.byteLength);

// Gaps between the frames presented while `during` runs for `milliseconds`.
async function frameGaps(program, milliseconds, during) {
  const from = await program.page.evaluate(() => window.benchFrames.length);
  const end = Date.now() + milliseconds;
  while (Date.now() < end) await during();
  const stamps = await program.page.evaluate((first) => window.benchFrames.slice(first), from);
  return stamps.slice(1).map((time, i) => time - stamps[i]);
}

function summary(gaps) {
  const sorted = gaps.slice().sort((x, y) => x - y);
  const total = gaps.reduce((sum, gap) => sum + gap, 0);
  const at = (share) => sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
  return {
    fps: (gaps.length * 1000) / total,
    median: at(0.5),
    p99: at(0.99),
    over25: (100 * gaps.filter((gap) => gap > 25).length) / gaps.length,
  };
}

// How the page is served: isolated by the host's headers, or by a host that
// sends none and no service worker either.
const servings = {
  isolated: { headers: { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' } },
  'not isolated': { without: ['/service_worker.js'] },
};

// Milliseconds a fixed loop of double arithmetic (eight independent chains,
// bound by the processor's throughput) takes on processor 0, the fastest of
// five: the same figure in two runs means the same speed.
function processorSpeed() {
  const loop = 'let best = 1e9; for (let r = 0; r < 5; ++r) { const t = process.hrtime.bigint();' +
               ' const x = [0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8]; let [a, b, c, d, e, f, g, h] = x;' +
               ' for (let i = 0; i < 1e7; ++i) { a = a * 0.999999 + 0.25; b = b * 0.999999 + 0.25;' +
               ' c = c * 0.999999 + 0.25; d = d * 0.999999 + 0.25; e = e * 0.999999 + 0.25;' +
               ' f = f * 0.999999 + 0.25; g = g * 0.999999 + 0.25; h = h * 0.999999 + 0.25; }' +
               ' if (a + b + c + d + e + f + g + h < 0) throw 0;' +
               ' best = Math.min(best, Number(process.hrtime.bigint() - t) / 1e6); } console.log(best.toFixed(1));';
  return execFileSync('taskset', ['-c', '0', process.execPath, '-e', loop], { encoding: 'utf8' }).trim();
}

async function dragRun(served, cpus, defaultGraphics) {
  const program = await openProgram({ ...servings[served], cpus, defaultGraphics, beforeLoad: observeFrames });
  try {
    const box = await program.canvasBox();
    const mouse = program.page.mouse;
    await program.passes();
    const startup = await program.page.evaluate(() => window.benchFrames[0]);
    const threads = await program.page.evaluate(() => self.crossOriginIsolated);
    for (let i = 0; i < 20; ++i) {
      await mouse.click(box.x + 40 + 28 * i, box.y + Math.round(240 + 180 * Math.sin(i * 0.9)));
      await program.passes();
    }
    await mouse.move(box.x + 320, box.y + 100);
    await mouse.down({ button: 'right' });
    const before = await memoryBytes(program);
    const browserPid = program.page.browser().process().pid;
    const timesBefore = processTimes(browserPid);
    const dragStart = Date.now();
    let step = 0;
    const gaps = await frameGaps(program, dragMilliseconds, () =>
      mouse.move(box.x + 320 + 60 * Math.sin(++step / 10), box.y + 100 + 40 * Math.cos(step / 10)));
    const timesAfter = processTimes(browserPid);
    const cpu = perFrame(timesBefore, timesAfter, gaps.length);
    const dragCores = cores(timesBefore, timesAfter, Date.now() - dragStart);
    const after = await memoryBytes(program);
    await mouse.up({ button: 'right' });
    const rest = await atRest(program, browserPid);
    const growth = threads ? await growthCost(program.page) : null;
    return { ...summary(gaps), frames: gaps.length + 1, startup, threads, before, after, growth, cpu, dragCores, rest };
  } finally {
    await program.close();
  }
}

// Processor time of all the browser's processes between two readings, in
// cores: milliseconds of it per millisecond of the wall clock.
const cores = (before, after, milliseconds) =>
  Object.keys(after).reduce((sum, type) => sum + after[type] - (before[type] || 0), 0) / milliseconds;

// The page left alone (the drag's curve on it, the pointer still) for
// restMilliseconds, after a second to settle: the cores the browser spent and
// the frames the page marked meanwhile (every pass of the program marks one,
// whether the page drew it or kept the canvas as it was).
async function atRest(program, browserPid) {
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const from = await program.page.evaluate(() => window.benchFrames.length);
  const before = processTimes(browserPid);
  const start = Date.now();
  await new Promise((resolve) => setTimeout(resolve, restMilliseconds));
  const after = processTimes(browserPid);
  const elapsed = Date.now() - start;
  const frames = await program.page.evaluate((first) => window.benchFrames.length - first, from);
  return { cores: cores(before, after, elapsed), frames, seconds: elapsed / 1000 };
}

// Milliseconds to grow a WebAssembly memory of 32 MiB by 16 MiB, shared (as
// the threaded build's) and not, in an isolated page: the median of 9.
function growthCost(page) {
  return page.evaluate(() => {
    const time = (shared) => {
      const runs = [];
      for (let i = 0; i < 9; ++i) {
        const memory = new WebAssembly.Memory({ initial: 512, maximum: 16384, shared });
        new Uint8Array(memory.buffer).fill(1);
        const start = performance.now();
        memory.grow(256);
        new Uint8Array(memory.buffer)[memory.buffer.byteLength - 1] = 1;
        runs.push(performance.now() - start);
      }
      return runs.sort((x, y) => x - y)[4];
    };
    return { shared: time(true), unshared: time(false) };
  });
}

// The NLI Recompute benchmark (nli_recompute_bench.js) run by this browser's engine.
async function recomputeInBrowser(browserPage, script) {
  const wasm = fs.readFileSync(script.replace(/\.js$/, '.wasm')).toString('base64');
  const printed = [];
  const done = new Promise((resolve) => browserPage.on('console', (message) => {
    printed.push(message.text());
    if (message.text().startsWith('display points')) resolve(printed.join('\n  '));
  }));
  await browserPage.evaluate((bytes) => {
    window.Module = { wasmBinary: Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0)) };
  }, wasm);
  await browserPage.addScriptTag({ content: fs.readFileSync(script, 'utf8') });
  return done;
}

(async () => {
  const pageDir = process.env.ONDREL_WEB_DIR;
  for (const name of ['ondrel.wasm', 'ondrel-threads.wasm']) {
    console.log(`${name}: ${fs.statSync(path.join(pageDir, name)).size} bytes`);
  }
  const runs = [[undefined, false], ['0,1', false], ['0,1', true], ['0,1', true], ['0,1', true]];
  for (const [cpus, defaultGraphics] of runs) {
    for (const served of Object.keys(servings)) {
      const speed = processorSpeed();
      const r = await dragRun(served, cpus, defaultGraphics);
      const where = (cpus ? 'Chromium on cores ' + cpus : 'all cores') +
                    (defaultGraphics ? ', its own graphics (composited in software)' : '');
      console.log(`drag, served ${served} (${r.threads ? 'threads' : 'one thread'}), ${where}: ` +
                  `${r.fps.toFixed(1)} frames/s, gaps median ${r.median.toFixed(1)} ms, p99 ${r.p99.toFixed(1)} ms, ` +
                  `${r.over25.toFixed(1)} % over 25 ms (${r.frames} frames); first frame ${r.startup.toFixed(0)} ms ` +
                  `after navigation; memory ${r.before} bytes, ${r.after === r.before ? 'not grown' : 'grew to ' + r.after} during the drag`);
      console.log(`  processor time a frame (ms): ${r.cpu}; the drag took ${r.dragCores.toFixed(3)} cores; ` +
                  `processor 0's speed loop before: ${speed} ms`);
      console.log(`  at rest after it: ${r.rest.cores.toFixed(3)} cores over ${r.rest.seconds.toFixed(1)} s, ` +
                  `${r.rest.frames} frames marked`);
      if (r.growth) {
        console.log(`  growing 32 MiB of memory by 16 MiB here: shared ${r.growth.shared.toFixed(2)} ms, not shared ${r.growth.unshared.toFixed(2)} ms`);
      }
    }
  }
  const program = await openProgram();
  try {
    const blank = await program.page.browser().newPage();
    for (const build of ['simd', 'scalar']) {
      const script = path.resolve(__dirname, `../../build/bench-web-${build}/bench/web/nli_recompute_bench.js`);
      console.log(`in Chromium, WebAssembly ${build === 'simd' ? 'with' : 'without'} SIMD:\n  ${await recomputeInBrowser(blank, script)}`);
      await blank.goto('about:blank');
    }
  } finally {
    await program.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
