// SPDX-License-Identifier: MIT
// The page around the game's canvas: starts the game with its command line, keeps the data folder
// in the browser's storage (IndexedDB), and on the first tap goes full screen, turns to landscape
// where the browser allows it, unlocks sound and asks for the tilt sensor where a browser asks.
"use strict";

(function () {
  const status = document.getElementById("status");
  const log = [];  // what the game wrote, for the page's tests
  const keep = (line) => { log.push(line); if (log.length > 2000) log.shift(); };

  // The data folder in IndexedDB: read in before the game starts, written back after each
  // committed write (the game calls sync()), in one IndexedDB transaction a time, so a page closed
  // half-way keeps the last whole copy. A browser that refuses the storage (a private window, a
  // full quota) leaves the game playing with its saves in memory and its warning shown.
  const storage = {
    mounted: false,  // the data folder is IndexedDB's (else it lives in memory only)
    refused: false,
    reason: "",
    busy: false,
    again: false,
    refuse(err) {
      this.refused = true;
      this.reason = String(err && (err.message || err.name || err));
      keep("storage: the browser refuses to keep the saves (" + this.reason + ")");
    },
    sync() {
      if (!this.mounted) return;  // refused for good: nothing to copy to
      if (this.busy) { this.again = true; return; }
      this.busy = true;
      let done = false;
      const finish = (err) => {
        if (done) return;
        done = true;
        this.busy = false;
        if (err) this.refuse(err);
        else this.refused = false;
        if (this.again) { this.again = false; this.sync(); }
      };
      try { FS.syncfs(false, finish); } catch (e) { finish(e); }
    },
  };

  function mountData() {
    FS.mkdir("/data");
    try {
      if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB");
      FS.mount(IDBFS, {}, "/data");
      storage.mounted = true;
    } catch (e) {
      storage.refuse(e);
      return;
    }
    addRunDependency("rh-data");
    let done = false;
    const loaded = (err) => {
      if (done) return;
      done = true;
      if (err) storage.refuse(err);
      removeRunDependency("rh-data");
    };
    try { FS.syncfs(true, loaded); } catch (e) { loaded(e); }
  }

  // The command line: the content and data folders, and any options in the page's address
  // (?args=--fps). Whether the network is there the game asks the page as it plays.
  const args = ["--content-dir", "/content", "--data-dir", "/data"];
  const extra = new URLSearchParams(location.search).get("args");
  if (extra) args.push(...extra.split(" ").filter(Boolean));

  const started = performance.now();
  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    preRun: [mountData],
    print: (t) => { keep(t); console.log(t); },
    printErr: (t) => { keep(t); console.warn(t); },
    setStatus: () => {},
    rhStorage: storage,
    rhLog: log,
    rhFirstFrame() {
      this.rhFirstFrameMs = performance.now();
      status.classList.add("gone");
    },
    // The game quit (its exit dialog): a page cannot close itself, so it offers to start again.
    rhQuit() {
      status.classList.remove("gone");
      status.textContent = "Thanks for playing roadhaul. Tap to play again.";
      status.style.pointerEvents = "auto";
      status.addEventListener("click", () => location.reload(), { once: true });
    },
    onAbort: (what) => {
      status.classList.remove("gone");
      status.textContent = "roadhaul stopped: " + what;
    },
  };
  window.rhStarted = started;

  // The first tap: full screen, landscape, sound, and the tilt sensor's permission (asked for by
  // some browsers, and only from a tap). Each is allowed to fail: a browser that cannot do one
  // still plays.
  let firstTapDone = false;
  function firstTap() {
    if (firstTapDone) return;
    firstTapDone = true;
    const root = document.documentElement;
    const full = root.requestFullscreen || root.webkitRequestFullscreen;
    if (full && !document.fullscreenElement) {
      try {
        Promise.resolve(full.call(root, { navigationUI: "hide" }))
          .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
          .catch(() => {});
      } catch (e) { /* not allowed here */ }
    }
    const sdl = window.Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume().catch(() => {});
    if (typeof DeviceOrientationEvent !== "undefined" && typeof DeviceOrientationEvent.requestPermission === "function")
      DeviceOrientationEvent.requestPermission().catch(() => {});
  }
  for (const type of ["touchend", "mouseup", "keydown"]) window.addEventListener(type, firstTap, { capture: true });

  // Put away, the page stops its frames (the game waits as a phone app in the background does):
  // the sound holds still too, and what is in memory goes to storage.
  document.addEventListener("visibilitychange", () => {
    const hidden = document.visibilityState === "hidden";
    const sdl = window.Module.SDL2;
    if (sdl && sdl.audioContext) (hidden ? sdl.audioContext.suspend() : sdl.audioContext.resume()).catch(() => {});
    if (hidden && window.FS) storage.sync();
  });

  // Offline play after the first visit.
  if ("serviceWorker" in navigator && window.isSecureContext)
    navigator.serviceWorker.register("service_worker.js").catch((e) => keep("service worker: " + e));
})();
