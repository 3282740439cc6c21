// Offline cache of one published version. The build writes the version and the file list in;
// a new version is a new sw.js, which the browser installs next to the old one, then activates.
'use strict';
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'carrom-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Checked with the server (a file the page has just loaded costs a "not modified"), so a new
    // version never stores an old file.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'no-cache' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k.indexOf('carrom-') === 0 && k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var req = event.request;
  if (req.method !== 'GET') return;
  var url = new URL(req.url);
  // Level and cross-promotion servers go to the network as they are.
  if (url.origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The game's own address (with or without index.html or a query) is the cached page; any
    // other page (privacy, terms) is itself.
    var scope = new URL(self.registration.scope).pathname;
    var start = req.mode === 'navigate' && (url.pathname === scope || url.pathname === scope + 'index.html');
    return cache.match(start ? './' : req, { ignoreSearch: start }).then(function (hit) {
      return hit || fetch(req);
    });
  }));
});
