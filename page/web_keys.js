// Every action without a keyboard: a row of buttons beside the canvas that
// press the program's keys Q, A, P, D and C for the user, exactly as the
// keyboard presses them, and turn its wheel a notch at a time. Whatever the
// menu is doing, its tracking ends first (web_points.js's key). In a
// threaded build this script runs in every worker too, where there is no page.
if (typeof document !== 'undefined') whenPageReady(() => {
  const controls = [
    { id: 'key-q', text: 'Q', label: 'Q: more detail', press: () => Module.ondrelPointActions.key('KeyQ', 'q') },
    { id: 'key-a', text: 'A', label: 'A: less detail', press: () => Module.ondrelPointActions.key('KeyA', 'a') },
    { id: 'key-p', text: 'P', label: 'P: list the control points', press: () => Module.ondrelPointActions.key('KeyP', 'p') },
    { id: 'key-d', text: 'D', label: 'D: list the curve\'s points', press: () => Module.ondrelPointActions.key('KeyD', 'd') },
    { id: 'key-c', text: 'C', label: 'C: clear the points', press: () => Module.ondrelPointActions.key('KeyC', 'c') },
    { id: 'wheel-up', text: 'Wheel \u2191', label: 'Wheel a notch away from you: t', press: () => Module.ondrelPage.turnWheel(1) },
    { id: 'wheel-down', text: 'Wheel \u2193', label: 'Wheel a notch toward you: t', press: () => Module.ondrelPage.turnWheel(-1) },
  ];
  const row = document.createElement('div');
  row.id = 'keys';
  row.setAttribute('role', 'toolbar');
  row.setAttribute('aria-label', 'Keys and wheel');
  controls.forEach(({ id, text, label, press }) => {
    const button = document.createElement('button');
    button.id = id;
    button.textContent = text;
    button.title = label;
    button.setAttribute('aria-label', label);
    // Clicked, the keyboard goes back to the program, as with the page's
    // other buttons; pressed from the keyboard, the button keeps it, so that
    // Enter or Space presses it again.
    button.addEventListener('click', (event) => {
      if (event.detail !== 0) document.getElementById('canvas').focus();
      press();
    });
    row.appendChild(button);
  });
  document.getElementById('side').prepend(row);
});
