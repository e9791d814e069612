// The site's service worker: it keeps every file of one version of the site
// in a cache named after that version, and answers the page's requests from
// it, so that the game loads and plays with no network once it has been
// opened. A new version served (this file, with its new version and list)
// is fetched in full into a cache of its own while the old one keeps
// serving; it takes over when the page asks it to, at the page's start
// (page.js), and the old cache is then removed. web/finish_site.mjs fills in
// the version and the list of files when the site is built.
const version = '@VERSION@';
const files = ['./', @FILES@];
const cacheName = `trudgemere-${version}`;

self.addEventListener('install', (event) => {
  // Every file straight from the server, never from the browser's HTTP cache,
  // so that the cache holds one version whole.
  event.waitUntil(caches.open(cacheName).then((cache) =>
    cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith('trudgemere-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's address options (?speed=, ?seed=) do not change the files.
  event.respondWith(caches.open(cacheName)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((cached) => cached ?? fetch(request)));
});
