// The page's address may carry control points, #points=x,y;x,y;... in whole
// pixels of the canvas: the program then starts as `ondrel --points FILE`
// with them in a file of its own, and its start-up gives them as the clicks
// a user would make. A fragment that no clicks can make is said on the page,
// and the program starts empty.
Module.ondrelPoints = (() => {
  const file = '/points-from-address.txt';
  const maxPoints = 20;
  const fragment = /^#points=(.*)$/.exec(location.hash);
  if (!fragment) return {};

  const text = decodeURIComponent(fragment[1]);
  const pairs = text.split(';').map((pair) => /^(\d{1,3}),(\d{1,3})$/.exec(pair));
  const fits = pairs.length <= maxPoints &&
               pairs.every((pair) => pair && +pair[1] <= 639 && +pair[2] <= 479);
  if (!fits) {
    const note = document.createElement('p');
    note.id = 'points-note';
    note.setAttribute('role', 'status');
    note.textContent = 'The address holds no control points that clicks can make (#points=x,y;x,y;... ' +
                       `with 1 to ${maxPoints} whole pixels, x 0 to 639, y 0 to 479): the program starts empty.`;
    document.addEventListener('DOMContentLoaded', () => document.getElementById('side').prepend(note));
    return { refused: text };
  }
  Module.arguments = ['--points', file];
  Module.preRun = [].concat(Module.preRun || [], () => FS.writeFile(file, text + '\n'));
  return { points: pairs.map((pair) => [+pair[1], +pair[2]]) };
})();

// Copy link and Save: the control points the program prints on P, as a link
// to this page with #points= and as a text file. Both buttons sit above the
// output panel; nothing is sent anywhere.
Module.ondrelPointActions = (() => {
  const listingLine = /^P0: \(-?\d+,-?\d+\)(, P\d+: \(-?\d+,-?\d+\))*$/;
  let lastListing = null;      // the last line P printed, or null
  let awaitingListing = [];    // callbacks for the next one
  const print = Module.print;
  Module.print = (line) => {
    print(line);
    if (!listingLine.test(line)) return;
    lastListing = line;
    const waiting = awaitingListing;
    awaitingListing = [];
    waiting.forEach((callback) => callback(line));
  };

  // P pressed for the user, as the keyboard would press it.
  const pressP = () => new Promise((resolve) => {
    awaitingListing.push(resolve);
    for (const type of ['keydown', 'keyup']) {
      document.dispatchEvent(new KeyboardEvent(type, { key: 'p', code: 'KeyP', bubbles: true }));
    }
  });

  const linkFor = (listing) => {
    const pairs = [...listing.matchAll(/\((-?\d+),(-?\d+)\)/g)].map((match) => match[1] + ',' + match[2]);
    return location.origin + location.pathname + '#points=' + pairs.join(';');
  };

  // Where the clipboard is refused, the link stays in the address bar.
  const copyLink = async () => {
    const link = linkFor(await pressP());
    history.replaceState(null, '', link);
    await navigator.clipboard.writeText(link).catch((error) => console.warn('Copy link: ' + error.message));
  };

  const save = () => {
    if (lastListing === null) return;
    const anchor = document.createElement('a');
    anchor.href = URL.createObjectURL(new Blob([lastListing + '\n'], { type: 'text/plain' }));
    anchor.download = 'curve.txt';
    anchor.click();
    URL.revokeObjectURL(anchor.href);
  };

  document.addEventListener('DOMContentLoaded', () => {
    const actions = document.createElement('div');
    actions.id = 'point-actions';
    [
      { id: 'copy-link', text: 'Copy link', title: 'Press P and copy a link to this page with the control points',
        action: copyLink },
      { id: 'save', text: 'Save', title: 'Download the last line of control points that P printed', action: save },
    ].forEach((control) => {
      const button = document.createElement('button');
      button.id = control.id;
      button.textContent = control.text;
      button.title = control.title;
      button.addEventListener('click', control.action);
      actions.appendChild(button);
    });
    document.getElementById('side').prepend(actions);
  });
  return { linkFor, pressP };
})();
