// Runs inside the game's module before it starts: the profile folder on IndexedDB, loaded before
// main(), and the sync that the game asks for after each save and that the page does on hide.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/profile");
  FS.mount(IDBFS, {}, "/profile");
  addRunDependency("profile");
  FS.syncfs(true, function (err) {
    if (err) console.error("profile: cannot read the stored profile:", err);
    removeRunDependency("profile");
  });
});

// One sync at a time; a sync asked for meanwhile runs once the current one is done.
(function () {
  var running = false, again = false;
  var storage = { pending: 0, synced: 0, failed: 0 };
  Module["gyroStorage"] = storage;
  function run() {
    running = true;
    again = false;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) { storage.failed++; console.error("profile: not stored in the browser:", err); }
      else storage.synced++;
      if (again) run(); else storage.pending = 0;
    });
  }
  Module["gyroPersist"] = function () {
    storage.pending = 1;
    if (running) again = true; else run();
  };
  addEventListener("pagehide", function () {
    if (Module["_gyro_page_hidden"] && runtimeInitialized) Module["_gyro_page_hidden"]();
  });
})();
