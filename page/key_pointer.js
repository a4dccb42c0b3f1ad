// The keyboard pointer: for a user without a mouse, a crosshair over the
// canvas that the arrow keys move (Shift: 10 pixels a step), Enter clicks
// the left button there and a held Space holds the right button, so that
// the arrows then drag the nearest point. It sends the mouse messages a
// mouse would, through the backend (pointerTo). Switched on and off by its
// button below the canvas, which says its keys; while the menu is tracked
// the keys are the menu's.
// In a threaded build this script runs in every worker too, where there is
// no page.
// The page's input tests link it into the message-echo program too.
if (typeof document !== 'undefined') (() => {
  const start = () => {
    const byId = (id) => document.getElementById(id);
    const canvas = byId('canvas');
    const width = 640, height = 480;
    let on = false;
    let x = width / 2, y = height / 2;
    let held = 0;   // DOM buttons bits the keyboard holds

    const row = document.createElement('div');
    row.id = 'key-pointer-row';
    const toggle = document.createElement('button');
    toggle.id = 'key-pointer-toggle';
    toggle.textContent = 'Keyboard pointer';
    toggle.setAttribute('aria-pressed', 'false');
    const help = document.createElement('span');
    help.id = 'key-pointer-keys';
    help.hidden = true;
    help.textContent = 'On the canvas: arrows move the crosshair (Shift: 10 px), Enter clicks, ' +
                       'hold Space and move to drag the nearest point.';
    row.append(toggle, help);
    byId('window-place').after(row);
    const crosshair = document.createElement('div');
    crosshair.id = 'key-pointer';
    crosshair.hidden = true;
    // In the window, so that it is scaled with it.
    byId('window').appendChild(crosshair);

    const place = () => {
      crosshair.style.left = canvas.offsetLeft + x + 'px';
      crosshair.style.top = canvas.offsetTop + y + 'px';
    };
    const send = () => Module.ondrelPage.pointerTo(x, y, held);
    const setOn = (value) => {
      on = value;
      toggle.setAttribute('aria-pressed', String(on));
      crosshair.hidden = help.hidden = !on;
      if (!on && held) {
        held = 0;
        send();
      }
      place();
    };
    toggle.addEventListener('click', () => {
      setOn(!on);
      canvas.focus();
    });

    const steps = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
    const onKey = (event) => {
      if (!on || event.ctrlKey || event.metaKey || event.altKey) return;
      const pressed = event.type === 'keydown';
      if (event.key === ' ' && !pressed && held & 2) {
        held &= ~2;
        send();
      } else if (Module.ondrelPage.menuTracked) {
        return;
      } else if (event.key in steps) {
        if (pressed) {
          const [dx, dy] = steps[event.key].map((step) => step * (event.shiftKey ? 10 : 1));
          x = Math.min(width - 1, Math.max(0, x + dx));
          y = Math.min(height - 1, Math.max(0, y + dy));
          place();
          send();
        }
      } else if (event.key === 'Enter') {
        if (pressed && !event.repeat) {
          held |= 1;
          send();
          held &= ~1;
          send();
        }
      } else if (event.key === ' ') {
        if (pressed && !event.repeat) {
          held |= 2;
          send();
        }
      } else {
        return;
      }
      // The pointer's keys are the mouse's: they go to the window as mouse messages only.
      event.preventDefault();
      event.stopPropagation();
    };
    canvas.addEventListener('keydown', onKey);
    canvas.addEventListener('keyup', onKey);
    // The focus gone, nothing stays held.
    canvas.addEventListener('blur', () => {
      if (!held) return;
      held = 0;
      send();
    });
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
  else start();
})();
