// Helpers of the browser tests that drive the program: the desktop's answers
// for the same input (headless_reference.cpp), user actions, and the canvas
// compared with the desktop's frame.
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { openProgram } = require('./page.js');

const reference = process.env.ONDREL_HEADLESS_REFERENCE;

// Control points in client pixels, clear of the drop-downs at the top left.
const clicks = [[230, 400], [330, 90], [480, 140], [600, 420]];
const clickSteps = clicks.map(([x, y]) => `click:${x},${y}`);

// What the desktop prints for a script of passes, and the frame it presented last.
function desktop(steps) {
  const frameFile = path.join(fs.mkdtempSync('/tmp/ondrel-reference-'), 'frame.ppm');
  const output = execFileSync(reference, [frameFile, ...steps], { encoding: 'utf8' });
  const lines = output.replace(/\n$/, '').split('\n');
  if (!fs.existsSync(frameFile)) return { lines };
  const ppm = fs.readFileSync(frameFile);
  const [, width, height] = ppm.toString('latin1', 0, 20).match(/^P6\n(\d+) (\d+)\n255\n/);
  const headerLength = ppm.indexOf('\n255\n') + 5;
  fs.rmSync(path.dirname(frameFile), { recursive: true });
  return { lines, frame: { width: +width, height: +height, rgb: ppm.subarray(headerLength) } };
}

// Every request went to the page's own server (or read what the page made itself).
function assertOnlyOwnHost(program) {
  const own = [program.origin + '/', 'blob:' + program.origin + '/', 'data:'];
  const foreign = program.urls.filter((url) => !own.some((start) => url.startsWith(start)));
  assert.deepEqual(foreign, []);
}

// Whole pixels: Firefox rounds input coordinates.
async function clickEach(program, points) {
  const box = await program.canvasBox();
  for (const [x, y] of points) {
    await program.page.mouse.click(box.x + x, box.y + y);
    await program.passes();
  }
}

async function press(program, key) {
  await program.page.keyboard.press(key);
  await program.passes();
}

async function closeAndWait(program) {
  await program.page.click('#close');
  await program.ended();
  return program.lines.slice();
}

// The timeout only keeps a broken page from holding CI; nothing waits on time.
const failsafe = { timeout: Number(process.env.ONDREL_WEB_TEST_TIMEOUT || 180000) };

async function withProgram(options, body) {
  const program = await openProgram(options);
  try {
    await body(program);
    assertOnlyOwnHost(program);
    assert.deepEqual(program.errors, []);
  } finally {
    await program.close();
  }
}

// Lit pixels: any channel above the clear colour's black by a margin.
const litAt = (pixels, channels, index) => pixels[index * channels] > 40 || pixels[index * channels + 1] > 40 || pixels[index * channels + 2] > 40;

// Lit pixels of one frame without a lit pixel of the other within one pixel.
function unmatched(a, b, width, height) {
  let count = 0;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      if (!a(y * width + x)) continue;
      let found = false;
      for (let dy = -1; dy <= 1 && !found; ++dy)
        for (let dx = -1; dx <= 1 && !found; ++dx) {
          const nx = x + dx, ny = y + dy;
          found = nx >= 0 && ny >= 0 && nx < width && ny < height && b(ny * width + nx);
        }
      if (!found) ++count;
    }
  }
  return count;
}

// A PNG of 8-bit RGB or RGBA, not interlaced (what the browsers' screenshots
// are), as {width, height, rgba}.
function decodePng(png) {
  const width = png.readUInt32BE(16), height = png.readUInt32BE(20);
  const [depth, colourType, , , interlace] = png.subarray(24, 29);
  const channels = { 2: 3, 6: 4 }[colourType];
  assert.ok(depth === 8 && channels && interlace === 0, `a PNG of depth ${depth}, colour type ${colourType}`);
  const parts = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString('latin1', at + 4, at + 8) === 'IDAT') parts.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(parts));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; ++x) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const paeth = () => {
        const p = left + up - upLeft, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        return pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      };
      const predicted = [0, left, up, (left + up) >> 1, filter === 4 ? paeth() : 0][filter];
      rows[y * stride + x] = (value + predicted) & 255;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    for (let c = 0; c < 3; ++c) rgba[i * 4 + c] = rows[i * channels + c];
    rgba[i * 4 + 3] = channels === 4 ? rows[i * channels + 3] : 255;
  }
  return { width, height, rgba };
}

// The canvas as shown, in device pixels: {width, height, rgba}.
async function canvasPixels(program) {
  return decodePng(Buffer.from(await program.page.screenshot({ clip: await program.canvasBox(), type: 'png' })));
}

// The canvas against the desktop's frame: every lit pixel must have a lit
// neighbour in the other frame, but for 1 % of them (rasterisers differ by a
// pixel along some lines). `what` names the picture in a failure.
function assertLikeDesktop(web, frame, what) {
  assert.deepEqual([web.width, web.height], [frame.width, frame.height], `${what}: size`);
  const webLit = (i) => litAt(web.rgba, 4, i);
  const desktopLit = (i) => litAt(frame.rgb, 3, i);
  let lit = 0;
  for (let i = 0; i < frame.width * frame.height; ++i) if (desktopLit(i)) ++lit;
  assert.ok(lit > 1000, `the desktop frame shows the curve (${lit} lit pixels)`);
  const tolerance = Math.ceil(lit / 100);
  const webOnly = unmatched(webLit, desktopLit, frame.width, frame.height);
  const desktopOnly = unmatched(desktopLit, webLit, frame.width, frame.height);
  assert.ok(webOnly <= tolerance, `${what}: ${webOnly} of ${lit} pixels lit on the web only`);
  assert.ok(desktopOnly <= tolerance, `${what}: ${desktopOnly} of ${lit} pixels lit on the desktop only`);
}

module.exports = {
  clicks, clickSteps, desktop, clickEach, press, closeAndWait, failsafe, withProgram, canvasPixels, assertLikeDesktop,
};
