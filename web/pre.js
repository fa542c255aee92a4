// Runs inside the game's module before main (linked with --pre-js).
// The data folder lives in IndexedDB: read before main starts; every crash-safe save (a rename into
// /data) is written back to IndexedDB at once, and again when the page is hidden.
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
});

// One write-back at a time; a save asked for meanwhile runs after it. tabloraSaved() resolves once
// everything saved so far is in IndexedDB.
(function () {
  var busy = false, again = false, waiters = [];
  function run() {
    busy = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.error("Tablora: the game could not be saved in the browser", err);
      Module.tabloraSaveError = err ? String(err) : "";
      if (again) return run();
      busy = false;
      var w = waiters;
      waiters = [];
      w.forEach(function (f) { f(!err); });
    });
  }
  Module.tabloraPersist = function () {
    if (busy) again = true; else run();
  };
  Module.tabloraSaved = function () {
    return new Promise(function (resolve) {
      if (!busy) return resolve(true);
      waiters.push(resolve);
    });
  };
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && typeof FS !== "undefined" && FS.syncfs) Module.tabloraPersist();
  });
})();
