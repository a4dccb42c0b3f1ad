// The page's address may carry control points, #points=x,y;x,y;... in whole
// pixels of the canvas. The program's own reader (page_reader.cpp) reads them
// once the module is ready and before main: what `ondrel FILE` takes, the
// program starts with as `ondrel --points FILE`, its start-up giving them as
// the clicks a user would make; what it refuses, its one line says on the
// page, and the program starts empty.
// Runs `then` once the page's elements are there: at once when the script
// comes after them, as when the page's loader adds it.
const whenPageReady = (then) => {
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', then);
  else then();
};

// The program's reader on a file of the module's file system, `source` naming
// it in the refusal: {clicks: [[x, y], ...]} or {refusal: 'ondrel: ...'}.
// Called directly, not through ccall: while the program waits for the next
// frame, ccall would take the call for one that suspends.
const readPoints = (path, source) => {
  const strings = [path, source].map((text) => {
    const size = Module.lengthBytesUTF8(text) + 1;
    const at = Module._malloc(size);
    Module.stringToUTF8(text, at, size);
    return at;
  });
  try {
    return JSON.parse(Module.UTF8ToString(Module._ondrel_read_points(...strings)));
  } finally {
    strings.forEach((at) => Module._free(at));
  }
};

// In a threaded build this script runs in every worker too, where there is
// no page.
Module.ondrelPoints = typeof document === 'undefined' ? {} : (() => {
  const file = '/points-from-address.txt';
  const fragment = /^#points=(.*)$/.exec(location.hash);
  if (!fragment) return {};

  let text = fragment[1];
  try {
    text = decodeURIComponent(text);
  } catch (error) {
    // Not UTF-8 once decoded: the reader is given the fragment as it stands.
  }
  const address = {};
  Module.noInitialRun = true;
  Module.preRun = [].concat(Module.preRun || [], () => FS.writeFile(file, text + '\n'));
  const ready = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = () => {
    if (ready) ready();
    const answer = readPoints(file, '#points');
    if (answer.refusal) {
      address.refused = text;
      const note = document.createElement('p');
      note.id = 'points-note';
      note.setAttribute('role', 'status');
      note.textContent = `The address holds no control points that clicks can make (${answer.refusal}): ` +
                         'the program starts empty.';
      whenPageReady(() => document.getElementById('side').prepend(note));
      Module.callMain([]);
      return;
    }
    address.points = answer.clicks;
    Module.callMain(['--points', file]);
  };
  return address;
})();

// Copy link, Save and Open: the control points the program prints on P, as a
// link to this page with #points= and as a text file, and a file (picked, or
// dropped on the canvas) opened again: the program is sent C, then a click
// at each point the program's reader takes from it (of a transcript, its
// last P listing). The buttons sit above the output panel; nothing is sent
// anywhere.
Module.ondrelPointActions = typeof document === 'undefined' ? undefined : (() => {
  const listingLine = /^P0: \(-?\d+,-?\d+\)(, P\d+: \(-?\d+,-?\d+\))*$/;
  let awaitingListing = [];    // callbacks for the next one
  const print = Module.print;
  // P prints the listing, or an empty line when there are no points.
  Module.print = (line) => {
    print(line);
    const isListing = listingLine.test(line);
    if (!isListing && line !== '') return;
    const waiting = awaitingListing;
    awaitingListing = [];
    waiting.forEach((callback) => callback(line));
  };

  // A key pressed for the user, as the keyboard would press it, whatever the
  // menu is doing: its tracking ends first, as a click on the page's button does.
  const key = (code, letter) => {
    Module.ondrelPage.endMenu();
    for (const type of ['keydown', 'keyup']) {
      document.dispatchEvent(new KeyboardEvent(type, { key: letter, code, bubbles: true }));
    }
  };

  // P pressed for the user: the line it printed.
  const pressP = () => new Promise((resolve) => {
    awaitingListing.push(resolve);
    key('KeyP', 'p');
  });

  const linkFor = (listing) => {
    const pairs = [...listing.matchAll(/\((-?\d+),(-?\d+)\)/g)].map((match) => match[1] + ',' + match[2]);
    return location.origin + location.pathname + '#points=' + pairs.join(';');
  };

  const ended = () => document.body.classList.contains('ended');
  const pointCount = (count) => `${count} control point${count === 1 ? '' : 's'}`;

  // Where the clipboard is refused, the link stays in the address bar.
  const copyLink = async () => {
    if (ended()) return say('The program has ended: start it again to place points and copy their link.');
    const listing = await pressP();
    if (listing === '') return say('No control points to link to: click in the canvas to place some.');
    const link = linkFor(listing);
    history.replaceState(null, '', link);
    const count = pointCount(link.split(';').length);
    try {
      await navigator.clipboard.writeText(link);
      say(`Link to the ${count} copied.`);
    } catch (error) {
      say(`The browser refused the clipboard (${error.message}): the link to the ${count} is in the address bar.`);
    }
  };

  const say = (text) => {
    let note = document.getElementById('points-note');
    if (!note) {
      note = document.createElement('p');
      note.id = 'points-note';
      note.setAttribute('role', 'status');
      document.getElementById('side').prepend(note);
    }
    note.textContent = text;
  };

  // The program's reader decides, as for `ondrel FILE`.
  const openedFile = '/opened-file';
  // The program is sent C, then a click at each point.
  const startOver = (points) => {
    key('KeyC', 'c');
    points.forEach(([x, y]) => Module.ondrelPage.queueClick(x, y));
  };

  // `left` names the files dropped beside it, which are not opened.
  const open = async (file, left = []) => {
    if (ended()) return say('The program has ended: start it again to open a file.');
    const besides = left.length ? ` (one file at a time: ${left.join(', ')} not opened)` : '';
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      return say(`${file.name} cannot be read as a file (a folder?): nothing opened${besides}.`);
    }
    FS.writeFile(openedFile, bytes);
    const answer = readPoints(openedFile, file.name);
    FS.unlink(openedFile);
    if (answer.refusal) return say(answer.refusal + besides);
    say(`${file.name}: ${pointCount(answer.clicks.length)} opened${besides}`);
    startOver(answer.clicks);
  };

  // A #points= address given to the page while it runs (pasted into this
  // tab, or the fragment changed): the program starts over with its points.
  const openAddress = () => {
    const fragment = /^#points=(.*)$/.exec(location.hash);
    if (!fragment) return;
    if (ended()) return say('The program has ended: start it again to open the address\'s points.');
    let text = fragment[1];
    try {
      text = decodeURIComponent(text);
    } catch (error) {
      // Not UTF-8 once decoded: the reader is given the fragment as it stands.
    }
    FS.writeFile(openedFile, text + '\n');
    const answer = readPoints(openedFile, '#points');
    FS.unlink(openedFile);
    if (answer.refusal) {
      return say(`The address holds no control points that clicks can make (${answer.refusal}): ` +
                 'the points stay as they were.');
    }
    say(`The address's ${pointCount(answer.clicks.length)} opened.`);
    startOver(answer.clicks);
  };

  // P pressed for the user, so that what is saved is the curve as it is now.
  const save = async () => {
    if (ended()) return say('The program has ended: start it again to place points and save them.');
    const listing = await pressP();
    if (listing === '') return say('No control points to save: click in the canvas to place some.');
    const anchor = document.createElement('a');
    anchor.href = URL.createObjectURL(new Blob([listing + '\n'], { type: 'text/plain' }));
    anchor.download = 'curve.txt';
    anchor.click();
    URL.revokeObjectURL(anchor.href);
    say(`Saved the ${pointCount(listing.split('), ').length)} as curve.txt.`);
  };

  whenPageReady(() => {
    const actions = document.createElement('div');
    actions.id = 'point-actions';
    [
      { id: 'copy-link', text: 'Copy link', title: 'Press P and copy a link to this page with the control points',
        action: copyLink },
      { id: 'save', text: 'Save', title: 'Press P and download the control points it lists', action: save },
      { id: 'open', text: 'Open', title: 'Open a saved file or transcript (or drop one on the canvas)',
        action: () => (ended() ? say('The program has ended: start it again to open a file.') : picker.click()) },
    ].forEach((control) => {
      const button = document.createElement('button');
      button.id = control.id;
      button.textContent = control.text;
      button.title = control.title;
      // The keys go on to the program, as before the button was pressed.
      button.addEventListener('click', () => {
        document.getElementById('canvas').focus();
        control.action();
      });
      actions.appendChild(button);
    });
    const picker = document.createElement('input');
    picker.type = 'file';
    picker.id = 'open-file';
    picker.hidden = true;
    // Every form the program's reader takes: listings and transcripts, CSV, x y lines, JSON.
    picker.accept = '.txt,.csv,.json,text/plain,text/csv,application/json';
    picker.addEventListener('change', () => {
      if (picker.files.length) open(picker.files[0]);
      picker.value = '';
    });
    actions.appendChild(picker);
    document.getElementById('side').prepend(actions);
    const canvas = document.getElementById('canvas');
    canvas.addEventListener('dragover', (event) => event.preventDefault());
    canvas.addEventListener('drop', (event) => {
      event.preventDefault();
      const [file, ...others] = event.dataTransfer.files;
      if (file) open(file, others.map((other) => other.name));
    });
    window.addEventListener('hashchange', openAddress);
  });
  return { linkFor, pressP, key };
})();
