// Starts the program's build that this page can run. Served cross-origin
// isolated (Cross-Origin-Opener-Policy: same-origin and
// Cross-Origin-Embedder-Policy: require-corp), the page has shared memory and
// runs the threaded build (ondrel-threads.js), whose NLI pool spreads a large
// curve over the processors. Otherwise a service worker of the page's own
// (service_worker.js), where the host serves one, re-serves the page's files
// with those two headers: once it controls the page, one reload makes the
// page isolated. Where nothing can (no service worker, not a secure context,
// an old browser), the one-thread build (ondrel.js) runs, and the page says
// so once, beside the program; the program's standard output stays its own.
(() => {
  const start = (threads) => {
    if (!threads) document.getElementById('one-thread').hidden = false;
    const script = document.createElement('script');
    script.src = threads ? 'ondrel-threads.js' : 'ondrel.js';
    document.body.appendChild(script);
  };
  if (self.crossOriginIsolated === true) return start(true);
  const workers = navigator.serviceWorker;
  const reloadedKey = 'ondrel-reloaded-for-isolation';
  if (!workers || !window.isSecureContext || workers.controller || sessionStorage.getItem(reloadedKey)) {
    return start(false);
  }
  workers.register('service_worker.js').then(() => workers.ready).then(() => {
    sessionStorage.setItem(reloadedKey, '1');
    location.reload();
  }, () => start(false));
})();
