// The program in a headless browser, driven as a user drives it, against what
// the desktop's headless backend prints and draws for the same input.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('./page.js');
const {
  clicks, clickSteps, desktop, clickEach, press, closeAndWait, failsafe, withProgram, canvasPixels, assertLikeDesktop,
} = require('./session.js');

// Where the pixel test leaves a picture of the whole page, when set.
const screenshotPath = process.env.ONDREL_WEB_SCREENSHOT;

test('the close box ends a run with the start-up and shutdown lines of the desktop', failsafe, () =>
  withProgram({}, async (program) => {
    assert.equal(await program.page.title(), 'Ondrel Project 1 (640x480) - Vantrigg -');
    assert.equal(await program.page.$eval('#title', (node) => node.textContent), await program.page.title());
    await program.page.waitForFunction(() => document.getElementById('favicon').href.startsWith('blob:'));
    // The program's 32-pixel icon, decoded by the browser: its size, and not a transparent square.
    const icon = await program.page.$eval('#favicon', async (node) => {
      const bitmap = await createImageBitmap(await (await fetch(node.href)).blob());
      const drawing = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      drawing.drawImage(bitmap, 0, 0);
      const alpha = drawing.getImageData(0, 0, bitmap.width, bitmap.height).data.filter((_, i) => i % 4 === 3);
      return [bitmap.width, bitmap.height, alpha.some((value) => value === 255)];
    });
    assert.deepEqual(icon, [32, 32, true]);
    const box = await program.canvasBox();
    assert.deepEqual([box.width, box.height], [640, 480]);
    assert.deepEqual(await closeAndWait(program), desktop(['close']).lines);
  }));

test('clicks, then keys P and D, print the listings of the desktop', failsafe, () =>
  withProgram({}, async (program) => {
    await clickEach(program, clicks);
    await press(program, 'p');
    await press(program, 'd');
    assert.deepEqual(await closeAndWait(program), desktop([...clickSteps, 'key:P', 'key:D', 'close']).lines);
  }));

// Twenty points, a curve large enough for the threaded build's pool to
// spread; each presented frame is a mark on the page's own timeline.
test('twenty clicks and D print the desktop\'s listing; each frame is a User Timing mark', failsafe, () =>
  withProgram({}, async (program) => {
    const twenty = Array.from({ length: 20 }, (_, i) => [40 + 28 * i, Math.round(240 + 180 * Math.sin(i * 0.9))]);
    await clickEach(program, twenty);
    await press(program, 'D');
    const [marks, frames] = await program.page.evaluate(() =>
      [performance.getEntriesByName('ondrel-frame', 'mark').length, Module.ondrelPage.presentedFrames]);
    assert.ok(frames > 20 && marks === frames, `${marks} marks for ${frames} frames`);
    assert.deepEqual(await closeAndWait(program),
                     desktop([...twenty.map(([x, y]) => `click:${x},${y}`), 'key:D', 'close']).lines);
  }));

test('on a screen of two device pixels per pixel the program still sees 640 x 480', failsafe, () =>
  withProgram({ deviceScaleFactor: 2 }, async (program) => {
    assert.deepEqual(await program.page.$eval('#canvas', (node) => [node.width, node.height]), [1280, 960]);
    await clickEach(program, [[639, 479], [0, 0]]);
    await press(program, 'P');
    assert.deepEqual(await closeAndWait(program), desktop(['click:639,479', 'click:0,0', 'key:P', 'close']).lines);
  }));

test('an address with #points= starts with those points, clicked before the first pass', failsafe, () =>
  withProgram({ hash: '#points=' + clicks.map(([x, y]) => `${x},${y}`).join(';') }, async (program) => {
    await press(program, 'P');
    const lines = await closeAndWait(program);
    assert.ok(lines.includes(clicks.map(([x, y], i) => `P${i}: (${x},${y})`).join(', ')), lines.join('\n'));
  }));

test('an address with points that clicks cannot make says so on the page, which starts empty', failsafe, async () => {
  // The note holds the line that `ondrel FILE` refuses the same text with.
  const refusals = {
    '#points=1.5,2': 'ondrel: #points:1: expected a whole pixel of the window, x 0 to 639 and y 0 to 479, got (1.5, 2)',
    '#points=640,3': 'ondrel: #points:1: expected a whole pixel of the window, x 0 to 639 and y 0 to 479, got (640, 3)',
    '#points=': 'ondrel: #points:1: expected points x y, found no numbers',
    '#points=1,2;3': 'ondrel: #points:1: expected a y after x = 3 (an odd count of numbers: 3)',
    // Not a URI component: the reader gets it as it stands.
    '#points=%E0%A4%A': "ondrel: #points:1: expected a number, got '%E0%A4%A'",
    '#points=%': "ondrel: #points:1: expected a number, got '%'",
    '#points=%FF': "ondrel: #points:1: expected a number, got '%FF'",
    '#points=100,100%': "ondrel: #points:1: expected a number, got '100%'",
  };
  for (const [hash, refusal] of Object.entries(refusals)) {
    await withProgram({ hash }, async (program) => {
      assert.equal(await program.page.$eval('#points-note', (node) => node.textContent),
                   `The address holds no control points that clicks can make (${refusal}): the program starts empty.`,
                   hash);
      assert.deepEqual(await closeAndWait(program), desktop(['close']).lines, hash);
    });
  }
});

test('Copy link presses P and copies a link that opens the same points; Save presses P and downloads its listing', failsafe,
  async () => {
    const listing = clicks.map(([x, y], i) => `P${i}: (${x},${y})`).join(', ');
    let link;
    await withProgram({}, async (program) => {
      const { page } = program;
      // Firefox's remote protocol grants no clipboard permissions: what the
      // page hands the clipboard is recorded on its way there.
      if (program.engine === 'chromium') {
        await page.browserContext().overridePermissions(program.origin,
          ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
      }
      await page.evaluate(() => {
        const write = navigator.clipboard.writeText.bind(navigator.clipboard);
        navigator.clipboard.writeText = (text) => { window.copiedText = text; return write(text); };
      });
      await clickEach(program, clicks);
      await page.click('#copy-link');
      while (!(link = await page.evaluate(() => window.copiedText))) await program.passes();
      if (program.engine === 'chromium') assert.equal(await page.evaluate(() => navigator.clipboard.readText()), link);
      assert.equal(link, program.origin + '/#points=' + clicks.map(([x, y]) => `${x},${y}`).join(';'));
      assert.equal(await page.evaluate(() => location.href), link);
      const saved = await page.evaluate(() => new Promise((resolve) => {
        const create = URL.createObjectURL;
        URL.createObjectURL = (blob) => { blob.text().then(resolve); return create(blob); };
        document.getElementById('save').click();
      }));
      assert.equal(saved, listing + '\n');
      assert.deepEqual(await closeAndWait(program), desktop([...clickSteps, 'key:P', 'key:P', 'close']).lines);
    });
    await withProgram({ hash: link.slice(link.indexOf('#')) }, async (program) => {
      await press(program, 'P');
      assert.ok((await closeAndWait(program)).includes(listing));
    });
  });

test('Open, with the file picker or a file dropped on the canvas, clears the points and clicks what `ondrel FILE` reads', failsafe,
  () => withProgram({}, async (program) => {
    const { page } = program;
    const listing = clicks.map(([x, y], i) => `P${i}: (${x},${y})`).join(', ');
    const transcript = 'Setting Up Window...\nP0: (1,2), P1: (3,4)\n' + listing + '\nP0: (230,400),\n';
    const file = path.join(fs.mkdtempSync('/tmp/ondrel-open-'), 'curve.txt');
    fs.writeFileSync(file, transcript);
    await clickEach(program, [[100, 100]]);
    const [chooser] = await Promise.all([page.waitForFileChooser(), page.click('#open')]);
    await chooser.accept([file]);
    await page.waitForFunction(() => /opened/.test(document.getElementById('points-note')?.textContent));
    await program.passes();
    await press(program, 'P');
    // Dropped: the same points again, after a C.
    const drop = (name, text) => page.evaluate((fileName, fileText) => {
      const data = new DataTransfer();
      data.items.add(new File([fileText], fileName, { type: 'text/plain' }));
      document.getElementById('canvas').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
    }, name, text);
    const said = (pattern) => page.waitForFunction((source) =>
      new RegExp(source).test(document.getElementById('points-note').textContent), {}, pattern.source);
    await drop('dropped.txt', transcript);
    await said(/^dropped.txt: 4 control points opened$/);
    await program.passes();
    // A file that `ondrel FILE` refuses is said in its line and changes nothing.
    await drop('wide.txt', '640 2\n');
    await said(/^ondrel: wide.txt:1: expected a whole pixel of the window, x 0 to 639 and y 0 to 479, got \(640, 2\)$/);
    await program.passes();
    await press(program, 'P');
    // x y lines too, as `ondrel FILE` takes them.
    await drop('numbers.txt', '1 2\n3 4\n');
    await said(/^numbers.txt: 2 control points opened$/);
    await program.passes();
    await press(program, 'P');
    const lines = await closeAndWait(program);
    assert.equal(lines.filter((line) => line === listing).length, 2, lines.join('\n'));
    assert.deepEqual(lines.filter((line) => /^P0: /.test(line) && line !== listing && !line.endsWith(',')),
                     ['P0: (1,2), P1: (3,4)']);
    fs.rmSync(path.dirname(file), { recursive: true });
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
    await mouse.move(box.x + 700, box.y + 200);   // out to the right: Firefox refuses moves outside the viewport
    await program.passes();
    await mouse.move(box.x + 400, box.y + 300);
    await program.passes();
    await mouse.up({ button: 'right' });
    await program.passes();
    await press(program, 'P');
    const expected = desktop([...clickSteps.slice(0, 3), 'move:330,95', 'rdown:330,95', 'move:700,200', 'move:400,300',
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

// The drop-down is part of the page and scrolls with the window: a scroll of
// the page (the reader's, or the layout's as the panel beside it grows) keeps
// the menu open.
test('a page scrolled under the open menu keeps it open: File > Exit still ends the program', failsafe, () =>
  withProgram({ viewport: { width: 1200, height: 400 } }, async (program) => {
    const { page } = program;
    // The window's title bar in view (focusing the canvas may have scrolled the page to it).
    await page.evaluate(() => window.scrollTo(0, 0));
    await program.passes();
    await program.openMenu('File');
    await page.evaluate(() => window.scrollBy(0, 60));
    await page.waitForFunction(() => scrollY === 60);
    await program.passes();
    assert.ok(await page.$('#menubar .title.open .dropdown'), 'the drop-down closed as the page scrolled');
    await program.chooseItem('Exit');
    await program.ended();
    assert.deepEqual(program.lines, desktop(['menu:0,40001']).lines);
  }));

test('the canvas shows the lit pixels of the desktop frame for the same clicks and wheel notches', failsafe, () =>
  withProgram({}, async (program) => {
    await clickEach(program, clicks);
    const box = await program.canvasBox();
    await program.page.mouse.move(box.x + 320, box.y + 240);
    await program.page.mouse.wheel({ deltaY: -300 });   // three notches away from the user
    await program.passes();
    await press(program, 'P');   // a line in the console panel, for the picture of the page
    if (screenshotPath) fs.writeFileSync(screenshotPath, await program.page.screenshot({ type: 'png' }));
    const web = await canvasPixels(program);
    await closeAndWait(program);

    assertLikeDesktop(web, desktop([...clickSteps, 'wheel:3', 'close']).frame, 'the canvas');
  }));

test('quick clicks, several to a frame, each add their point', failsafe, () =>
  withProgram({}, async (program) => {
    const points = Array.from({ length: 20 }, (_, i) => [20 + 30 * i, i % 2 === 0 ? 100 : 380]);
    const box = await program.canvasBox();
    // No wait for a frame between them: they come faster than the program's passes.
    for (const [x, y] of points) await program.page.mouse.click(box.x + x, box.y + y);
    await program.passes();
    await press(program, 'p');
    const steps = [...points.map(([x, y]) => `click:${x},${y}`), 'key:P', 'close'];
    assert.deepEqual(await closeAndWait(program), desktop(steps).lines);
  }));
