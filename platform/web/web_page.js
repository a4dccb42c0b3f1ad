// The backend's half in the page: the title bar with the close box, the menu
// bar drawn from the menu model and the core's menu tracking, the canvas and
// its backing store, the icon, the frames presented. DOM callbacks only
// queue events; the backend takes them one at a time in PumpNativeEvents
// (nextEvent). Kinds and fields of a queued event are those of web_input.cpp.
// Mouse and pen come as the buttons they hold; touch is turned into the
// mouse's gestures (a tap clicks, a moving touch right-drags, two fingers
// swiped up or down turn the wheel, and a pinch moves no point).
// In a threaded build this script runs in every worker too, where there is
// no page.
Module.ondrelPage = typeof document === 'undefined' ? undefined : (() => {
  const Event = { Button: 1, Motion: 2, Wheel: 3, Key: 4, MenuPointer: 5, CloseBox: 7, Exposed: 8, Moved: 9, FocusLost: 10 };
  const MenuPointer = { Press: 0, Release: 1, Motion: 2 };
  const MenuHit = { Outside: 0, Title: 1, Item: 2, DropDown: 3 };
  const queue = [];
  const byId = (id) => document.getElementById(id);
  const canvas = byId('canvas');
  // The canvas's WebGL context, made before the program starts: opaque and
  // not multisampled, as the desktop's window, with no depth buffer (never
  // used); the program's GL takes it over (web_gl.cpp). Made once, it is also
  // the check that the browser gives the page WebGL at all: without it the
  // program never starts, and the page's loader says why (onNoWebGL).
  const context = canvas.getContext('webgl', { alpha: false, depth: false, antialias: false });
  if (context) {
    Module.preinitializedWebGLContext = context;
  } else {
    Module.preRun = [].concat(Module.preRun || [], () => addRunDependency('WebGL'));
    if (Module.onNoWebGL) Module.onNoWebGL();
  }
  // {active, title, open, hot, bar: [{text, mnemonic, items: [{text, mnemonic, checked, grayed, separator}]}]}:
  // the bar, the selected title, the title whose drop-down is open and its highlighted item;
  // texts as shown, with the place of the underlined character (-1 for none).
  let menu = { active: false, title: -1, open: -1, hot: -1, bar: [] };
  let buttons = 0;        // DOM buttons mask as last queued
  let lastX = null, lastY = null;
  let wheelRest = 0;      // part of a notch not yet sent
  let origin = null;      // the canvas's place on the page as last queued
  let presentedFrames = 0;
  let clientSize = [0, 0];   // the client area in CSS pixels; the backing store is this times the pixel ratio
  // Titles of drop-downs that have shown a check mark: their items are alternatives or a switch.
  const checkableMenus = new Set();

  // [virtual-key code, PC scan code] by DOM key code: the layer's table of
  // PC keys (platform/core/pc_keys.cpp), given by the module (setKeys).
  let keys = {};

  // Letters and digits take the code of the character the layout gives.
  const virtualKey = (event) => {
    const known = keys[event.code];
    if (event.key.length === 1 && /[a-z0-9]/i.test(event.key)) return event.key.toUpperCase().charCodeAt(0);
    return known ? known[0] : 0;
  };

  // The page may show the window scaled as a whole (a narrow screen): a
  // position maps back to the whole client pixel under it.
  const clientPoint = (event) => {
    const rect = canvas.getBoundingClientRect();
    const scaleX = clientSize[0] > 0 && rect.width > 0 ? clientSize[0] / rect.width : 1;
    const scaleY = clientSize[1] > 0 && rect.height > 0 ? clientSize[1] / rect.height : 1;
    return [Math.floor((event.clientX - rect.left) * scaleX), Math.floor((event.clientY - rect.top) * scaleY)];
  };

  const queueOrigin = () => {
    const rect = canvas.getBoundingClientRect();
    const place = [Math.round(rect.left), Math.round(rect.top)];
    if (origin && origin[0] === place[0] && origin[1] === place[1]) return;
    origin = place;
    queue.push([Event.Moved, place[0], place[1]]);
  };

  // Held back until the program has made a pass with all that was queued
  // before (see startDrag), or null.
  let afterPass = null;
  const queueTouch = (event) => (afterPass || queue).push(event);
  const queueMotion = (x, y, held) => {
    if (x === lastX && y === lastY) return;
    lastX = x;
    lastY = y;
    queueTouch([Event.Motion, x, y, held]);
  };

  // DOM buttons bits (1 left, 2 right, 4 middle) in the order of the backend's buttons.
  const buttonBits = [1, 2, 4];
  const Left = 0, Right = 1;
  // The pointer at a client position holding `held` (DOM buttons bits): the
  // move, then each change of a button, with the buttons held just before it.
  const pointerTo = (x, y, held) => {
    queueMotion(x, y, buttons);
    buttonBits.forEach((bit, button) => {
      if ((held & bit) === (buttons & bit)) return;
      queue.push([Event.Button, button, (held & bit) ? 1 : 0, x, y, buttons]);
      buttons ^= bit;
    });
  };
  const onPointer = (event) => {
    if (event.type === 'pointerdown') canvas.focus();
    if (event.pointerType === 'touch') return onTouch(event);
    if (event.type === 'pointercancel') return;
    const [x, y] = clientPoint(event);
    pointerTo(x, y, event.buttons);
    // Held buttons keep the pointer: a drag that leaves the canvas goes on.
    if (event.type === 'pointerdown') canvas.setPointerCapture(event.pointerId);
  };

  // Touch. One finger that lifts within touchSlop of where it went down is a
  // left click there; once it moves further, it is a right-button drag from
  // where it went down, which moves the nearest control point and adds none.
  // Two fingers moved up or down together turn the wheel, a notch each
  // swipeNotch pixels: up the screen is away from the user. The second
  // finger of a pinch lands a moment after the first, which may have slid
  // meanwhile: a drag is held back until pinchWait milliseconds after its
  // finger went down (or it lifts), so that a gesture that becomes two
  // fingers in that time is a wheel gesture from its start and moves no point.
  const touchSlop = 8;
  const swipeNotch = 24;
  const pinchWait = 250;
  const touches = new Map();   // pointerId -> [clientX, clientY] of each finger down on the canvas
  // null, or {kind: 'pending' | 'held' | 'drag', id, start: [x, y], at: [x, y], timer},
  // or {kind: 'swipe', y, travel, sent}.
  let gesture = null;
  const meanY = () => [...touches.values()].reduce((sum, [, y]) => sum + y, 0) / touches.size;
  // Between the fingers, in client pixels: where the wheel turns.
  const fingersPoint = () => {
    const all = [...touches.values()];
    const mean = (axis) => all.reduce((sum, point) => sum + point[axis], 0) / all.length;
    return clientPoint({ clientX: mean(0), clientY: mean(1) });
  };
  // The held drag begins: the press where the finger went down, then, after
  // a pass of the program has taken the press, the way to where the finger
  // is, as a drag that was never held back would have come. The program
  // takes the point nearest the pointer at its pass: with the press and the
  // way in one pass, it would take the one nearest the end of the way.
  const startDrag = () => {
    gesture.kind = 'drag';
    if (afterPass) queue.push(...afterPass);
    afterPass = null;
    queueMotion(gesture.start[0], gesture.start[1], 0);
    queue.push([Event.Button, Right, 1, gesture.start[0], gesture.start[1], 0]);
    afterPass = [];
    queueMotion(gesture.at[0], gesture.at[1], 2);
  };
  const onTouch = (event) => {
    const [x, y] = clientPoint(event);
    if (event.type === 'pointerdown') {
      canvas.setPointerCapture(event.pointerId);
      touches.set(event.pointerId, [event.clientX, event.clientY]);
      if (touches.size === 1) {
        const started = { kind: 'pending', id: event.pointerId, start: [x, y], at: [x, y] };
        started.timer = setTimeout(() => {
          started.timer = null;
          if (gesture === started && started.kind === 'held') startDrag();
        }, pinchWait);
        gesture = started;
      } else {
        if (gesture && gesture.kind === 'drag') queueTouch([Event.Button, Right, 0, lastX, lastY, 2]);
        if (gesture && gesture.timer) clearTimeout(gesture.timer);
        gesture = { kind: 'swipe', y: meanY(), travel: 0, sent: 0 };
      }
      return;
    }
    if (!touches.has(event.pointerId)) return;
    if (event.type === 'pointermove') {
      touches.set(event.pointerId, [event.clientX, event.clientY]);
      if (!gesture) return;
      if (gesture.kind !== 'swipe') gesture.at = [x, y];
      if (gesture.kind === 'pending' &&
          Math.hypot(x - gesture.start[0], y - gesture.start[1]) > touchSlop) {
        gesture.kind = 'held';
        if (!gesture.timer) startDrag();
      } else if (gesture.kind === 'drag') {
        queueMotion(x, y, 2);
      }
      if (gesture.kind === 'swipe') {
        // The notches of the whole way travelled, not a sum of fractions of
        // a notch: fractional client pixels must not lose one to rounding.
        const now = meanY();
        gesture.travel += gesture.y - now;
        gesture.y = now;
        const reached = Math.trunc((gesture.travel + Math.sign(gesture.travel) * 1e-6) / swipeNotch);
        if (reached !== gesture.sent) {
          queueTouch([Event.Wheel, reached - gesture.sent, ...fingersPoint()]);
          gesture.sent = reached;
        }
      }
      return;
    }
    // pointerup or pointercancel
    touches.delete(event.pointerId);
    if (gesture && gesture.timer) clearTimeout(gesture.timer);
    if (gesture && gesture.kind === 'pending' && event.type === 'pointerup') {
      const [startX, startY] = gesture.start;
      queueMotion(startX, startY, 0);
      queueTouch([Event.Button, Left, 1, startX, startY, 0]);
      queueTouch([Event.Button, Left, 0, startX, startY, 1]);
    } else if (gesture && gesture.kind === 'held' && event.type === 'pointerup') {
      startDrag();
    }
    if (gesture && gesture.kind === 'drag') {
      queueMotion(x, y, 2);
      queueTouch([Event.Button, Right, 0, x, y, 2]);
    } else if (gesture && gesture.kind === 'swipe' && touches.size > 0) {
      gesture.y = meanY();   // the fingers left go on from where they are
    }
    if (touches.size === 0 || (gesture && gesture.kind !== 'swipe')) gesture = null;
  };

  // One event per whole notch, whatever unit the browser counts in.
  const onWheel = (event) => {
    event.preventDefault();
    const perNotch = event.deltaMode === WheelEvent.DOM_DELTA_PIXEL ? 100
                   : event.deltaMode === WheelEvent.DOM_DELTA_LINE ? 3 : 1;
    wheelRest += -event.deltaY / perNotch;
    const notches = wheelRest > 0 ? Math.floor(wheelRest) : Math.ceil(wheelRest);
    if (notches === 0) return;
    wheelRest -= notches;
    const [x, y] = clientPoint(event);
    queue.push([Event.Wheel, notches, x, y]);
  };

  // Keys go to the window while the canvas has the focus (or the menu bar,
  // while the menu is tracked); a release goes wherever its press went. Of
  // those, only the keys the window acts on are taken from the browser: its
  // letters, the menu's keys (Alt, F10, and while the menu is tracked
  // Escape, Enter and the arrows) and Alt+F4. F5, F6, F11, Alt+Left, Tab and
  // the page's scrolling keys reach the window and keep their meaning.
  const VK = { Return: 0x0d, Menu: 0x12, Escape: 0x1b, Left: 0x25, Up: 0x26, Right: 0x27, Down: 0x28, F4: 0x73, F10: 0x79 };
  const windowLetters = 'QAPDC';
  const menuKeys = [VK.Return, VK.Escape, VK.Left, VK.Up, VK.Right, VK.Down];
  const takenKey = (vk, event) => {
    if (vk === VK.Menu || vk === VK.F10) return true;
    if (event.altKey) return vk === VK.F4;
    if (menu.active && menuKeys.includes(vk)) return true;
    return vk < 0x60 && windowLetters.includes(String.fromCharCode(vk));
  };
  const pressedForWindow = new Set();   // codes whose press went to the window
  // The page's own presses (Copy link, Compare, Open) are dispatched on the document.
  const keyForWindow = (event, vk) => event.target === canvas || event.target === document ||
    (menuBar.contains(event.target) && (menu.active || vk === VK.Menu || vk === VK.F10));
  const onKey = (event) => {
    if (event.ctrlKey || event.metaKey) return;
    const pressed = event.type === 'keydown';
    const vk = virtualKey(event);
    if (vk === 0) return;
    if (!(pressed ? keyForWindow(event, vk) : pressedForWindow.has(event.code))) return;
    if (pressed) pressedForWindow.add(event.code);
    else pressedForWindow.delete(event.code);
    if (takenKey(vk, event)) event.preventDefault();
    const scan = keys[event.code] ? keys[event.code][1] : 0;
    queue.push([Event.Key, vk, scan, pressed ? 1 : 0, event.altKey ? 1 : 0]);
  };

  // The menu bar is one Tab stop (the ARIA menubar pattern, with
  // aria-activedescendant): focused while the menu is not tracked, Left,
  // Right, Home and End move among the titles, and Enter, Space, Down or Up
  // open one as a click on it does. While the menu is tracked the focus is
  // on the bar, whose active descendant is the highlighted item or title, and
  // goes back where it was when the tracking ends.
  const menuBar = byId('menubar');
  menuBar.tabIndex = 0;
  let rovingTitle = 0;
  let focusBeforeMenu = null;
  const titleId = (index) => 'menu-title-' + index;
  const itemId = (index, item) => 'menu-item-' + index + '-' + item;
  const showActiveDescendant = () => {
    const id = !menu.active ? (menu.bar.length ? titleId(rovingTitle) : null)
      : menu.open >= 0 && menu.hot >= 0 ? itemId(menu.open, menu.hot) : titleId(Math.max(menu.title, menu.open, 0));
    if (id && byId(id)) menuBar.setAttribute('aria-activedescendant', id);
    else menuBar.removeAttribute('aria-activedescendant');
  };
  const followMenuTracking = (wasActive) => {
    if (menu.active && !wasActive) {
      focusBeforeMenu = document.activeElement;
      menuBar.focus({ preventScroll: true });
    } else if (!menu.active && wasActive) {
      if (document.activeElement === menuBar && focusBeforeMenu && focusBeforeMenu !== menuBar &&
          focusBeforeMenu.isConnected) focusBeforeMenu.focus({ preventScroll: true });
      focusBeforeMenu = null;
    }
    if (menu.active && menu.title >= 0) rovingTitle = menu.title;
  };
  // The user moved the focus away meanwhile: it stays where they put it.
  menuBar.addEventListener('blur', () => { focusBeforeMenu = null; });
  menuBar.addEventListener('keydown', (event) => {
    if (menu.active || event.target !== menuBar || event.altKey || event.ctrlKey || event.metaKey) return;
    const count = menu.bar.length;
    if (count === 0) return;
    const moves = { ArrowLeft: rovingTitle - 1 + count, ArrowRight: rovingTitle + 1, Home: 0, End: count - 1 };
    if (event.key in moves) {
      rovingTitle = moves[event.key] % count;
      renderMenuBar();
    } else if (['Enter', ' ', 'ArrowDown', 'ArrowUp'].includes(event.key)) {
      queue.push([Event.MenuPointer, MenuPointer.Press, Left, MenuHit.Title, rovingTitle]);
      queue.push([Event.MenuPointer, MenuPointer.Release, Left, MenuHit.Title, rovingTitle]);
    } else {
      return;
    }
    event.preventDefault();
  });

  // Pointer events on the bar and its drop-down, and presses and releases
  // elsewhere on the page, go to the core's menu tracking, which decides
  // what they do. The buttons they change are held for the canvas's events too.
  const menuPointer = (what, hit, index = -1) => (event) => {
    event.stopPropagation();
    const button = event.button === 2 ? 1 : event.button === 1 ? 2 : 0;
    if (what === MenuPointer.Press) buttons |= buttonBits[button];
    if (what === MenuPointer.Release) buttons &= ~buttonBits[button];
    queue.push([Event.MenuPointer, what, button, hit, index]);
  };
  const onMenu = (what, hit, index) => (event) => {
    event.preventDefault();   // the keyboard focus stays where it was, as with a menu
    menuPointer(what, hit, index)(event);
  };
  const trackPointer = (element, hit, index) => {
    element.addEventListener('mousedown', onMenu(MenuPointer.Press, hit, index));
    element.addEventListener('mouseup', onMenu(MenuPointer.Release, hit, index));
    element.addEventListener('mousemove', onMenu(MenuPointer.Motion, hit, index));
  };

  // The text, its mnemonic underlined.
  const showText = (element, { text, mnemonic }) => {
    if (mnemonic < 0 || mnemonic >= text.length) {
      element.textContent = text;
      return;
    }
    const underlined = document.createElement('u');
    underlined.textContent = text[mnemonic];
    element.append(text.slice(0, mnemonic), underlined, text.slice(mnemonic + 1));
  };

  // The bar as a menubar of menuitems, each open drop-down a menu. Items of a
  // drop-down that has shown a check mark are radio items when there are
  // several (the check mark moves among them), else a checkbox.
  const itemRole = (index, items) => !checkableMenus.has(index) ? 'menuitem'
    : items.filter((item) => !item.separator).length > 1 ? 'menuitemradio' : 'menuitemcheckbox';
  const renderMenuBar = () => {
    const bar = byId('menubar');
    bar.replaceChildren();
    menu.bar.forEach((title, index) => {
      if (title.items.some((item) => item.checked)) checkableMenus.add(index);
      const titleBox = document.createElement('div');
      titleBox.className = 'title' + (index === menu.title ? ' selected' : '') + (index === menu.open ? ' open' : '') +
                           (!menu.active && index === rovingTitle ? ' current' : '');
      showText(titleBox, title);
      titleBox.id = titleId(index);
      titleBox.setAttribute('role', 'menuitem');
      // Named by its own text alone, not by the drop-down inside it.
      titleBox.setAttribute('aria-label', title.text);
      titleBox.setAttribute('aria-haspopup', 'menu');
      titleBox.setAttribute('aria-expanded', String(index === menu.open));
      trackPointer(titleBox, MenuHit.Title, index);
      bar.appendChild(titleBox);
      if (index !== menu.open) return;
      const dropDown = document.createElement('div');
      dropDown.className = 'dropdown';
      dropDown.setAttribute('role', 'menu');
      dropDown.setAttribute('aria-label', title.text);
      trackPointer(dropDown, MenuHit.DropDown, -1);
      const role = itemRole(index, title.items);
      title.items.forEach((item, itemIndex) => {
        const row = document.createElement('div');
        if (item.separator) {
          row.className = 'separator';
          row.setAttribute('role', 'separator');
        } else {
          row.className = 'item' + (item.grayed ? ' grayed' : '') + (item.checked ? ' checked' : '') +
                          (itemIndex === menu.hot ? ' hot' : '');
          showText(row, item);
          row.id = itemId(index, itemIndex);
          row.setAttribute('role', role);
          if (role !== 'menuitem') row.setAttribute('aria-checked', String(item.checked));
          if (item.grayed) row.setAttribute('aria-disabled', 'true');
          trackPointer(row, MenuHit.Item, itemIndex);
        }
        dropDown.appendChild(row);
      });
      titleBox.appendChild(dropDown);
    });
    showActiveDescendant();
  };

  // The backing store: the client size times the whole part of the device
  // pixel ratio, into which the program's frame is drawn with each pixel a
  // block of that many pixels a side; the browser resamples only the rest of
  // the ratio (at 1.5 the frame's 640 x 480, at 2.5 its 1280 x 960), so a
  // line is never thinner than one CSS pixel. The client area stays the same
  // CSS size. Looked at before each frame, so that the store follows the
  // ratio as it changes (zoom, another screen): a resolution media query does
  // not tell of every change (Chromium's emulated ratio changes none).
  const fitBackingStore = () => {
    const whole = Math.max(1, Math.floor((window.devicePixelRatio || 1) + 1e-6));
    const width = clientSize[0] * whole, height = clientSize[1] * whole;
    if (canvas.width !== width) canvas.width = width;
    if (canvas.height !== height) canvas.height = height;
  };

  // A press or release elsewhere on the page is outside the menu; while a
  // menu shows, a press there keeps the keyboard focus where it was.
  const outside = (what) => (event) => {
    if (event.target === canvas) return;
    if (menu.active && what === MenuPointer.Press) event.preventDefault();
    menuPointer(what, MenuHit.Outside)(event);
  };
  document.addEventListener('mousedown', outside(MenuPointer.Press));
  document.addEventListener('mouseup', outside(MenuPointer.Release));
  canvas.addEventListener('pointerdown', onPointer);
  canvas.addEventListener('pointermove', onPointer);
  canvas.addEventListener('pointerup', onPointer);
  canvas.addEventListener('pointercancel', onPointer);
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  canvas.addEventListener('wheel', onWheel, { passive: false });
  document.addEventListener('keydown', onKey);
  document.addEventListener('keyup', onKey);
  byId('close').addEventListener('click', () => queue.push([Event.CloseBox]));
  window.addEventListener('blur', () => queue.push([Event.FocusLost]));
  window.addEventListener('resize', queueOrigin);
  window.addEventListener('scroll', queueOrigin);

  // Ends the menu's tracking as a left click elsewhere on the page does
  // (nothing when no menu is tracked), so that what the page sends next for
  // the user reaches the window.
  const endMenu = () => {
    queue.push([Event.MenuPointer, MenuPointer.Press, Left, MenuHit.Outside, -1]);
    queue.push([Event.MenuPointer, MenuPointer.Release, Left, MenuHit.Outside, -1]);
  };

  return {
    createWindow(title, width, height) {
      document.title = title;
      byId('title').textContent = title;
      clientSize = [width, height];
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      fitBackingStore();
    },
    show() {
      byId('window').hidden = false;
      document.body.classList.add('shown');
      canvas.focus();
      queueOrigin();
      queue.push([Event.Exposed]);
    },
    destroyWindow() {
      menu = { active: false, title: -1, open: -1, hot: -1, bar: [] };
      renderMenuBar();
    },
    setKeys(json) { keys = JSON.parse(json); },
    setMenu(json) {
      const wasActive = menu.active;
      menu = JSON.parse(json);
      followMenuTracking(wasActive);
      renderMenuBar();
    },
    get menuTracked() { return menu.active; },
    // The pointer at a client position holding `held` (DOM buttons bits), as a mouse moves it.
    pointerTo,
    // `argb`: 0xAARRGGBB pixels, rows top to bottom. The icon becomes an ICO
    // file of one 32-bit image (BGRA rows bottom up, and the 1-bit mask, all
    // clear, that the format asks for; the alpha decides), written directly,
    // since a 2D canvas to encode it would cost the page's start-up far more
    // than the bytes do.
    setIcon(width, height, argb) {
      const maskRow = Math.ceil(width / 32) * 4;
      const imageSize = 40 + width * height * 4 + maskRow * height;
      const bytes = new DataView(new ArrayBuffer(22 + imageSize));
      [[0, 0], [2, 1], [4, 1]].forEach(([at, value]) => bytes.setUint16(at, value, true));
      bytes.setUint8(6, width & 255);    // 0 stands for 256
      bytes.setUint8(7, height & 255);
      bytes.setUint16(10, 1, true);      // planes
      bytes.setUint16(12, 32, true);     // bits a pixel
      bytes.setUint32(14, imageSize, true);
      bytes.setUint32(18, 22, true);     // where the image starts
      bytes.setUint32(22, 40, true);     // BITMAPINFOHEADER: its size, the width, the height of image and mask
      bytes.setInt32(26, width, true);
      bytes.setInt32(30, height * 2, true);
      bytes.setUint16(34, 1, true);
      bytes.setUint16(36, 32, true);
      for (let y = 0; y < height; ++y) {
        for (let x = 0; x < width; ++x) {
          bytes.setUint32(62 + ((height - 1 - y) * width + x) * 4, argb[y * width + x] >>> 0, true);
        }
      }
      const icon = byId('favicon');
      if (icon.href.startsWith('blob:')) URL.revokeObjectURL(icon.href);
      icon.href = URL.createObjectURL(new Blob([bytes.buffer], { type: 'image/x-icon' }));
    },
    // The program presented a frame and waits for the next animation frame.
    // Each frame is a User Timing mark, as developer tools show them; the
    // marks are dropped now and then so that a long session does not keep
    // them all (an observer still sees every one).
    framePresented() {
      ++presentedFrames;
      // The pass that presented took everything queued before it.
      if (afterPass && queue.length === 0) {
        queue.push(...afterPass);
        afterPass = null;
      }
      performance.mark('ondrel-frame');
      if (presentedFrames % 3600 === 0) performance.clearMarks('ondrel-frame');
    },
    // The next animation frame, before the program draws it.
    frameStarts() { fitBackingStore(); },
    get presentedFrames() { return presentedFrames; },
    endMenu,
    // The wheel turned for the user, over the middle of the client area.
    turnWheel(notches) {
      endMenu();
      queue.push([Event.Wheel, notches, clientSize[0] >> 1, clientSize[1] >> 1]);
    },
    // A left click at a client position, as the pointer makes one.
    queueClick(x, y) {
      queue.push([Event.Motion, x, y, buttons]);
      queue.push([Event.Button, 0, 1, x, y, buttons]);
      queue.push([Event.Button, 0, 0, x, y, buttons | 1]);
    },
    // Writes the oldest event into six ints at `out`; 0 when none is waiting.
    nextEvent(out) {
      const event = queue.shift();
      if (!event) return 0;
      for (let i = 0; i < 6; ++i) HEAP32[(out >> 2) + i] = event[i] || 0;
      return 1;
    },
  };
})();
