// Tamoril's service worker: keeps one version of the page's files, all of
// them, so that the game opens and plays with no network, and serves only
// that set, so that a page never mixes two versions (tamoril.js and
// tamoril.wasm must come from one build).
//
// scripts/build-web.sh writes in the version's cache name and every file of
// dist/web with its SHA-256. A new version (a new sw.js) fetches its whole set
// beside the old one and checks each file against its digest: a host or a
// proxy that still hands out an older file fails the installation, and the
// old version plays on. It waits until the page lets it take over (the page
// does so at once when no game has started), then removes the older sets.
'use strict';

const CACHE = '@TAMORIL_CACHE@';
const FILES = @TAMORIL_FILES@;
const PREFIX = 'tamoril-';

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map(async (file) => {
      // Past the browser's own cache: the files as the host has them now.
      const response = await fetch(new Request(file.name, {cache: 'reload'}));
      if (!response.ok) throw new Error(`${file.name}: ${response.status}`);
      const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
      if (digest !== file.sha256) throw new Error(`${file.name} is not this version's file`);
      await cache.put(file.name, response);
    }));
  })().catch(async (error) => {
    await caches.delete(CACHE);
    throw error;
  }));
});

self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  })());
});

// The page's own files come from this version's set only; anything else (and
// a file this set lacks) from the network, as without a service worker.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  if (!FILES.some((file) => file.name === name)) return;
  event.respondWith((async () => (await caches.match(name, {cacheName: CACHE})) || fetch(request))());
});
