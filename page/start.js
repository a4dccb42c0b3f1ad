// The service worker (service_worker.js) keeps the page's files for offline
// starts and serves them cross-origin isolated, which a threaded build
// needs. On the first visit the page reloads once, before the program has
// started, so that the worker serves it; where there is no service worker
// (not a secure context) or it fails, the program starts as it is.
// loader.js starts the build the page can run: threaded where it is isolated.
const startProgram = () => {
  const script = document.createElement('script');
  script.src = 'loader.js';
  document.body.appendChild(script);
};
// true once the page is reloading to come under the worker.
const reloadForWorker = async () => {
  const reloadedKey = 'ondrel-reloaded-for-worker';
  if (!('serviceWorker' in navigator)) return false;
  const registration = await navigator.serviceWorker.register('service_worker.js');
  if (crossOriginIsolated || navigator.serviceWorker.controller || sessionStorage.getItem(reloadedKey)) return false;
  // A worker already active did not serve this load (a forced reload): it serves the next.
  const worker = registration.installing || registration.waiting;
  const controlled = !worker || await new Promise((resolve) => {
    navigator.serviceWorker.addEventListener('controllerchange', () => resolve(true), { once: true });
    worker.addEventListener('statechange', () => { if (worker.state === 'redundant') resolve(false); });
  });
  if (!controlled) return false;
  sessionStorage.setItem(reloadedKey, '1');
  location.reload();
  return true;
};
reloadForWorker().catch((error) => {
  console.warn('ondrel: no service worker:', error.message);
  return false;
}).then((reloading) => { if (!reloading) startProgram(); });
