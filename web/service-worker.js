// The page's service worker: the game plays offline after one visit. Each build has a worker of its
// own (the build's id below is stamped in by web/stamp-offline.py) with a cache of its own:
// - installing, it fetches the page's core files (build-files.json says which, with their SHA-256)
//   and keeps them only when every one is of this build; a server half-way through an update
//   fails the install, and the worker before it goes on serving its own whole build;
// - other files of the page (a level's assets) are kept as they are first loaded, again only when
//   they are this build's;
// - it takes over only once no page of the old build is open (no skipWaiting), and then drops the
//   old build's cache: a page never gets files of two builds.
'use strict';
var BUILD = '@EARSHOT_BUILD@';
var CACHE = 'earshot-' + BUILD;
var CACHE_PREFIX = 'earshot-';
var LIST = 'build-files.json';
// Never kept: the worker and its list (the browser checks them for a new build), the source archive.
var NEVER_KEPT = { 'sw.js': 1, 'build-files.json': 1, 'earshot-source.tar.gz': 1 };

var listPromise = null;
function buildList() {
  if (!listPromise) {
    listPromise = caches.open(CACHE).then(function (cache) {
      return cache.match(LIST).then(function (kept) {
        if (kept) return kept.json();
        return fetch(LIST, { cache: 'reload' }).then(function (r) { return r.json(); });
      });
    });
    // Not found now (offline, say): asked again next time.
    listPromise.catch(function () { listPromise = null; });
  }
  return listPromise;
}

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return ('0' + b.toString(16)).slice(-2); }).join('');
}

// The response if it is this build's file `name`, else a rejection naming the file.
function checked(name, response, list) {
  if (!response.ok) return Promise.reject(new Error(name + ': ' + response.status));
  return response.clone().arrayBuffer().then(function (body) { return crypto.subtle.digest('SHA-256', body); }).then(function (digest) {
    if (hex(digest) !== list.files[name]) throw new Error(name + ' is not of build ' + BUILD);
    return response;
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(fetch(LIST, { cache: 'reload' }).then(function (r) { return r.json(); }).then(function (list) {
    if (list.build !== BUILD) throw new Error('the server has build ' + list.build + ', this worker is ' + BUILD);
    return Promise.all(list.core.map(function (name) {
      return fetch(name, { cache: 'reload' }).then(function (r) { return checked(name, r, list); }).then(function (r) { return [name, r]; });
    })).then(function (responses) {
      return caches.open(CACHE).then(function (cache) {
        var puts = responses.map(function (pair) { return cache.put(pair[0], pair[1]); });
        puts.push(cache.put(LIST, new Response(JSON.stringify(list), { headers: { 'Content-Type': 'application/json' } })));
        return Promise.all(puts);
      });
    });
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf(CACHE_PREFIX) === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's file a request asks for ('index.html' for the page itself, whatever its options).
function fileOf(request) {
  var url = new URL(request.url);
  var scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || url.pathname.indexOf(scope.pathname) !== 0) return null;
  var name = decodeURIComponent(url.pathname.slice(scope.pathname.length));
  return name === '' ? 'index.html' : name;
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  var name = request.method === 'GET' ? fileOf(request) : null;
  if (!name || NEVER_KEPT[name]) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (kept) {
      if (kept) return kept;
      return fetch(request).then(function (response) {
        return buildList().then(function (list) {
          if (!list.files[name]) return response;
          return checked(name, response, list).then(function (r) { cache.put(name, r.clone()); return r; }, function () { return response; });
        });
      });
    });
  }));
});
