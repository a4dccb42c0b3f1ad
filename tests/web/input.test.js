// The page's input as window messages: the message-echo program of the
// desktop tests, in the same page, prints each input message it receives.
const assert = require('node:assert/strict');
const { openProgram, test } = require('./page.js');

// The echo's lines after the first `from`, without the paints.
const messagesAfter = (program, from) => program.lines.slice(from).filter((line) => line !== 'WM_PAINT');

// Which keys the page takes from the browser: a listener of the test's on
// the window, after the page's own, sees whether the page prevented the
// browser's action (and prevents it itself, so that F5 does not reload).
const watchKeys = (page) => page.evaluate(() => {
  window.ondrelKeys = [];
  window.addEventListener('keydown', (event) => {
    window.ondrelKeys.push(`${event.altKey ? 'Alt+' : ''}${event.key}: ${event.defaultPrevented ? 'taken' : 'left'}`);
    event.preventDefault();
  });
});
const keysSeen = (page) => page.evaluate(() => window.ondrelKeys.splice(0).filter((key) => !key.startsWith('Alt+Alt')));

// Runs `act`, then waits until it printed its last expected line (for a
// failure, at most a few seconds: the comparison then shows what came).
async function echoOf(program, act, lastLine) {
  const from = program.lines.length;
  await act();
  await program.waitForLine(lastLine, from, 5000);
  await program.passes();
  return messagesAfter(program, from);
}

// The timeout only keeps a broken page from holding CI; nothing waits on time but the
// touch cases, for the quarter of a second in which a drag is held back.
test('the page reports buttons, wheel notches, keys and touch as Win32 messages', { timeout: 60000 }, async () => {
  const program = await openProgram({ program: 'message_echo' });
  try {
    const { page } = program;
    const box = await program.canvasBox();
    // Whole pixels: Firefox rounds input coordinates.
    const at = (x, y) => [box.x + x, box.y + y];
    await program.passes();
    await watchKeys(page);   // F5 reaches the browser: the test keeps it from reloading

    const cases = [
      {
        name: 'a left click',
        act: () => page.mouse.click(...at(10, 20)),
        expected: ['WM_MOUSEMOVE 10 20 -', 'WM_LBUTTONDOWN 10 20 L', 'WM_LBUTTONUP 10 20 -'],
      },
      {
        // The echo takes the capture on the press and gives it back on the release.
        name: 'a right click, without the browser\'s context menu',
        act: () => page.mouse.click(...at(600, 400), { button: 'right' }),
        expected: ['WM_MOUSEMOVE 600 400 -', 'WM_RBUTTONDOWN 600 400 R', 'WM_RBUTTONUP 600 400 -', 'WM_CAPTURECHANGED 0'],
      },
      {
        // Screen coordinates: the canvas's corner on the page plus the client position.
        name: 'two notches of the wheel away from the user',
        act: async () => {
          await page.mouse.move(...at(100, 200));
          await page.mouse.wheel({ deltaY: -200 });
        },
        expected: ['WM_MOUSEMOVE 100 200 -',
                   `WM_MOUSEWHEEL 120 ${Math.round(box.x) + 100} ${Math.round(box.y) + 200} client 100 200`,
                   `WM_MOUSEWHEEL 120 ${Math.round(box.x) + 100} ${Math.round(box.y) + 200} client 100 200`],
      },
      {
        name: 'half a notch toward the user, twice: one message',
        act: async () => {
          await page.mouse.wheel({ deltaY: 50 });
          await page.mouse.wheel({ deltaY: 50 });
        },
        expected: [`WM_MOUSEWHEEL -120 ${Math.round(box.x) + 100} ${Math.round(box.y) + 200} client 100 200`],
      },
      {
        name: 'a held key that repeats, then its release',
        act: async () => {
          await page.keyboard.down('q');
          await page.keyboard.down('q');
          await page.keyboard.up('q');
        },
        expected: ['WM_KEYDOWN vk=0x51 repeat=1 scan=16 alt=0 previous=0',
                   'WM_KEYDOWN vk=0x51 repeat=1 scan=16 alt=0 previous=1',
                   'WM_KEYUP vk=0x51 repeat=1 scan=16 alt=0 previous=1'],
      },
      {
        name: 'Alt with a letter: system keys',
        act: async () => {
          await page.keyboard.down('Alt');
          await page.keyboard.press('d');
          await page.keyboard.up('Alt');
        },
        expected: ['WM_SYSKEYDOWN vk=0x12 repeat=1 scan=56 alt=1 previous=0',
                   'WM_SYSKEYDOWN vk=0x44 repeat=1 scan=32 alt=1 previous=0',
                   'WM_SYSKEYUP vk=0x44 repeat=1 scan=32 alt=1 previous=1',
                   'WM_SYSKEYUP vk=0x12 repeat=1 scan=56 alt=0 previous=1'],
      },
      {
        name: 'Escape and F5',
        act: async () => {
          await page.keyboard.press('Escape');
          await page.keyboard.press('F5');
        },
        expected: ['WM_KEYDOWN vk=0x1b repeat=1 scan=1 alt=0 previous=0', 'WM_KEYUP vk=0x1b repeat=1 scan=1 alt=0 previous=1',
                   'WM_KEYDOWN vk=0x74 repeat=1 scan=63 alt=0 previous=0', 'WM_KEYUP vk=0x74 repeat=1 scan=63 alt=0 previous=1'],
      },
    ];
    for (const { name, act, expected } of cases) {
      assert.deepEqual(await echoOf(program, act, expected[expected.length - 1]), expected, name);
    }

    // Touch: a tap is a left click; a touch that moves is a right-button drag
    // from where it went down, held back for the first quarter of a second
    // (a pinch's second finger lands in it); two fingers swiped up turn the
    // wheel away from the user, a notch each 24 pixels, where the fingers are.
    const touch = page.touchscreen;
    const pastPinchWait = () => new Promise((resolve) => setTimeout(resolve, 400));
    const touchCases = [
      {
        name: 'a tap',
        act: async () => (await touch.touchStart(...at(110, 210))).end(),
        expected: ['WM_MOUSEMOVE 110 210 -', 'WM_LBUTTONDOWN 110 210 L', 'WM_LBUTTONUP 110 210 -'],
      },
      {
        name: 'a touch that moves',
        act: async () => {
          const finger = await touch.touchStart(...at(300, 300));
          await finger.move(...at(304, 303));   // within a tap's slack: nothing yet
          await finger.move(...at(330, 320));
          await finger.move(...at(340, 330));
          await pastPinchWait();   // the drag begins by itself, to where the finger is
          await program.passes();   // queued moves merge into one, as Win32's do
          await finger.move(...at(360, 350));
          await finger.end();
        },
        expected: ['WM_MOUSEMOVE 300 300 -', 'WM_RBUTTONDOWN 300 300 R', 'WM_MOUSEMOVE 340 330 R', 'WM_MOUSEMOVE 360 350 R',
                   'WM_RBUTTONUP 360 350 -', 'WM_CAPTURECHANGED 0'],
      },
      {
        name: 'a touch that moves and lifts at once',
        act: async () => {
          const finger = await touch.touchStart(...at(300, 300));
          await finger.move(...at(340, 330));
          await finger.end();
        },
        expected: ['WM_MOUSEMOVE 300 300 -', 'WM_RBUTTONDOWN 300 300 R', 'WM_MOUSEMOVE 340 330 R',
                   'WM_RBUTTONUP 340 330 -', 'WM_CAPTURECHANGED 0'],
      },
      {
        // The first finger slid 30 pixels before the second landed: no button, only the wheel.
        name: 'a pinch whose first finger slid',
        act: async () => {
          const first = await touch.touchStart(...at(200, 200));
          await first.move(...at(230, 200));
          const second = await touch.touchStart(...at(260, 200));
          await first.move(...at(230, 128));
          await second.move(...at(260, 128));
          await first.end();
          await second.end();
          await pastPinchWait();
        },
        expected: [`WM_MOUSEWHEEL 120 ${Math.round(box.x) + 245} ${Math.round(box.y) + 164} client 245 164`,
                   `WM_MOUSEWHEEL 120 ${Math.round(box.x) + 245} ${Math.round(box.y) + 128} client 245 128`,
                   `WM_MOUSEWHEEL 120 ${Math.round(box.x) + 245} ${Math.round(box.y) + 128} client 245 128`],
      },
      {
        name: 'two fingers swiped up by 72 pixels',
        act: async () => {
          const first = await touch.touchStart(...at(200, 200));
          const second = await touch.touchStart(...at(260, 200));
          await first.move(...at(200, 128));
          await second.move(...at(260, 128));
          await first.end();
          await second.end();
        },
        expected: [`WM_MOUSEWHEEL 120 ${Math.round(box.x) + 230} ${Math.round(box.y) + 164} client 230 164`,
                   `WM_MOUSEWHEEL 120 ${Math.round(box.x) + 230} ${Math.round(box.y) + 128} client 230 128`,
                   `WM_MOUSEWHEEL 120 ${Math.round(box.x) + 230} ${Math.round(box.y) + 128} client 230 128`],
      },
      {
        // 1/24 of a notch a step does not add up to a whole one in floating point: the whole way counts.
        name: 'two fingers swiped up by 48 pixels, 2 pixels a move',
        act: async () => {
          const first = await touch.touchStart(...at(200, 300));
          const second = await touch.touchStart(...at(260, 300));
          for (let y = 298; y >= 252; y -= 2) {
            await first.move(...at(200, y));
            await second.move(...at(260, y));
          }
          await first.end();
          await second.end();
        },
        expected: [`WM_MOUSEWHEEL 120 ${Math.round(box.x) + 230} ${Math.round(box.y) + 276} client 230 276`,
                   `WM_MOUSEWHEEL 120 ${Math.round(box.x) + 230} ${Math.round(box.y) + 252} client 230 252`],
      },
    ];
    for (const { name, act, expected } of touchCases) {
      assert.deepEqual(await echoOf(program, act, expected[expected.length - 1]), expected, name);
    }
    assert.equal(await page.$eval('#canvas', (canvas) => getComputedStyle(canvas).touchAction), 'none',
                 'a gesture on the canvas may pan or zoom the page');
    assert.deepEqual(await page.evaluate(() => [scrollX, scrollY, visualViewport.scale]), [0, 0, 1], 'the page moved under the gestures');

    // The drop-down shows only once the window procedure has seen WM_INITMENUPOPUP.
    const before = program.lines.length;
    await program.openMenu('File');
    assert.ok(program.lines.slice(before).includes('WM_INITMENUPOPUP 0'));
    assert.deepEqual(await program.dropDownItems(), [
      { text: 'Open', checked: false, grayed: false },
      { text: 'Disabled', checked: false, grayed: true },
    ]);
    assert.deepEqual(await echoOf(program, () => program.chooseItem('Open'), 'WM_COMMAND 100'), ['WM_COMMAND 100']);
    assert.deepEqual(program.errors, []);
  } finally {
    await program.close();
  }
});

// The middle of the element under `selector` whose text is `text`, on the page.
async function centreOf(page, selector, text) {
  const point = await page.$$eval(selector, (nodes, wanted) => {
    const node = nodes.find((candidate) => candidate.firstChild && candidate.firstChild.textContent === wanted);
    if (!node) return null;
    const range = document.createRange();
    range.selectNodeContents(node.firstChild);
    const rect = range.getBoundingClientRect();
    return [Math.round(rect.left + rect.width / 2), Math.round(rect.top + rect.height / 2)];
  }, text);
  if (!point) throw new Error(`nothing called ${text} under ${selector}`);
  return point;
}

// The pointer's ways through the menu, as the core's table (menu_tracking_test.cpp)
// has them, through the page: what the window sees, without moves and paints.
test('the menu bar chooses, stays open and gives up clicks as Win32 menus do', { timeout: 120000 }, async () => {
  const program = await openProgram({ program: 'message_echo' });
  try {
    const { page } = program;
    const mouse = page.mouse;
    const box = await program.canvasBox();
    await program.passes();
    const title = (text) => centreOf(page, '#menubar .title', text);
    const item = (text) => centreOf(page, '#menubar .title.open .dropdown .item', text);
    const dropDownShown = async () => (await page.$('#menubar .title.open .dropdown')) !== null;
    const shown = async (wanted) => {
      await page.waitForFunction((want) => (document.querySelector('#menubar .title.open .dropdown') !== null) === want, {}, wanted);
    };
    const pressOnFile = async () => {
      await mouse.move(...await title('File'));
      await mouse.down();
      await shown(true);
    };
    const stillOpenUntilEscape = async () => {
      await program.passes();
      assert.ok(await dropDownShown());
      await page.keyboard.press('Escape');
    };
    const escapeUp = 'WM_KEYUP vk=0x1b repeat=1 scan=1 alt=0 previous=1';

    // The mnemonic that the menu model gives is underlined.
    await mouse.click(...await title('View'));
    await shown(true);
    assert.deepEqual(await page.$$eval('#menubar .title.open .dropdown .item u', (nodes) => nodes.map((node) => node.textContent)), ['C']);
    const beforeEscape = program.lines.length;
    await page.keyboard.press('Escape');
    await shown(false);
    // The key's release reaches the window after the drop-down has closed: it
    // belongs to this step, not to the first case.
    await program.waitForLine(escapeUp, beforeEscape);
    await program.passes();

    const cases = [
      {
        name: 'press on File, drag to Open, release there',
        act: async () => {
          await pressOnFile();
          await mouse.move(...await item('Open'));
          await mouse.up();
        },
        expected: ['WM_INITMENUPOPUP 0', 'WM_COMMAND 100'],
      },
      {
        name: 'a click on File, a click on Open',
        act: async () => {
          await mouse.click(...await title('File'));
          await shown(true);
          await mouse.click(...await item('Open'));
        },
        expected: ['WM_INITMENUPOPUP 0', 'WM_COMMAND 100'],
      },
      {
        name: 'press and release on File: still open until Escape',
        act: async () => {
          await pressOnFile();
          await mouse.up();
          await stillOpenUntilEscape();
        },
        expected: ['WM_INITMENUPOPUP 0', escapeUp],
      },
      {
        name: 'released on the grayed item: still open until Escape',
        act: async () => {
          await pressOnFile();
          await mouse.move(...await item('Disabled'));
          await mouse.up();
          await stillOpenUntilEscape();
        },
        expected: ['WM_INITMENUPOPUP 0', escapeUp],
      },
      {
        name: 'open, then a click in the canvas: the window gets it',
        act: async () => {
          await mouse.click(...await title('View'));
          await shown(true);
          await mouse.click(Math.round(box.x) + 200, Math.round(box.y) + 150);
        },
        expected: ['WM_INITMENUPOPUP 1', 'WM_LBUTTONDOWN 200 150 L', 'WM_LBUTTONUP 200 150 -'],
      },
      {
        name: 'dragged from File into the canvas and released there',
        act: async () => {
          await pressOnFile();
          await mouse.move(Math.round(box.x) + 300, Math.round(box.y) + 300);
          await mouse.up();
        },
        expected: ['WM_INITMENUPOPUP 0', 'WM_LBUTTONUP 300 300 -'],
      },
    ];
    for (const { name, act, expected } of cases) {
      const from = program.lines.length;
      await act();
      await program.waitForLine(expected[expected.length - 1], from);
      await shown(false);
      await program.passes();
      assert.deepEqual(messagesAfter(program, from).filter((line) => !line.startsWith('WM_MOUSEMOVE')), expected, name);
    }
    assert.deepEqual(program.errors, []);
  } finally {
    await program.close();
  }
});

test('only the window\'s keys are taken from the browser, and only while the canvas has the focus', { timeout: 90000 }, async () => {
  const program = await openProgram({ program: 'message_echo' });
  try {
    const { page } = program;
    await program.passes();
    await watchKeys(page);
    const cases = [
      { keys: ['q'], seen: ['q: taken'], echoed: 'WM_KEYDOWN vk=0x51 repeat=1 scan=16 alt=0 previous=0' },
      { keys: ['F5'], seen: ['F5: left'], echoed: 'WM_KEYDOWN vk=0x74 repeat=1 scan=63 alt=0 previous=0' },
      { keys: ['F6'], seen: ['F6: left'], echoed: 'WM_KEYDOWN vk=0x75 repeat=1 scan=64 alt=0 previous=0' },
      { keys: ['F11'], seen: ['F11: left'], echoed: 'WM_KEYDOWN vk=0x7a repeat=1 scan=87 alt=0 previous=0' },
      { keys: ['PageDown'], seen: ['PageDown: left'], echoed: 'WM_KEYUP vk=0x22 repeat=1 scan=81 alt=0 previous=1' },
      { keys: [' '], seen: [' : left'], echoed: 'WM_KEYUP vk=0x20 repeat=1 scan=57 alt=0 previous=1' },
      { keys: ['Alt', 'ArrowLeft'], seen: ['Alt+ArrowLeft: left'], echoed: 'WM_SYSKEYUP vk=0x12 repeat=1 scan=56 alt=0 previous=1' },
    ];
    for (const { keys, seen, echoed } of cases) {
      const from = program.lines.length;
      for (const key of keys) await page.keyboard.down(key);
      for (const key of [...keys].reverse()) await page.keyboard.up(key);
      assert.ok(await program.waitForLine(echoed, from, 5000) >= 0, `${keys.join('+')} reached the window`);
      assert.deepEqual(await keysSeen(page), seen, keys.join('+'));
    }
    // Focused elsewhere, the keys are the page's own: none reaches the window.
    await page.focus('#console');
    const from = program.lines.length;
    await page.keyboard.press('q');
    await page.keyboard.press('PageDown');
    await program.passes();
    await program.passes();
    assert.deepEqual(messagesAfter(program, from), [], 'keys pressed on the output panel');
    assert.deepEqual(await keysSeen(page), ['q: left', 'PageDown: left']);
    assert.deepEqual(program.errors, []);
  } finally {
    await program.close();
  }
});

test('the keyboard pointer moves a crosshair, clicks with Enter and right-drags with Space held', { timeout: 90000 }, async () => {
  const program = await openProgram({ program: 'message_echo' });
  try {
    const { page } = program;
    await program.passes();
    await page.click('#key-pointer-toggle');
    assert.deepEqual(await page.evaluate(() => [document.activeElement.id, document.getElementById('key-pointer-toggle').getAttribute('aria-pressed'),
                                                document.getElementById('key-pointer-keys').hidden]), ['canvas', 'true', false]);
    const crosshairAt = () => page.evaluate(() => {
      const cross = document.getElementById('key-pointer').getBoundingClientRect();
      const canvas = document.getElementById('canvas').getBoundingClientRect();
      return [Math.floor(cross.left + cross.width / 2 - canvas.left), Math.floor(cross.top + cross.height / 2 - canvas.top)];
    });
    assert.deepEqual(await crosshairAt(), [320, 240]);
    const act = async (keys) => {
      for (const key of keys) {
        const [name, how] = key.split(' ');
        const named = name === 'Space' ? ' ' : name;   // the key's name in both engines
        if (how === 'down') await page.keyboard.down(named);
        else if (how === 'up') await page.keyboard.up(named);
        else await page.keyboard.press(named);
        await program.passes();   // a move a pass: queued moves merge
      }
    };
    const cases = [
      {
        name: 'three steps right',
        keys: ['ArrowRight', 'ArrowRight', 'ArrowRight'],
        expected: ['WM_MOUSEMOVE 321 240 -', 'WM_MOUSEMOVE 322 240 -', 'WM_MOUSEMOVE 323 240 -'],
      },
      {
        name: 'Shift: ten pixels down',
        keys: ['Shift down', 'ArrowDown', 'Shift up'],
        expected: ['WM_KEYDOWN vk=0x10 repeat=1 scan=42 alt=0 previous=0', 'WM_MOUSEMOVE 323 250 -',
                   'WM_KEYUP vk=0x10 repeat=1 scan=42 alt=0 previous=1'],
      },
      { name: 'Enter: a left click', keys: ['Enter'], expected: ['WM_LBUTTONDOWN 323 250 L', 'WM_LBUTTONUP 323 250 -'] },
      {
        name: 'Space held: a right-button drag',
        keys: ['Space down', 'ArrowLeft', 'ArrowUp', 'Space up'],
        expected: ['WM_RBUTTONDOWN 323 250 R', 'WM_MOUSEMOVE 322 250 R', 'WM_MOUSEMOVE 322 249 R', 'WM_RBUTTONUP 322 249 -',
                   'WM_CAPTURECHANGED 0'],
      },
    ];
    for (const { name, keys, expected } of cases) {
      assert.deepEqual(await echoOf(program, () => act(keys), expected[expected.length - 1]), expected, name);
    }
    assert.deepEqual(await crosshairAt(), [322, 249]);
    assert.deepEqual(program.errors, []);
  } finally {
    await program.close();
  }
});
