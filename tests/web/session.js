// Helpers of the browser tests that drive the program: the desktop's answers
// for the same input (headless_reference.cpp), user actions, and the canvas
// compared with the desktop's frame.
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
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

// Every request went to the page's own server.
function assertOnlyOwnHost(program) {
  const foreign = program.urls.filter((url) => !url.startsWith(program.origin + '/') && !url.startsWith('data:'));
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

// The canvas as shown, in device pixels: {width, height, rgba}.
async function canvasPixels(program) {
  const png = await program.page.screenshot({ clip: await program.canvasBox(), type: 'png' });
  return program.page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return { width: image.width, height: image.height, rgba: Array.from(context.getImageData(0, 0, image.width, image.height).data) };
  }, png.toString('base64'));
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
