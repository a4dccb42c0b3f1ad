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
  const atNewest = () => panel.scrollHeight - panel.scrollTop - panel.clientHeight < 2;
  const showNewest = () => {
    followNewest = true;
    panel.scrollTop = panel.scrollHeight;
    newer.hidden = true;
  };
  panel.addEventListener('scroll', () => {
    followNewest = atNewest();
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
  Module.printErr = (line) => console.warn(line);
  Module.onExit = () => {
    byId('ended').hidden = false;
    document.body.classList.add('ended');
    byId('restart').focus();
  };
  // A new run starts empty: the address's points (those it was opened with,
  // or a link copied since) were the ended run's.
  byId('restart').addEventListener('click', () => {
    history.replaceState(null, '', location.pathname + location.search);
    location.reload();
  });
})();
