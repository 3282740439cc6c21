// Runs inside the game's module before it starts (linked with --pre-js).
//
// Storage: the data folder /data lives in the browser's IndexedDB. It is read before the game
// starts, and every change the game makes there (a save writes, syncs and renames) is written
// through to IndexedDB at the end of that frame, so a reload or a killed tab loses nothing that
// was saved. A full or refused storage is reported to the page (Module.onStorageProblem).
//
// Back: the browser's back gesture is the game's back key while the game is off its home
// screen; on the home screen it leaves the page, as the back key leaves an app.
(function () {
  var DATA = '/data';
  var dirty = false, syncing = false, mounted = false;

  function problem(text) { if (Module.onStorageProblem) Module.onStorageProblem(text); }
  function describe(err) {
    var name = (err && (err.name || (err.target && err.target.error && err.target.error.name))) || '';
    if (/quota/i.test(name)) return 'The browser\u2019s storage is full: progress cannot be saved. Free some space for this site.';
    return 'The browser refused to store this game\u2019s progress (' + (name || String(err)) + '): it will be lost when the page closes.';
  }

  function persist() {
    if (!mounted || syncing || !dirty) return;
    dirty = false;
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) { dirty = true; problem(describe(err)); }
      else problem(null);
      if (dirty) setTimeout(persist, 250);
      else if (Module.onStorageSaved) Module.onStorageSaved();
    });
  }
  Module.carromPersistNow = persist;
  Module.carromStorageBusy = function () { return dirty || syncing; };

  // The developer log changes every few frames and is no progress: it rides along with the next
  // real change instead of costing a write of its own.
  function underData(path) {
    return typeof path === 'string' && (path === DATA || path.indexOf(DATA + '/') === 0) && !/\/carrom\.log$/.test(path);
  }
  function watch(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      if (underData(pathOf.apply(null, arguments))) dirty = true;
      return result;
    };
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    watch('write', function (stream) { return stream && stream.path; });
    watch('rename', function (from) { return from; });
    watch('unlink', function (path) { return path; });
    watch('rmdir', function (path) { return path; });
    watch('mkdir', function (path) { return path; });
    watch('truncate', function (path) { return typeof path === 'string' ? path : ''; });
    watch('ftruncate', function (fd) { var s = FS.getStream(fd); return s && s.path; });

    FS.mkdir(DATA);
    try {
      FS.mount(IDBFS, {}, DATA);
    } catch (e) {
      problem(describe(e));
      return;
    }
    addRunDependency('carrom-data');
    var done = false;
    function ready(err) {
      if (done) return;
      done = true;
      if (err) problem(describe(err));
      else mounted = true;
      dirty = false;
      removeRunDependency('carrom-data');
    }
    // A browser that never answers (some private modes) must not keep the game from starting.
    setTimeout(function () { ready({ name: 'no answer from IndexedDB' }); }, 8000);
    try {
      FS.syncfs(true, ready);
    } catch (e) {
      ready(e);
    }
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
  });

  Module.postMainLoop = function () {
    persist();
    followHistory();
  };
  document.addEventListener('visibilitychange', function () { if (document.hidden) persist(); });
  window.addEventListener('pagehide', persist);

  // One history entry stands for "inside the game" while it is off the home screen.
  var pushed = false, ignorePop = false;
  function atHome() { return !Module._carrom_web_scene_index || Module._carrom_web_scene_index() <= 0; }
  function followHistory() {
    if (!Module._carrom_web_scene_index) return;
    if (!atHome() && !pushed) {
      history.pushState({ carrom: 'in-game' }, '');
      pushed = true;
    } else if (atHome() && pushed && history.state && history.state.carrom === 'in-game') {
      // Home by the game's own button: drop the entry so the next back gesture leaves.
      pushed = false;
      ignorePop = true;
      history.back();
    }
  }
  window.addEventListener('popstate', function () {
    if (ignorePop) { ignorePop = false; return; }
    if (!pushed) return;
    pushed = false;
    if (!atHome() && Module._carrom_web_back) Module._carrom_web_back();
  });

})();
