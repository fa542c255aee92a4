// The service worker: every file of this build is cached on the first visit, so the game starts with
// the network cut. One cache per build (the version is the build's hash): a new build's worker fills its
// own cache, then deletes every older one, so the page never mixes files of two builds.
const VERSION = "@VERSION@";
const CACHE = "tablora-" + VERSION;
const FILES = ["./", @FILES@];

self.addEventListener("install", (event) => {
  // From the server, never the browser's HTTP cache: that may still hold the previous build's files,
  // which would fill this build's cache with a mix of both.
  const fresh = FILES.map((f) => new Request(f, { cache: "reload" }));
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("tablora-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE).then((c) => c.match(event.request, { ignoreSearch: true }).then((hit) => hit || fetch(event.request))));
});
