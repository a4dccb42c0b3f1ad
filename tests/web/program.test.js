// The program in headless Chromium, driven as a user drives it, against what
// the desktop's headless backend prints and draws for the same input.
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');
const { openProgram, served } = require('./page.js');

const reference = process.env.ONDREL_HEADLESS_REFERENCE;
// Where the pixel test leaves a picture of the whole page, when set.
const screenshotPath = process.env.ONDREL_WEB_SCREENSHOT;

// Control points in client pixels, clear of the drop-downs at the top left.
const clicks = [[230, 400], [330, 90], [480, 140], [600, 420]];
const clickSteps = clicks.map(([x, y]) => `click:${x},${y}`);

// What the desktop prints for a script of passes (headless_reference.cpp),
// and the frame it presented last.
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

async function clickEach(program, points) {
  const box = await program.canvasBox();
  for (const [x, y] of points) {
    await program.page.mouse.click(box.x + x + 0.5, box.y + y + 0.5);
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
const failsafe = { timeout: 180000 };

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

test('the close box ends a run with the start-up and shutdown lines of the desktop', failsafe, () =>
  withProgram({}, async (program) => {
    assert.equal(await program.page.title(), 'Ondrel Project 1 (640x480) - Vantrigg -');
    assert.equal(await program.page.$eval('#title', (node) => node.textContent), await program.page.title());
    assert.match(await program.page.$eval('#favicon', (node) => node.href), /^data:image\/png;base64,/);
    const box = await program.canvasBox();
    assert.deepEqual([box.width, box.height], [640, 480]);
    assert.deepEqual(await closeAndWait(program), desktop(['close']).lines);
  }));

// Served isolated, the page runs the threaded build and its NLI pool;
// served without isolation, the one-thread build, and the page says so once,
// beside the program, never on its standard output. Either way the points
// are the desktop's, and each frame is marked for the developer tools.
test(`served ${served}, the page runs the build it can and says so in the page alone`, failsafe, () =>
  withProgram({}, async (program) => {
    const isolated = served === 'isolated';
    const seen = await program.page.evaluate(() => ({
      isolated: self.crossOriginIsolated, notices: document.querySelectorAll('#one-thread:not([hidden])').length,
    }));
    assert.deepEqual(seen, { isolated, notices: isolated ? 0 : 1 });
    const requested = (name) => program.urls.includes(`${program.origin}/${name}`);
    assert.deepEqual(['ondrel.wasm', 'ondrel-threads.wasm', 'ondrel-threads.worker.js'].map(requested),
                     [!isolated, isolated, isolated]);
    // Twenty points: a curve large enough for the pool to spread.
    const twenty = Array.from({ length: 20 }, (_, i) => [40 + 28 * i, Math.round(240 + 180 * Math.sin(i * 0.9))]);
    await clickEach(program, twenty);
    await press(program, 'D');
    // Each presented frame is a mark on the page's own timeline.
    const [marks, frames] = await program.page.evaluate(() =>
      [performance.getEntriesByName('ondrel-frame', 'mark').length, Module.ondrelPage.presentedFrames]);
    assert.ok(frames > 20 && marks === frames, `${marks} marks for ${frames} frames`);
    assert.deepEqual(await closeAndWait(program),
                     desktop([...twenty.map(([x, y]) => `click:${x},${y}`), 'key:D', 'close']).lines);
  }));

test('clicks, then keys P and D, print the listings of the desktop', failsafe, () =>
  withProgram({}, async (program) => {
    await clickEach(program, clicks);
    await press(program, 'p');
    await press(program, 'd');
    assert.deepEqual(await closeAndWait(program), desktop([...clickSteps, 'key:P', 'key:D', 'close']).lines);
  }));

test('on a screen of two device pixels per pixel the program still sees 640 x 480', failsafe, () =>
  withProgram({ deviceScaleFactor: 2 }, async (program) => {
    assert.deepEqual(await program.page.$eval('#canvas', (node) => [node.width, node.height]), [1280, 960]);
    await clickEach(program, [[639, 479], [0, 0]]);
    await press(program, 'P');
    assert.deepEqual(await closeAndWait(program), desktop(['click:639,479', 'click:0,0', 'key:P', 'close']).lines);
  }));

test('choosing BB-Form moves the check mark; Display Shells is then grayed and cannot be chosen', failsafe, () =>
  withProgram({}, async (program) => {
    const marks = async (menu) => {
      await program.openMenu(menu);
      return program.dropDownItems();
    };
    assert.deepEqual(await marks('Algorithm'), [
      { text: 'NLI', checked: true, grayed: false },
      { text: 'BB-Form', checked: false, grayed: false },
      { text: 'Midpoint Subdivision', checked: false, grayed: false },
    ]);
    await program.chooseItem('BB-Form');
    await program.passes();
    assert.deepEqual((await marks('Algorithm')).map((item) => item.checked), [false, true, false]);
    await program.page.keyboard.press('Escape');
    await program.page.waitForSelector('#menubar .dropdown', { hidden: true });

    // Shells are on from the start: the item shows its mark, grayed.
    assert.deepEqual(await marks('Shells Toggle'), [{ text: 'Display Shells', checked: true, grayed: true }]);
    await program.chooseItem('Display Shells');
    await program.passes();
    assert.equal(await program.page.$('#menubar .title.open .dropdown') !== null, true, 'a grayed item keeps the drop-down open');
    await program.page.keyboard.press('Escape');
    await program.page.waitForSelector('#menubar .dropdown', { hidden: true });

    await program.openMenu('Algorithm');
    await program.chooseItem('NLI');
    await program.passes();
    assert.deepEqual(await marks('Shells Toggle'), [{ text: 'Display Shells', checked: true, grayed: false }]);
    await program.page.mouse.click(5, 690);   // a click elsewhere closes the drop-down
    await program.page.waitForSelector('#menubar .dropdown', { hidden: true });
    await closeAndWait(program);
  }));

test('a right-drag that leaves the canvas and comes back moves the nearest point where it ends', failsafe, () =>
  withProgram({}, async (program) => {
    await clickEach(program, clicks.slice(0, 3));
    const box = await program.canvasBox();
    const mouse = program.page.mouse;
    await mouse.move(box.x + 330, box.y + 95);
    await program.passes();
    await mouse.down({ button: 'right' });
    await program.passes();
    await mouse.move(box.x - 40, box.y + 200);
    await program.passes();
    await mouse.move(box.x + 400, box.y + 300);
    await program.passes();
    await mouse.up({ button: 'right' });
    await program.passes();
    await press(program, 'P');
    const expected = desktop([...clickSteps.slice(0, 3), 'move:330,95', 'rdown:330,95', 'move:-40,200', 'move:400,300',
                              'rup:400,300', 'key:P', 'close']);
    assert.deepEqual(await closeAndWait(program), expected.lines);
  }));

test('File > Exit ends the program with the shutdown lines', failsafe, () =>
  withProgram({}, async (program) => {
    await program.openMenu('File');
    await program.chooseItem('Exit');
    await program.ended();
    assert.deepEqual(program.lines, desktop(['menu:0,40001']).lines);
  }));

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

test('the canvas shows the lit pixels of the desktop frame for the same clicks and wheel notches', failsafe, () =>
  withProgram({}, async (program) => {
    await clickEach(program, clicks);
    const box = await program.canvasBox();
    await program.page.mouse.move(box.x + 320, box.y + 240);
    await program.page.mouse.wheel({ deltaY: -300 });   // three notches away from the user
    await program.passes();
    await press(program, 'P');   // a line in the console panel, for the picture of the page
    if (screenshotPath) fs.writeFileSync(screenshotPath, await program.page.screenshot({ type: 'png' }));
    const png = await program.page.screenshot({ clip: box, type: 'png' });
    const web = await program.page.evaluate(async (data) => {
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
    await closeAndWait(program);

    const { frame } = desktop([...clickSteps, 'wheel:3', 'close']);
    assert.deepEqual([web.width, web.height], [frame.width, frame.height]);
    const webLit = (i) => litAt(web.rgba, 4, i);
    const desktopLit = (i) => litAt(frame.rgb, 3, i);
    let lit = 0;
    for (let i = 0; i < frame.width * frame.height; ++i) if (desktopLit(i)) ++lit;
    assert.ok(lit > 1000, `the desktop frame shows the curve (${lit} lit pixels)`);
    // Rasterisers differ by a pixel along some lines: every lit pixel must
    // have a lit neighbour in the other frame, but for 1 % of them.
    const tolerance = Math.ceil(lit / 100);
    const webOnly = unmatched(webLit, desktopLit, frame.width, frame.height);
    const desktopOnly = unmatched(desktopLit, webLit, frame.width, frame.height);
    assert.ok(webOnly <= tolerance, `${webOnly} of ${lit} pixels lit on the web only`);
    assert.ok(desktopOnly <= tolerance, `${desktopOnly} of ${lit} pixels lit on the desktop only`);
  }));

test('quick clicks, several to a frame, each add their point', failsafe, () =>
  withProgram({}, async (program) => {
    const points = Array.from({ length: 20 }, (_, i) => [20 + 30 * i, i % 2 === 0 ? 100 : 380]);
    const box = await program.canvasBox();
    // No wait for a frame between them: they come faster than the program's passes.
    for (const [x, y] of points) await program.page.mouse.click(box.x + x + 0.5, box.y + y + 0.5);
    await program.passes();
    await press(program, 'p');
    const steps = [...points.map(([x, y]) => `click:${x},${y}`), 'key:P', 'close'];
    assert.deepEqual(await closeAndWait(program), desktop(steps).lines);
  }));
