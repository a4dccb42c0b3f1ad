// The page around the program: title bar with the close box, the menu bar
// drawn from the menu model, the canvas, the console panel and the notice
// that the program has ended. DOM callbacks only queue events; the backend
// takes them one at a time in PumpNativeEvents (nextEvent). Kinds and fields
// of a queued event are those of web_input.cpp.
Module.ondrelPage = (() => {
  const Event = { Button: 1, Motion: 2, Wheel: 3, Key: 4, OpenMenu: 5, ChooseItem: 6, CloseBox: 7, Exposed: 8, Moved: 9 };
  const queue = [];
  const byId = (id) => document.getElementById(id);
  const canvas = byId('canvas');
  let menuBar = [];       // [{text, items: [{text, id, checked, grayed, separator}]}]
  let openIndex = -1;     // the drop-down shown, -1 for none
  let buttons = 0;        // DOM buttons mask as last queued
  let lastX = null, lastY = null;
  let wheelRest = 0;      // part of a notch not yet sent
  let origin = null;      // the canvas's place on the page as last queued
  let presentedFrames = 0;

  // PC scan codes (set 1) by DOM key code, and the virtual-key code of keys
  // that are not letters or digits.
  const letterScans = [0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                       0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C];
  const keys = {
    Escape: [0x1B, 0x01], Backspace: [0x08, 0x0E], Tab: [0x09, 0x0F], Enter: [0x0D, 0x1C], Space: [0x20, 0x39],
    ShiftLeft: [0x10, 0x2A], ShiftRight: [0x10, 0x36], ControlLeft: [0x11, 0x1D], ControlRight: [0x11, 0x1D],
    AltLeft: [0x12, 0x38], AltRight: [0x12, 0x38], CapsLock: [0x14, 0x3A], Digit0: [0x30, 0x0B],
    PageUp: [0x21, 0x49], PageDown: [0x22, 0x51], End: [0x23, 0x4F], Home: [0x24, 0x47],
    ArrowLeft: [0x25, 0x4B], ArrowUp: [0x26, 0x48], ArrowRight: [0x27, 0x4D], ArrowDown: [0x28, 0x50],
    Insert: [0x2D, 0x52], Delete: [0x2E, 0x53], F11: [0x7A, 0x57], F12: [0x7B, 0x58],
    Minus: [0xBD, 0x0C], Equal: [0xBB, 0x0D], Comma: [0xBC, 0x33], Period: [0xBE, 0x34], Slash: [0xBF, 0x35],
  };
  for (let i = 0; i < 26; ++i) keys['Key' + String.fromCharCode(65 + i)] = [65 + i, letterScans[i]];
  for (let i = 1; i <= 9; ++i) keys['Digit' + i] = [0x30 + i, 0x01 + i];
  for (let i = 1; i <= 10; ++i) keys['F' + i] = [0x6F + i, 0x3A + i];

  // Letters and digits take the code of the character the layout gives.
  const virtualKey = (event) => {
    const known = keys[event.code];
    if (event.key.length === 1 && /[a-z0-9]/i.test(event.key)) return event.key.toUpperCase().charCodeAt(0);
    return known ? known[0] : 0;
  };

  const clientPoint = (event) => {
    const rect = canvas.getBoundingClientRect();
    return [Math.floor(event.clientX - rect.left), Math.floor(event.clientY - rect.top)];
  };

  const queueOrigin = () => {
    const rect = canvas.getBoundingClientRect();
    const place = [Math.round(rect.left), Math.round(rect.top)];
    if (origin && origin[0] === place[0] && origin[1] === place[1]) return;
    origin = place;
    queue.push([Event.Moved, place[0], place[1]]);
  };

  // DOM buttons bits (1 left, 2 right, 4 middle) in the order of the backend's buttons.
  const buttonBits = [1, 2, 4];
  const onPointer = (event) => {
    if (event.type === 'pointerdown') canvas.focus();
    if (openIndex >= 0) {
      // A press outside an open drop-down closes it and goes no further.
      if (event.type === 'pointerdown') closeDropDown();
      return;
    }
    const [x, y] = clientPoint(event);
    if (x !== lastX || y !== lastY) {
      lastX = x;
      lastY = y;
      queue.push([Event.Motion, x, y, event.buttons]);
    }
    buttonBits.forEach((bit, button) => {
      if ((event.buttons & bit) !== (buttons & bit))
        queue.push([Event.Button, button, (event.buttons & bit) ? 1 : 0, x, y, event.buttons]);
    });
    buttons = event.buttons;
    // Held buttons keep the pointer: a drag that leaves the canvas goes on.
    if (event.type === 'pointerdown') canvas.setPointerCapture(event.pointerId);
  };

  // One event per whole notch, whatever unit the browser counts in.
  const onWheel = (event) => {
    event.preventDefault();
    if (openIndex >= 0) return;
    const perNotch = event.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? 100
                   : event.deltaMode === WheelEvent.DOM_DELTA_LINE ? 3 : 1;
    wheelRest += -event.deltaY / perNotch;
    const notches = wheelRest > 0 ? Math.floor(wheelRest) : Math.ceil(wheelRest);
    if (notches === 0) return;
    wheelRest -= notches;
    const [x, y] = clientPoint(event);
    queue.push([Event.Wheel, notches, x, y]);
  };

  const onKey = (event) => {
    if (event.ctrlKey || event.metaKey || event.target instanceof HTMLButtonElement) return;
    event.preventDefault();
    const pressed = event.type === 'keydown';
    if (openIndex >= 0) {
      if (pressed && event.code === 'Escape') closeDropDown();
      return;
    }
    const vk = virtualKey(event);
    if (vk === 0) return;
    const scan = keys[event.code] ? keys[event.code][1] : 0;
    queue.push([Event.Key, vk, scan, pressed ? 1 : 0, event.repeat ? 1 : 0, event.altKey ? 1 : 0]);
  };

  const closeDropDown = () => {
    openIndex = -1;
    renderMenuBar();
  };

  const renderMenuBar = () => {
    const bar = byId('menubar');
    bar.replaceChildren();
    menuBar.forEach((title, index) => {
      const titleBox = document.createElement('div');
      titleBox.className = 'title' + (index === openIndex ? ' open' : '');
      titleBox.textContent = title.text;
      titleBox.addEventListener('mousedown', (event) => {
        event.preventDefault();
        if (index === openIndex) return closeDropDown();
        queue.push([Event.OpenMenu, index]);
      });
      bar.appendChild(titleBox);
      if (index !== openIndex) return;
      const dropDown = document.createElement('div');
      dropDown.className = 'dropdown';
      // Choosing keeps the keyboard focus where it was, as a menu does.
      dropDown.addEventListener('mousedown', (event) => {
        event.preventDefault();
        event.stopPropagation();
      });
      title.items.forEach((item) => {
        const row = document.createElement('div');
        if (item.separator) {
          row.className = 'separator';
        } else {
          row.className = 'item' + (item.grayed ? ' grayed' : '') + (item.checked ? ' checked' : '');
          row.dataset.id = item.id;
          row.textContent = item.text;
          row.addEventListener('mouseup', (event) => {
            event.stopPropagation();
            if (item.grayed) return;
            openIndex = -1;
            renderMenuBar();
            queue.push([Event.ChooseItem, item.id]);
          });
        }
        dropDown.appendChild(row);
      });
      titleBox.appendChild(dropDown);
    });
  };

  const appendConsoleLine = (line) => {
    console.log(line);
    byId('console').textContent += line + '\n';
  };
  Module.print = appendConsoleLine;
  Module.printErr = (line) => console.warn(line);
  Module.onExit = () => {
    byId('ended').hidden = false;
    document.body.classList.add('ended');
  };

  document.addEventListener('mousedown', (event) => {
    if (openIndex >= 0 && !byId('menubar').contains(event.target)) closeDropDown();
  }, true);
  canvas.addEventListener('pointerdown', onPointer);
  canvas.addEventListener('pointermove', onPointer);
  canvas.addEventListener('pointerup', onPointer);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  canvas.addEventListener('wheel', onWheel, { passive: false });
  // Keys reach the program wherever the focus is, but in the page's buttons.
  document.addEventListener('keydown', onKey);
  document.addEventListener('keyup', onKey);
  byId('close').addEventListener('click', () => queue.push([Event.CloseBox]));
  byId('restart').addEventListener('click', () => location.reload());
  window.addEventListener('resize', queueOrigin);
  window.addEventListener('scroll', queueOrigin);

  return {
    createWindow(title, width, height) {
      document.title = title;
      byId('title').textContent = title;
      const ratio = window.devicePixelRatio || 1;
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      canvas.width = Math.round(width * ratio);
      canvas.height = Math.round(height * ratio);
    },
    show() {
      byId('window').hidden = false;
      canvas.focus();
      queueOrigin();
      queue.push([Event.Exposed]);
    },
    destroyWindow() {
      menuBar = [];
      openIndex = -1;
      renderMenuBar();
    },
    setMenu(json) {
      menuBar = JSON.parse(json);
      renderMenuBar();
    },
    showDropDown(index) {
      openIndex = index;
      renderMenuBar();
    },
    // 0xAARRGGBB pixels, rows top to bottom.
    setIcon(width, height, argb) {
      const pixels = new ImageData(width, height);
      for (let i = 0; i < width * height; ++i) {
        const value = argb[i] >>> 0;
        pixels.data.set([(value >>> 16) & 255, (value >>> 8) & 255, value & 255, value >>> 24], i * 4);
      }
      const drawing = document.createElement('canvas');
      drawing.width = width;
      drawing.height = height;
      drawing.getContext('2d').putImageData(pixels, 0, 0);
      byId('favicon').href = drawing.toDataURL('image/png');
    },
    // The program presented a frame and waits for the next animation frame.
    framePresented() { ++presentedFrames; },
    get presentedFrames() { return presentedFrames; },
    // Writes the oldest event into six ints at `out`; 0 when none is waiting.
    nextEvent(out) {
      const event = queue.shift();
      if (!event) return 0;
      for (let i = 0; i < 6; ++i) HEAP32[(out >> 2) + i] = event[i] || 0;
      return 1;
    },
  };
})();
