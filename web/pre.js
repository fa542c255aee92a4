// Runs inside the game's module before main (linked with --pre-js).
// The data folder lives in IndexedDB: read before main starts; every save is written back to IndexedDB
// right after the game's frame (the write-back's walk of the folder is none of the frame's work), and at
// once when the page is hidden. The game keeps its saves of /data in memory until then
// (FileSystem::SetHeldInMemory): a write-back writes them into the folder first.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("tablora-data");
  FS.syncfs(true, function (err) {
    if (err) console.error("Tablora: cannot read the saved game from IndexedDB", err);
    removeRunDependency("tablora-data");
  });
  var rename = FS.rename;
  FS.rename = function (from, to) {
    var r = rename.apply(FS, arguments);
    if (String(to).indexOf("/data/") === 0) Module.tabloraPersist();
    return r;
  };
  var close = FS.close;
  FS.close = function (stream) {
    var written = stream && (stream.flags & 3) !== 0 && String(stream.path).indexOf("/data/") === 0;
    var r = close.apply(FS, arguments);
    if (written) Module.tabloraPersist();
    return r;
  };
});

// One write-back at a time; a save asked for meanwhile runs after it. Every request has a ticket (the
// game's settings store asks for the one of its write and polls its outcome: a save is a success only
// once IndexedDB holds it). A write-back covers every request made before it started; a later one that
// succeeds also stores what an earlier failed one did not. tabloraSaved() resolves once everything saved
// so far is in IndexedDB (true) or its write-back failed (false).
(function () {
  var busy = false, again = false, waiters = [], flushing = false;
  var requested = 0, storedThrough = 0, failedThrough = 0, lastError = "";
  function run() {
    busy = true;
    again = false;
    var covers = requested;
    // The saves the game kept in memory go into the folder first (their writes ask for nothing more).
    flushing = true;
    var unwritten = Module._tablora_flush_writes ? Module._tablora_flush_writes() : 0;
    flushing = false;
    var flushError = unwritten ? new Error(UTF8ToString(unwritten)) : null;
    FS.syncfs(false, function (err) {
      err = err || flushError;
      if (err) {
        console.error("Tablora: the game could not be saved in the browser", err);
        failedThrough = covers;
        lastError = String((err && err.message) || err || "unknown error").replace(/[\s.]+$/, "");
      } else {
        storedThrough = covers;
      }
      Module.tabloraSaveError = err ? lastError : "";
      if (Module._tablora_wake) Module._tablora_wake(); // the game's loop may be paused on a quiet table
      if (again) return run();
      busy = false;
      var w = waiters;
      waiters = [];
      w.forEach(function (f) { f(!err); });
    });
  }
  // now: write back at once (the page is going away); otherwise in a task of its own after this one.
  Module.tabloraPersist = function (now) {
    if (flushing) return requested;
    requested++;
    if (busy) {
      again = true;
    } else if (now) {
      run();
    } else {
      busy = true; // a write-back is on its way: tabloraSaved waits for it
      setTimeout(run, 0);
    }
    return requested;
  };
  Module.tabloraPersistTicket = function () { return requested; };
  // state 0: stored, 1: pending, 2: failed (error: the browser's words).
  Module.tabloraPersistOutcome = function (ticket) {
    if (ticket <= storedThrough) return { state: 0 };
    if (ticket <= failedThrough) return { state: 2, error: lastError };
    return { state: 1 };
  };
  Module.tabloraSaved = function () {
    return new Promise(function (resolve) {
      if (!busy) return resolve(!Module.tabloraSaveError);
      waiters.push(resolve);
    });
  };
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && typeof FS !== "undefined" && FS.syncfs) Module.tabloraPersist(true);
  });
})();
