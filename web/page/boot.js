// The page around the game: loading bar, notices (storage, updates, start-up failure) and the
// offline cache. The game itself is carrom.js + carrom.wasm + carrom.data.
(function () {
  'use strict';
  function $(id) { return document.getElementById(id); }
  function show(id, text) {
    var el = $(id);
    if (text) el.textContent = text;
    el.style.display = text === null ? 'none' : 'block';
  }

  var firstFrame = false;
  window.Module = {
    canvas: $('canvas'),
    // "Downloading data... (done/total)" while the packed assets arrive.
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) $('loading-fill').style.width = (100 * m[1] / m[2]).toFixed(1) + '%';
      if (text) $('loading-text').textContent = /Downloading/.test(text) ? 'Loading…' : 'Starting…';
    },
    monitorRunDependencies: function () {},
    onStorageProblem: function (text) { show('storage-problem', text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { show('failed', 'The game could not start: ' + what + '. Reloading the page may help.'); },
    postRun: [function () { show('loading', null); }],
  };
  // For the browser tests and benchmarks: when the first frame was drawn.
  Module.preRun = [function () {
    var mark = function () {
      if (!firstFrame && Module._carrom_web_scene_index && Module._carrom_web_scene_index() >= 0) {
        firstFrame = true;
        // From the start of the page's navigation.
        window.carromFirstFrameMs = performance.now();
        return;
      }
      requestAnimationFrame(mark);
    };
    requestAnimationFrame(mark);
  }];
  window.addEventListener('error', function (e) {
    if (!firstFrame) show('failed', 'The game could not start: ' + (e.message || 'a file failed to load') + '.');
  });

  // Offline play and updates: the service worker keeps this version's files.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    var hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('no offline cache: ' + e); });
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      // A first install takes control silently; a later one is a new version.
      if (hadController) show('update');
      hadController = true;
    });
    $('update').addEventListener('click', function () {
      // Saved progress is written through already; let the write finish first.
      var wait = function () {
        if (Module.carromStorageBusy && Module.carromStorageBusy()) { setTimeout(wait, 100); return; }
        location.reload();
      };
      if (Module.carromPersistNow) Module.carromPersistNow();
      wait();
    });
  }
})();
