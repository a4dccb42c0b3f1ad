// The page's buttons around the program: whatever the menu is doing, what
// they send reaches the window; each says what it did.
const assert = require('node:assert/strict');
const { test } = require('./page.js');
const {
  clicks, clickSteps, desktop, clickEach, press, closeAndWait, failsafe, withProgram, canvasPixels, assertLikeDesktop,
} = require('./session.js');

const listingOf = (points) => points.map(([x, y], i) => `P${i}: (${x},${y})`).join(', ');
const hashOf = (points) => '#points=' + points.map(([x, y]) => `${x},${y}`).join(';');

// The menu's states a button is pressed in, each entered with the menu
// closed. A button pressed with the mouse may have scrolled the page: the
// window is brought back into view first.
const menuStates = {
  'the menu closed': async () => {},
  'the bar selected by F10': async (program) => {
    await program.page.keyboard.press('F10');
    await program.page.waitForSelector('#menubar .title.selected');
  },
  'a drop-down opened by the mouse': async (program) => {
    await program.page.evaluate(() => document.getElementById('window').scrollIntoView());
    await program.openMenu('Algorithm');
  },
  'a drop-down opened by the keyboard': async (program) => {
    await program.page.keyboard.press('F10');
    await program.page.keyboard.press('ArrowDown');
    await program.page.waitForSelector('#menubar .title.open .dropdown');
  },
};

// A button pressed with the mouse, or with the keyboard (no pointer on the page).
const pressButton = {
  mouse: (page, selector) => page.click(selector),
  keyboard: async (page, selector) => {
    await page.focus(selector);
    await page.keyboard.press('Enter');
  },
};

const menuClosed = (page) => page.waitForFunction(() =>
  document.querySelectorAll('#menubar .selected, #menubar .dropdown').length === 0);

// What the page handed the clipboard, recorded on its way there (Firefox's
// remote protocol grants no clipboard permissions).
const recordCopies = (program) => program.page.evaluate(() => {
  window.copiedText = null;
  navigator.clipboard.writeText = (text) => {
    window.copiedText = text;
    return Promise.resolve();
  };
});

const drop = (page, name, text) => page.evaluate((fileName, fileText) => {
  const data = new DataTransfer();
  data.items.add(new File([fileText], fileName, { type: 'text/plain' }));
  document.getElementById('canvas').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
}, name, text);

test('Copy link, Compare and Open reach the program in every state of the menu, which they close', failsafe, () =>
  withProgram({}, async (program) => {
    const { page } = program;
    await recordCopies(program);
    await page.$eval('#compare-detail', (input) => { input.value = '1'; });
    await page.$eval('#compare-runs', (input) => { input.value = '1'; });
    const opened = [[100, 300], [200, 200], [300, 300]];
    await clickEach(program, clicks);
    let points = clicks;
    for (const [state, enter] of Object.entries(menuStates)) {
      for (const [how, pressWith] of Object.entries(pressButton)) {
        const what = `${state}, pressed with the ${how}`;
        await enter(program);
        await page.evaluate(() => { window.copiedText = null; });
        await pressWith(page, '#copy-link');
        await page.waitForFunction(() => window.copiedText !== null);
        assert.equal(await page.evaluate(() => window.copiedText), program.origin + '/' + hashOf(points), `Copy link, ${what}`);
        await menuClosed(page);

        await enter(program);
        await page.$eval('#compare-status', (status) => { status.textContent = ''; });
        await pressWith(page, '#compare');
        await page.waitForFunction(() => /^Compared /.test(document.getElementById('compare-status').textContent));
        assert.equal(await page.$eval('#compare-status', (status) => status.textContent),
                     `Compared ${points.length} control points.`, `Compare, ${what}`);
        await menuClosed(page);
      }
      // Dropped on the canvas: no pointer reaches the page's buttons.
      await enter(program);
      const from = program.lines.length;
      points = points === opened ? clicks : opened;
      await drop(page, 'points.txt', points.map(([x, y]) => `${x} ${y}`).join('\n') + '\n');
      await menuClosed(page);
      await program.passes();
      await press(program, 'P');
      assert.notEqual(await program.waitForLine(listingOf(points), from), -1, `Open, ${state}`);
    }
    await closeAndWait(program);
  }));

const note = (page) => page.$eval('#points-note', (node) => node.textContent);
const noteSays = (page, text) => page.waitForFunction((wanted) =>
  document.getElementById('points-note')?.textContent === wanted, {}, text).then(() => text);

// The listing P prints now, as the program's standard output shows it.
async function listingNow(program) {
  const from = program.lines.length;
  await press(program, 'P');
  await program.waitForLines(from + 1);
  return program.lines[program.lines.length - 1];
}

test('a #points= address given to the running page starts it over with those points, or says why not; ' +
     'Start it again starts empty', failsafe, () =>
  withProgram({}, async (program) => {
    const { page } = program;
    const other = [[100, 300], [200, 200], [300, 300]];
    // The fragment changed after load, then a link pasted into the tab.
    await clickEach(program, [[50, 50]]);
    await page.evaluate((hash) => { location.hash = hash; }, hashOf(clicks));
    await noteSays(page, "The address's 4 control points opened.");
    assert.equal(await listingNow(program), listingOf(clicks));
    await page.goto(program.origin + '/' + hashOf(other));
    await noteSays(page, "The address's 3 control points opened.");
    assert.equal(await listingNow(program), listingOf(other));
    // Refused: the points stay.
    await page.evaluate(() => { location.hash = '#points=640,3'; });
    await noteSays(page, 'The address holds no control points that clicks can make (ondrel: #points:1: expected a whole ' +
                         'pixel of the window, x 0 to 639 and y 0 to 479, got (640, 3)): the points stay as they were.');
    assert.equal(await listingNow(program), listingOf(other));

    // A link copied, the points cleared, the program closed and started again: it starts empty.
    await recordCopies(program);
    await page.click('#copy-link');
    await noteSays(page, 'Link to the 3 control points copied.');
    await press(program, 'C');
    await closeAndWait(program);
    const from = program.lines.length;
    await page.click('#restart');
    await program.waitForLine('GE: Engine Intialized', from);
    await page.waitForSelector('#window:not([hidden])');
    assert.equal(await page.evaluate(() => location.hash), '');
    assert.equal(await listingNow(program), '');
  }));

test('every button says what it did: Save and Copy link with and without points, refused, dropped files, ' +
     'and after the program ended', failsafe, () =>
  withProgram({}, async (program) => {
    const { page } = program;
    const saved = () => page.evaluate(() => new Promise((resolve) => {
      const create = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        URL.createObjectURL = create;
        blob.text().then(resolve);
        return create(blob);
      };
      document.getElementById('save').click();
    }));
    await page.click('#save');
    await noteSays(page, 'No control points to save: click in the canvas to place some.');
    await clickEach(program, clicks);
    assert.equal(await saved(), listingOf(clicks) + '\n');
    await noteSays(page, 'Saved the 4 control points as curve.txt.');
    await press(program, 'C');
    await page.click('#save');
    await noteSays(page, 'No control points to save: click in the canvas to place some.');

    await clickEach(program, clicks.slice(0, 2));
    await recordCopies(program);
    await page.click('#copy-link');
    await noteSays(page, 'Link to the 2 control points copied.');
    await page.evaluate(() => {
      navigator.clipboard.writeText = () => Promise.reject(new DOMException('Write permission denied.', 'NotAllowedError'));
    });
    await page.click('#copy-link');
    await noteSays(page, 'The browser refused the clipboard (Write permission denied.): the link to the 2 control points ' +
                         'is in the address bar.');
    assert.equal(await page.evaluate(() => location.hash), hashOf(clicks.slice(0, 2)));

    // Two files dropped: the first is opened and the second named.
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.items.add(new File(['1 2\n3 4\n'], 'first.txt', { type: 'text/plain' }));
      data.items.add(new File(['5 6\n'], 'second.txt', { type: 'text/plain' }));
      document.getElementById('canvas').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
    });
    await noteSays(page, 'first.txt: 2 control points opened (one file at a time: second.txt not opened)');
    assert.equal(await listingNow(program), 'P0: (1,2), P1: (3,4)');
    // A folder arrives as a file that cannot be read.
    await page.evaluate(() => {
      const folder = new File([], 'pictures');
      folder.arrayBuffer = () => Promise.reject(new DOMException('A requested file or directory could not be found.',
                                                                 'NotFoundError'));
      const drop = new Event('drop', { bubbles: true, cancelable: true });
      Object.defineProperty(drop, 'dataTransfer', { value: { files: [folder] } });
      document.getElementById('canvas').dispatchEvent(drop);
    });
    await noteSays(page, 'pictures cannot be read as a file (a folder?): nothing opened.');
    assert.equal(await listingNow(program), 'P0: (1,2), P1: (3,4)');

    await closeAndWait(program);
    const afterEnd = {
      '#open': 'The program has ended: start it again to open a file.',
      '#copy-link': 'The program has ended: start it again to place points and copy their link.',
      '#save': 'The program has ended: start it again to place points and save them.',
    };
    for (const [button, said] of Object.entries(afterEnd)) {
      await page.$eval(button, (node) => node.click());
      assert.equal(await noteSays(page, said), await note(page), button);
    }
    await drop(page, 'late.txt', '1 2\n');
    await noteSays(page, 'The program has ended: start it again to open a file.');
  }));

test('the row of keys presses Q, A, P, D and C as the keyboard does, and its wheel turns t a notch a step, ' +
     'whatever the menu is doing', failsafe, () =>
  withProgram({}, async (program) => {
    const { page } = program;
    const pressKey = async (label, how = 'mouse') => {
      await pressButton[how](page, `#keys button[aria-label^="${label}"]`);
      await program.passes();
    };
    // Tab reaches each of them.
    const names = await page.$$eval('#keys button', (buttons) => buttons.map((button) => {
      button.focus();
      return document.activeElement === button ? button.getAttribute('aria-label') : null;
    }));
    assert.deepEqual(names, ['Q: more detail', 'A: less detail', 'P: list the control points',
                             "D: list the curve's points", 'C: clear the points',
                             'Wheel a notch away from you: t', 'Wheel a notch toward you: t']);
    await clickEach(program, clicks);
    const pressed = [['the menu closed', 'Q', 'mouse'], ['the bar selected by F10', 'Q', 'keyboard'],
                     ['a drop-down opened by the mouse', 'A', 'mouse'], ['a drop-down opened by the keyboard', 'P', 'keyboard']];
    for (const [state, label, how] of pressed) {
      await menuStates[state](program);
      await pressKey(label, how);
      await menuClosed(page);
    }
    await pressKey('D');
    for (let i = 0; i < 4; ++i) await pressKey('Wheel a notch away');
    await pressKey('Wheel a notch toward');
    const web = await canvasPixels(program);
    await pressKey('C');
    await pressKey('P');
    assert.deepEqual(await closeAndWait(program),
                     desktop([...clickSteps, 'key:Q', 'key:Q', 'key:A', 'key:P', 'key:D', 'key:C', 'key:P', 'close']).lines);
    assertLikeDesktop(web, desktop([...clickSteps, 'key:Q', 'key:Q', 'key:A', 'wheel:3', 'close']).frame, 'the canvas');
  }));
