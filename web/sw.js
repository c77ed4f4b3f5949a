// The page's service worker: keeps one version of the page's files, all of them together,
// so that the page opens without a network once it has been visited. The files but the page
// itself are named by their content's hash, so a name always means the same bytes: they are
// answered from the cache, and any not kept from the network. The page is asked of the
// network first, past the browser's own cache, so that a new version shows at the next
// visit; without a network, the kept page answers, which names the kept files. A new
// version's files are all fetched before its worker takes over, and the old set is dropped
// only then. Nothing else is stored.
"use strict";
const version = "@VERSION@"; // written by build_site.mjs: the hash of the page
const files = ["@FILES@"]; // written by build_site.mjs: the page and every file it names
const cacheName = `velkorin-${version}`;

self.addEventListener("install", (event) => {
  // All or nothing: one failed request fails the install, leaves no part of this version
  // kept, and the old version stays.
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: "no-cache" }))))
    .catch((error) => caches.delete(cacheName).then(() => Promise.reject(error)))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith("velkorin") && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// Whether the request is for the page itself, whose name does not change with its content.
function isPage(url) {
  const path = url.pathname;
  const scope = new URL(self.registration.scope).pathname;
  return path === scope || path === `${scope}index.html`;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) {
    return;
  }
  if (isPage(url)) {
    event.respondWith(fetch(request.url, { cache: "no-cache" })
      .then((response) => (response.ok ? response : Promise.reject(new Error("not ok"))))
      .catch(() => caches.open(cacheName).then((cache) => cache.match("./"))
        .then((kept) => kept ?? Response.error())));
    return;
  }
  // A request that the network dropped is asked once more before the page is told.
  event.respondWith(caches.match(request, { ignoreSearch: true })
    .then((kept) => kept ?? fetch(request).catch(() => fetch(request))));
});
