// Starts the program's build that this page can run, or says in one sentence
// on the page what the browser lacks for it (never in the program's output
// panel, which stays the program's own). The threaded build
// (ondrel-threads.js), whose NLI pool spreads a large curve over the
// processors, needs shared memory: a page served cross-origin isolated
// (Cross-Origin-Opener-Policy: same-origin and Cross-Origin-Embedder-Policy:
// require-corp, sent by the host or added by the page's service worker) in a
// browser that gives it SharedArrayBuffer, Atomics and shared WebAssembly
// memory. Otherwise the one-thread build (ondrel.js) runs, and the page says
// so once, beside the program.
(() => {
  // The program cannot start: the sentence alone, without the window's empty place.
  const note = (text) => {
    const element = document.getElementById('page-note');
    element.textContent = text;
    element.hidden = false;
    document.body.classList.add('cannot-start');
  };
  if (typeof WebAssembly !== 'object') {
    return note('This browser runs no WebAssembly, which the program is made of: turn WebAssembly on, ' +
                'or open the page in a browser that has it.');
  }
  // The backend's half in the page makes the canvas's WebGL context before
  // the program starts (one context: making one costs the page's main thread
  // much), and calls this if it cannot.
  self.Module = Object.assign(self.Module || {}, {
    onNoWebGL: () => note('This browser gives the page no WebGL, which the program draws with: turn WebGL or ' +
                          'hardware acceleration on, or open the page in another browser.'),
  });
  const sharedMemory = () => {
    try {
      return typeof SharedArrayBuffer === 'function' && typeof Atomics === 'object' &&
             new WebAssembly.Memory({ initial: 1, maximum: 1, shared: true }).buffer instanceof SharedArrayBuffer;
    } catch (error) {
      return false;
    }
  };
  const isolated = self.crossOriginIsolated === true;
  const threads = isolated && sharedMemory();
  if (!threads) {
    const oneThread = document.getElementById('one-thread');
    if (isolated) {
      oneThread.textContent = 'This browser gives the page no shared memory, so the program runs on one thread: ' +
                              'large curves are computed more slowly.';
    }
    oneThread.hidden = false;
  }
  const script = document.createElement('script');
  script.src = threads ? 'ondrel-threads.js' : 'ondrel.js';
  document.body.appendChild(script);
})();
