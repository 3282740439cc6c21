// The browser side of the engine's HTTP (linked with --js-library): one fetch() per transfer,
// without cookies or other credentials, with a total timeout and a body size limit. Answers go
// back to C++ through carrom_fetch_done; HttpWeb.cpp delivers them at the next frame.
mergeInto(LibraryManager.library, {
  $CarromFetch: { live: {} },

  // SDL's audio asks for this helper of newer emscripten releases: browsers start an audio
  // context suspended until the first touch, click or key, so resume it then.
  $autoResumeAudioContext: function (ctx) {
    var events = ['pointerdown', 'touchend', 'keydown', 'mousedown'];
    function resume() {
      if (ctx.state === 'running') return done();
      ctx.resume().then(function () { if (ctx.state === 'running') done(); }, function () {});
    }
    function done() { events.forEach(function (t) { document.removeEventListener(t, resume, true); }); }
    events.forEach(function (t) { document.addEventListener(t, resume, true); });
  },

  // Called once at start-up. SDL's audio code calls these two helpers from its inline scripts,
  // so they must be linked even though no C code names them.
  carrom_web_init__deps: ['$dynCall', '$autoResumeAudioContext'],
  carrom_web_init: function () {},

  carrom_fetch_start__deps: ['$CarromFetch', 'malloc', 'free'],
  carrom_fetch_start: function (id, urlPtr, bodyPtr, bodyLen, isPost, timeoutMs, maxBytes) {
    var url = UTF8ToString(urlPtr);
    var init = { method: isPost ? 'POST' : 'GET', credentials: 'omit', redirect: 'follow', cache: 'no-store' };
    if (isPost) {
      init.headers = { 'Content-Type': 'application/x-www-form-urlencoded' };
      init.body = HEAPU8.slice(bodyPtr, bodyPtr + bodyLen);
    }
    var controller = new AbortController();
    init.signal = controller.signal;
    var entry = { controller: controller, timedOut: false, aborted: false };
    CarromFetch.live[id] = entry;
    var timer = setTimeout(function () { entry.timedOut = true; controller.abort(); }, timeoutMs);

    function finish(status, bytes, error) {
      clearTimeout(timer);
      if (entry.aborted) return;
      delete CarromFetch.live[id];
      var data = 0;
      if (bytes && bytes.length) {
        data = _malloc(bytes.length);
        HEAPU8.set(bytes, data);
      }
      var err = 0;
      if (error) {
        var n = lengthBytesUTF8(error) + 1;
        err = _malloc(n);
        stringToUTF8(error, err, n);
      }
      _carrom_fetch_done(id, status, data, bytes ? bytes.length : 0, err);
      if (err) _free(err);
    }

    fetch(url, init).then(function (response) {
      var length = Number(response.headers.get('Content-Length') || 0);
      if (length > maxBytes) { controller.abort(); finish(0, null, 'body too large'); return; }
      return response.arrayBuffer().then(function (buf) {
        if (buf.byteLength > maxBytes) { finish(0, null, 'body too large'); return; }
        finish(response.status, new Uint8Array(buf), null);
      });
    }).catch(function (e) {
      if (entry.timedOut) finish(0, null, 'timeout');
      // The browser says no more than this about a refused, offline or cross-origin request.
      else finish(0, null, 'network error: ' + (e && e.message ? e.message : String(e)));
    });
  },

  carrom_fetch_abort__deps: ['$CarromFetch'],
  carrom_fetch_abort: function (id) {
    var entry = CarromFetch.live[id];
    if (!entry) return;
    entry.aborted = true;
    delete CarromFetch.live[id];
    entry.controller.abort();
  },
});
