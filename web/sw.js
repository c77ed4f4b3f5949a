// The page's service worker: keeps the page's own files, so that it opens without a
// network once it has been visited. Each file is asked of the network first and kept
// fresh in the cache; without a network, the kept copy answers. Nothing else is stored.
"use strict";
const cacheName = "velkorin";
const files = [
  "./", "index.html", "page.js", "style.css", "velkorin.js", "velkorin-wasm.js",
  "manifest.webmanifest", "icon.svg", "icon-192.png", "icon-512.png",
];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)));
  self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(cacheName).then((cache) => cache.put(request, copy));
        }
        return response;
      })
      .catch(() => caches.match(request, { ignoreSearch: true })
        .then((kept) => kept ?? Response.error())),
  );
});
