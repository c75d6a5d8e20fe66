// The offline copy of the site: every file of one build in one cache, named by the build.
// The build (web/stamp-site.mjs, the last step of the site's assembly) puts BUILD and FILES before this text.
/* global BUILD, FILES */
'use strict';

const CACHE = 'watchpost-' + BUILD;

// The whole build or nothing: addAll keeps none if one file fails, and asks
// the server past the browser's own cache, so a new copy holds no old file.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

// The page asks for the new build when the player takes it; until then the
// old build keeps playing from its own cache.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

// Once in charge, the older builds' caches go, whole.
self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('watchpost-') && name !== CACHE)
    .map((name) => caches.delete(name)))));
});

// Every file of the site from this build's cache; anything else (a journal
// link, another site) from the network as usual.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((found) => found || fetch(event.request)));
});
