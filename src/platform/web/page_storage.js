// The page's data folder: /data lives in the browser's IndexedDB. It is read in before the game
// starts, and written back after every save: the store's commit and the saved game's atomic write
// both fsync, so an fsync under /data asks for the write-back (not a timer). It runs once the
// frame that saved has returned: a save's own steps (temporary file, rename) are over by then.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  const dataDir = "/data";
  FS.mkdir(dataDir);
  FS.mount(IDBFS, {}, dataDir);
  let queued = false;
  let syncing = false;
  let again = false;
  let writes = 0;
  function persist() {
    if (syncing) {
      again = true;  // one more write-back once this one ends, with whatever came since
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error("storage: could not write the data folder to IndexedDB:", error);
      else writes++;
      if (again) {
        again = false;
        persist();
      }
    });
  }
  // The page's tests ask how many write-backs finished, and whether one is under way.
  Module.storageState = function () { return { writes: writes, busy: queued || syncing || again }; };
  function persistAfterFrame() {
    if (queued) return;
    queued = true;
    Promise.resolve().then(function () {
      queued = false;
      persist();
    });
  }
  // Files under the data folder are memory files; they share these stream operations (made with
  // the file system's first file, before this runs).
  const fileStream = MEMFS.ops_table.file.stream;
  const fsync = fileStream.fsync;
  fileStream.fsync = function (stream) {
    if (stream.path && stream.path.startsWith(dataDir + "/")) persistAfterFrame();
    return fsync ? fsync(stream) : 0;
  };
  // A page sent to the background may never come back: write what is there.
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") persist();
  });
  addRunDependency("snackboard-data");
  FS.syncfs(true, function (error) {
    if (error) console.error("storage: could not read the data folder from IndexedDB; starting afresh:", error);
    removeRunDependency("snackboard-data");
  });
});
