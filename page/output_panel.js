// The page's output panel: the program's standard output, a line at a time,
// and the notice that the program has ended with the way to start it again.
// In a threaded build this script runs in every worker too, where there is
// no page.
if (typeof document !== 'undefined') (() => {
  const byId = (id) => document.getElementById(id);
  // The panel follows the newest line while it shows the end; scrolled up, it
  // stays where the reader is and offers the way back to the newest lines.
  const panel = byId('console');
  const newer = byId('newer');
  let followNewest = true;
  let scrollPending = false;
  // Where the panel last put its top itself: a scroll event of its own comes
  // a frame later, when more lines may have come in below, so only a move
  // above that place is the reader's.
  let placedTop = 0;
  const atNewest = () => panel.scrollHeight - panel.scrollTop - panel.clientHeight < 2;
  const showNewest = () => {
    followNewest = true;
    panel.scrollTop = panel.scrollHeight;
    placedTop = panel.scrollTop;
    newer.hidden = true;
  };
  panel.addEventListener('scroll', () => {
    followNewest = atNewest() || (followNewest && panel.scrollTop >= placedTop - 1);
    if (followNewest) newer.hidden = true;
  });
  newer.addEventListener('click', showNewest);
  // Scrolled once a frame, however many lines came in it.
  const scrollToNewLines = () => {
    scrollPending = false;
    if (followNewest) showNewest();
    else newer.hidden = false;
  };
  const appendConsoleLine = (line) => {
    console.log(line);
    panel.append(line + '\n');
    if (!scrollPending) requestAnimationFrame(scrollToNewLines);
    scrollPending = true;
  };
  Module.print = appendConsoleLine;
  // The threaded build's wait for its workers at the end of a Recompute is
  // a short busy-wait on the main thread, measured harmless; Emscripten's
  // once-a-run warning about it is not the program's and is left out.
  Module.printErr = (line) => {
    if (!line.startsWith('Blocking on the main thread is very dangerous')) console.warn(line);
  };
  Module.onExit = () => {
    byId('ended').hidden = false;
    document.body.classList.add('ended');
    // The window is dead: out of the accessibility tree and the Tab order.
    byId('window').inert = true;
    byId('restart').focus();
  };
  // A new run starts empty: the address's points (those it was opened with,
  // or a link copied since) were the ended run's.
  byId('restart').addEventListener('click', () => {
    history.replaceState(null, '', location.pathname + location.search);
    location.reload();
  });
})();
