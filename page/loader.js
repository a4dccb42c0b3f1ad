// Starts the program's build that this page can run. Served cross-origin
// isolated (Cross-Origin-Opener-Policy: same-origin and
// Cross-Origin-Embedder-Policy: require-corp, sent by the host or added by
// the page's service worker), the page has shared memory and runs the
// threaded build (ondrel-threads.js), whose NLI pool spreads a large curve
// over the processors. Otherwise the one-thread build (ondrel.js) runs, and
// the page says so once, beside the program; the program's standard output
// stays its own.
(() => {
  const threads = self.crossOriginIsolated === true;
  if (!threads) document.getElementById('one-thread').hidden = false;
  const script = document.createElement('script');
  script.src = threads ? 'ondrel-threads.js' : 'ondrel.js';
  document.body.appendChild(script);
})();
