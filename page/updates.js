// A new build of the page: its service worker (service_worker.js) waits
// while this page runs, and the page says that a new version is ready, with
// a button that reloads into it. Nothing reloads unless the user asks: the
// points drawn stay until then.
(() => {
  if (!('serviceWorker' in navigator)) return;
  let reloadAsked = false;
  const offer = (worker) => {
    if (document.getElementById('update-note')) return;
    const note = document.createElement('p');
    note.id = 'update-note';
    note.setAttribute('role', 'status');
    const button = document.createElement('button');
    button.id = 'update-reload';
    button.textContent = 'Reload into it';
    button.addEventListener('click', () => {
      reloadAsked = true;
      worker.postMessage('take-over');
    });
    note.append('A new version of this page is ready. ', button);
    document.querySelector('main').before(note);
  };
  // The new worker has taken over at the user's word: this page's files are the old build's.
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (reloadAsked) location.reload();
  });
  navigator.serviceWorker.ready.then((registration) => {
    const watch = (worker) => {
      const installed = () => worker.state === 'installed' && navigator.serviceWorker.controller;
      if (installed()) offer(worker);
      else worker.addEventListener('statechange', () => { if (installed()) offer(worker); });
    };
    if (registration.waiting) watch(registration.waiting);
    if (registration.installing) watch(registration.installing);
    registration.addEventListener('updatefound', () => watch(registration.installing));
  });
})();
