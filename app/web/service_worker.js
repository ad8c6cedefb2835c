// SPDX-License-Identifier: MIT
// Keeps the whole build in the browser's cache, so the game plays offline after the first visit.
// The cache is named after the build: a new build fills a new cache and the old one is dropped.
"use strict";
const CACHE = "roadhaul-@RH_BUILD@";
const FILES = [@RH_FILES@];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("roadhaul-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The cache first (the files of a build never change), the network for anything else.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  const key = url.origin === location.origin && (url.pathname.endsWith("/") ? "./" : null);
  event.respondWith(
    caches.open(CACHE).then((c) => c.match(key || event.request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(event.request)));
});
