// Runs before the game's main(): the data folder lives in IndexedDB. It is loaded into the
// in-memory file system first, and every change under it is copied back once the code that
// made it has returned to the browser, so a save store commit (journal written, files
// written, journal removed) reaches IndexedDB whole, in one transaction.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var dataHome = '/home/web_user/.local/share';
  FS.mkdirTree(dataHome);
  FS.mount(IDBFS, {}, dataHome);
  // Copying back starts only once the stored data is loaded, and never when it could not be:
  // a copy of a fresh start would overwrite what the browser may still hold.
  var loaded = false, pending = false, syncing = false, again = false;
  function failed(err) {
    var why = String((err && (err.message || err.name)) || err);
    console.error('harfriz: the browser did not keep the data: ' + why);
    if (Module.calledRun) Module.ccall('engine_web_storage_failed', null, ['string'], [why]);
    else Module.harfrizStorageError = why;
  }
  function sync() {
    pending = false;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) failed(err);
      if (again) { again = false; changed(dataHome + '/'); }
    });
  }
  function changed(path) {
    if (!loaded || typeof path !== 'string' || path.indexOf(dataHome + '/') !== 0 || pending) return;
    pending = true;
    setTimeout(sync, 0);
  }
  // Every way the game changes a file goes through one of these.
  function watch(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      changed(pathOf.apply(null, arguments));
      return result;
    };
  }
  var first = function (p) { return p; };
  watch('write', function (stream) { return stream.path; });
  watch('truncate', first);
  watch('ftruncate', function (fd) { var s = FS.getStream(fd); return s && s.path; });
  watch('unlink', first);
  watch('rmdir', first);
  watch('mkdir', first);
  watch('rename', function (from, to) { changed(from); return to; });
  addRunDependency('harfriz-data');
  FS.syncfs(true, function (err) {
    if (err) failed(err);
    else loaded = true;
    removeRunDependency('harfriz-data');
  });
});
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  if (Module.harfrizStorageError)
    Module.ccall('engine_web_storage_failed', null, ['string'], [Module.harfrizStorageError]);
});
