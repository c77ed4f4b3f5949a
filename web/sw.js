// The page's service worker: keeps the page's files, a version whole or not at all, so that
// the page opens without a network once it has been visited, and a page is never shown
// without all the files of its version. The files but the page itself are named by their
// content's hash, so a name always means the same bytes, in any version: they are answered
// from the cache, and any not kept from the network. A version is named by the hash of its
// page, and its worker lists its files; a version's cache is whole once it holds its page,
// which goes in after all the rest. The page is asked of the network first, past the
// browser's own cache: a page of a version kept whole is shown; one of a new version is
// shown once every file its worker lists has been fetched and kept, so that a new version
// shows at the first visit that can have all of it. Until then, and without a network,
// the newest version kept whole is shown. A new worker takes over once its version is kept
// whole; the versions before the one it replaces are dropped then, and that one is kept, as
// a page of it may still be open and ask for its files. Nothing else is stored.
"use strict";
const version = "@VERSION@"; // written by build_site.mjs: the hash of the page
const files = ["@FILES@"]; // written by build_site.mjs: the page and every file it names
const prefix = "velkorin-";
const cacheName = `${prefix}${version}`;

// The name of a version: the first ten hexadecimal digits of its page's SHA-256.
async function versionOf(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("").slice(0, 10);
}

// A response that the network gave whole, or a rejection.
async function fetched(name) {
  const response = await fetch(new Request(name, { cache: "no-cache" }));
  if (!response.ok) {
    throw new Error(`${name}: ${response.status}`);
  }
  return response;
}

// The headers of a page from the network for the bytes taken from it, which are decoded.
function pageHeaders(response) {
  const headers = new Headers(response.headers);
  headers.delete("Content-Encoding");
  headers.delete("Content-Length");
  return headers;
}

// Keeps a version whole, its page given as bytes with the response that brought them: every
// file of its list but the page, from any version's cache or else from the network, then
// the page. Nothing is kept unless every file came; rejects then.
async function keepWhole(name, list, page, response) {
  const names = list.filter((file) => file !== "./");
  // Each body read whole before anything is kept: a connection can break after the headers.
  const responses = await Promise.all(names.map(async (file) => {
    const response = (await caches.match(file)) ?? (await fetched(file));
    const { status, statusText, headers } = response;
    return new Response(await response.blob(), { status, statusText, headers });
  }));
  const cache = await caches.open(name);
  await Promise.all(names.map((file, i) => cache.put(file, responses[i])));
  await cache.put("./", new Response(page, { headers: pageHeaders(response) }));
}

// The page kept in the named version's cache, when that version is whole.
async function keptPage(name) {
  return (await caches.has(name)) ? (await caches.open(name)).match("./") : undefined;
}

// The page of the newest version kept whole, or undefined: caches are listed as they were made.
async function newestKeptPage() {
  const names = (await caches.keys()).filter((name) => name.startsWith(prefix)).reverse();
  for (const name of names) {
    const page = await keptPage(name);
    if (page !== undefined) {
      return page;
    }
  }
  return undefined;
}

// Whether the version of a page from the network is kept whole, or can be now: its worker,
// asked of the network, names the same version and lists its files, and all of them come.
async function wholeVersion(page, response) {
  const name = `${prefix}${await versionOf(page)}`;
  if ((await keptPage(name)) !== undefined) {
    return true;
  }
  try {
    const worker = await (await fetched("sw.js")).text();
    const named = /^const version = "([0-9a-f]+)";/m.exec(worker);
    const list = /^const files = (\[.*\]);/m.exec(worker);
    if (named === null || list === null || `${prefix}${named[1]}` !== name) {
      return false;
    }
    await keepWhole(name, JSON.parse(list[1]), page, response);
    return true;
  } catch {
    return false;
  }
}

// The page for a visit: the network's where its version is whole, else the newest kept whole,
// else whatever the network said.
async function pageFor(url) {
  const response = await fetch(url, { cache: "no-cache" }).catch(() => null);
  if (response?.ok) {
    const page = await response.arrayBuffer();
    if (await wholeVersion(page, response)) {
      return new Response(page, { headers: pageHeaders(response) });
    }
  }
  return (await newestKeptPage()) ?? response ?? Response.error();
}

self.addEventListener("install", (event) => {
  // All or nothing: this version is kept whole or the install fails, and the old version
  // stays. The page must be this version's, not one put on the server before or after it.
  event.waitUntil((async () => {
    if ((await keptPage(cacheName)) === undefined) {
      const response = await fetched("./");
      const page = await response.arrayBuffer();
      if ((await versionOf(page)) !== version) {
        throw new Error("the page on the server is of another version");
      }
      await keepWhole(cacheName, files, page, response);
    }
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  // The newest other version is the one replaced (caches are listed as they were made).
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith(prefix) && name !== cacheName)
      .slice(0, -1)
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
    event.respondWith(pageFor(request.url));
    return;
  }
  // A request that the network dropped is asked once more before the page is told.
  event.respondWith(caches.match(request, { ignoreSearch: true })
    .then((kept) => kept ?? fetch(request).catch(() => fetch(request))));
});
