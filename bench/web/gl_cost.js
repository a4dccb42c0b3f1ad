// What the browser's own drawing costs a frame, and how it scales: a
// 640 x 480 WebGL canvas redrawn at each animation frame with a scene the
// size of the worst-case drag (19 shells, the control polygon, a curve of 37
// points and 20 markers: 41 line primitives), uploaded and drawn in several
// ways and with several context attributes, by headless Chromium held to two
// processors (taskset -c 0,1) as in the drag benchmark, composited by
// SwiftShader (as the tests start it) and then with the graphics it chooses on
// its own here (software compositing); then what the smallest change of a page
// costs SwiftShader's compositing in windows of three sizes. For each: frames
// per second and the processor time each kind of Chromium process spent a
// frame (from /proc), the page's own JavaScript apart. Run by scripts/bench-web.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');
const { processTimes, perFrame } = require('./process_times.js');

const measureMilliseconds = 3000;

// The scene's primitives: [mode (3 strip, 2 loop), vertices], as the program draws them.
function scene() {
  const primitives = [];
  for (let k = 19; k >= 1; --k) primitives.push([3, k]);
  primitives.push([3, 20], [3, 37]);
  for (let i = 0; i < 20; ++i) primitives.push([2, 4]);
  return primitives;
}

// Runs in the page: draws the scene at each animation frame the way `how` says.
function drawLoop(how, attributes, primitives) {
  const canvas = document.createElement('canvas');
  canvas.width = 640;
  canvas.height = 480;
  document.body.appendChild(canvas);
  if (how === 'no-webgl' || how === 'small-element') {
    // the canvas left alone; 'small-element' changes the colour of a 20 px
    // square at each frame, what any animated page costs the compositor
    const square = document.createElement('div');
    square.style.cssText = 'position: fixed; left: 0; top: 0; width: 20px; height: 20px';
    document.body.appendChild(square);
    window.frames = 0;
    window.scriptMilliseconds = 0;
    const idle = () => {
      if (how === 'small-element') square.style.background = window.frames % 2 ? '#f00' : '#00f';
      ++window.frames;
      requestAnimationFrame(idle);
    };
    return requestAnimationFrame(idle);
  }
  const gl = canvas.getContext('webgl', attributes);
  const compile = (type, text) => {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, text);
    gl.compileShader(shader);
    return shader;
  };
  const program = gl.createProgram();
  gl.attachShader(program, compile(gl.VERTEX_SHADER, 'attribute vec2 p; attribute vec3 c; varying vec3 s; void main() { gl_Position = vec4(p, 0.0, 1.0); s = c; }'));
  gl.attachShader(program, compile(gl.FRAGMENT_SHADER, 'precision mediump float; varying vec3 s; void main() { gl_FragColor = vec4(s, 1.0); }'));
  gl.bindAttribLocation(program, 0, 'p');
  gl.bindAttribLocation(program, 1, 'c');
  gl.linkProgram(program);
  gl.useProgram(program);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.enableVertexAttribArray(0);
  gl.enableVertexAttribArray(1);
  gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, 0);
  gl.vertexAttribPointer(1, 3, gl.FLOAT, false, 20, 8);
  const total = primitives.reduce((sum, [, n]) => sum + n, 0);
  const all = new Float32Array(total * 5 * 2);
  window.frames = 0;
  window.scriptMilliseconds = 0;
  const frame = (time) => {
    const start = performance.now();
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    let at = 0;
    const vertex = (i, n, v) => {
      const angle = (v / n) * 6.283 + time / 500 + i;
      all.set([Math.cos(angle) * 0.9, Math.sin(angle) * 0.9, 1, 1, 0], at * 5);
      ++at;
    };
    if (how === 'clear') {
      // the clear alone
    } else if (how === 'lines') {
      // every segment of every primitive as one list of lines, one upload and one draw
      primitives.forEach(([mode, n], i) => {
        const segments = mode === 2 ? n : n - 1;
        for (let s = 0; s < segments; ++s) {
          vertex(i, n, s);
          vertex(i, n, (s + 1) % n);
        }
      });
      gl.bufferData(gl.ARRAY_BUFFER, all.subarray(0, at * 5), gl.STREAM_DRAW);
      gl.drawArrays(gl.LINES, 0, at);
    } else {
      const firsts = [];
      primitives.forEach(([, n], i) => {
        firsts.push(at);
        for (let v = 0; v < n; ++v) vertex(i, n, v);
        if (how === 'each') {
          gl.bufferData(gl.ARRAY_BUFFER, all.subarray(firsts[i] * 5, at * 5), gl.STREAM_DRAW);
          gl.drawArrays(primitives[i][0], 0, n);
        }
      });
      if (how === 'one-upload') {
        gl.bufferData(gl.ARRAY_BUFFER, all.subarray(0, at * 5), gl.STREAM_DRAW);
        primitives.forEach(([mode, n], i) => gl.drawArrays(mode, firsts[i], n));
      }
    }
    window.scriptMilliseconds += performance.now() - start;
    ++window.frames;
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}

async function run(browser, rootPid, how, attributes, viewport = { width: 1200, height: 700 }) {
  const page = await browser.newPage();
  try {
    await page.setViewport(viewport);
    await page.evaluate(drawLoop, how, attributes, scene());
    await new Promise((resolve) => setTimeout(resolve, 500));
    const before = { times: processTimes(rootPid), ...(await page.evaluate(() => ({ frames, scriptMilliseconds }))) };
    await new Promise((resolve) => setTimeout(resolve, measureMilliseconds));
    const after = { times: processTimes(rootPid), ...(await page.evaluate(() => ({ frames, scriptMilliseconds }))) };
    const frames = after.frames - before.frames;
    const script = (after.scriptMilliseconds - before.scriptMilliseconds) / frames;
    console.log(`${how.padEnd(10)} ${JSON.stringify(attributes).padEnd(34)} ${((frames * 1000) / measureMilliseconds).toFixed(1)} frames/s; ` +
                `ms a frame: ${perFrame(before.times, after.times, frames)} (of it the page's drawing calls ${script.toFixed(2)})`);
  } finally {
    await page.close();
  }
}

(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrel-gl-cost-'));
  const chromium = (process.env.PATH || '').split(':').map((d) => path.join(d, 'chromium')).find((p) => fs.existsSync(p));
  const pinned = path.join(dir, 'pinned-chromium');
  fs.writeFileSync(pinned, `#!/bin/sh\nexec taskset -c 0,1 ${chromium} "$@"\n`, { mode: 0o755 });
  const args = ['--headless', '--enable-unsafe-swiftshader', '--no-first-run', '--disable-background-networking'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const swiftShader = '--use-angle=swiftshader';
  const launch = (name, extra) => puppeteer.launch({
    executablePath: pinned, headless: true, args: [...args, `--user-data-dir=${path.join(dir, name)}`, ...extra],
  });
  const opaque = { alpha: false, depth: false, antialias: false };
  // SwiftShader composites the page (the tests' browser), then Chromium picks
  // its graphics itself and composites in software, as on any machine with no
  // usable GPU; WebGL is SwiftShader's in both.
  for (const defaultGraphics of [false, true]) {
    const browser = await launch(defaultGraphics ? 'default' : 'swiftshader', defaultGraphics ? [] : [swiftShader]);
    try {
      const rootPid = browser.process().pid;
      console.log(`41 line primitives a frame, Chromium on cores 0,1, composited by ${defaultGraphics ? 'software' : 'SwiftShader'}; ` +
                  'processor time by process kind');
      for (const how of ['no-webgl', 'small-element', 'clear', 'each', 'one-upload', 'lines']) await run(browser, rootPid, how, opaque);
      if (defaultGraphics) continue;
      for (const extra of [{ desynchronized: true }, { preserveDrawingBuffer: true }, { antialias: true }, { alpha: true }]) {
        await run(browser, rootPid, 'each', { ...opaque, ...extra });
      }
    } finally {
      await browser.close();
    }
  }
  // SwiftShader's compositing redraws the whole window at each change.
  for (const [width, height] of [[640, 520], [1200, 700], [2400, 1400]]) {
    const browser = await launch(`window-${width}`, [swiftShader, `--window-size=${width},${height}`]);
    try {
      process.stdout.write(`window ${width} x ${height}, composited by SwiftShader: `);
      await run(browser, browser.process().pid, 'small-element', opaque, { width, height });
    } finally {
      await browser.close();
    }
  }
  fs.rmSync(dir, { recursive: true, force: true });
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
