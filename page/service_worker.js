// The page's service worker: it keeps the files of one build in a cache of
// that build's name, so that a page served once starts again with no network,
// and it serves the page's own files with the two headers of cross-origin
// isolation, so that a threaded build runs on a static host that sends none.
// scripts/web-build writes the build's name and its files in place of the two
// markers below; a new build is a new worker, whose cache replaces the old
// once it takes over: it waits until the page the user is drawing in asks it
// to (updates.js, when the user chooses to reload into the new version).
const build = '@ONDREL_BUILD@';
const files = [/* @ONDREL_FILES@ */];
const cacheName = 'ondrel-' + build;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // The network, not the HTTP cache: the files must be this build's.
    await cache.addAll(['./', ...files].map((file) => new Request(file, { cache: 'reload' })));
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The response with the headers that make the page cross-origin isolated.
function isolated(response) {
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const cached = await cache.match(request, { ignoreSearch: true });
    return isolated(cached || await fetch(request));
  })());
});
