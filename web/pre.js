// The page's side of the game (put before the game's own JavaScript): the command line read from
// the page's address, the store kept in the browser's database, one tab at a time, sound after the
// first touch (SDL's audio resumes itself then), and the browser's back button as the back key.
//
//   index.html                                  the game
//   index.html?seed=S                           the game with a seed
//   index.html?layout=portrait|landscape        the game laid out standing or lying (default: the window's
//                                               shape, turning with it)
//   index.html?autoplay=1&level=N&seed=S        the bot plays level N (its line goes to the console)
//   index.html?prefs=1                          the stored preferences, printed to the console
(function () {
  var params = new URLSearchParams(location.search);
  var args = ['--data-dir', '/data'];
  var windowed = true;
  if (params.get('autoplay') === '1') {
    args.push('--headless', '--autoplay', '--level', params.get('level') || '1', '--seed', params.get('seed') || '1');
    windowed = false;
  } else if (params.get('prefs') === '1') {
    args = ['prefs', '--data-dir', '/data'];
    windowed = false;
  } else if (params.has('seed')) {
    args.push('--seed', params.get('seed'));
  }
  // A page wider than high lays the game out lying down, and the game turns when the page turns
  // (a phone turned on its side, a browser window made wider than high). ?layout=portrait or
  // landscape keeps that layout, letterboxed whatever the window's shape.
  var layout = params.get('layout') || (innerWidth > innerHeight ? 'landscape' : 'portrait');
  if (windowed && layout === 'landscape') {
    args.push('--landscape');
    document.documentElement.classList.add('landscape');
  }
  if (windowed && !params.has('layout')) {
    window.addEventListener('resize', function () {
      var wide = innerWidth > innerHeight;
      if (wide === document.documentElement.classList.contains('landscape')) return;
      document.documentElement.classList.toggle('landscape', wide);
      if (Module['_orvanta_page_shape']) Module['_orvanta_page_shape'](wide ? 1 : 0);
    });
  }
  Module['arguments'] = args;
  Module['canvas'] = document.getElementById('canvas');
  Module['print'] = function (text) { console.log(text); };
  Module['printErr'] = function (text) { console.warn(text); };
  Module['orvantaStoreKept'] = 0;  // copies of the store the browser has confirmed

  // Every write to the browser's database waits until the browser says it is on disk.
  var transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, options) {
    if (mode === 'readwrite') options = Object.assign({ durability: 'strict' }, options || {});
    return transaction.call(this, stores, mode, options);
  };

  // The data folder is a copy of the browser's database, read before the game starts and written
  // back, whole, in one transaction after each save: a reload during that write leaves the copy
  // of the save before.
  var copying = false, again = false;
  Module['orvantaPersist'] = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.error('orvanta: the store could not be kept in the browser (' + error + ')');
      else Module['orvantaStoreKept']++;
      if (again) { again = false; Module['orvantaPersist'](); }
    });
  };

  // One game at a time, as on a desktop: a second tab waits a moment (a reload of the first one
  // lets go of it as it goes) and is then refused.
  function takeLock(done) {
    if (!windowed || !navigator.locks) { Module['orvantaLockHeld'] = !windowed; done(); return; }
    var options = typeof AbortSignal.timeout === 'function' ? { signal: AbortSignal.timeout(2000) } : { ifAvailable: true };
    navigator.locks.request('orvanta-game', options, function (lock) {
      Module['orvantaLockHeld'] = !!lock;
      done();
      return lock ? new Promise(function () {}) : undefined;  // held until the page goes
    }).catch(function () { Module['orvantaLockHeld'] = false; done(); });
  }

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    ENV['ORVANTA_ASSETS_DIR'] = '/assets';
    ENV['ORVANTA_FONT'] = '/fonts/DejaVuSans.ttf';
    // The game's loop gives the browser its thread between frames; SDL must not pause inside a
    // frame on its own as well (only the loop can pause: the build makes no other code able to).
    ENV['SDL_EMSCRIPTEN_ASYNCIFY'] = '0';
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('orvanta-store');
    takeLock(function () {
      FS.syncfs(true, function (error) {
        if (error) console.error('orvanta: the store kept in the browser cannot be read (' + error + ')');
        removeRunDependency('orvanta-store');
      });
    });
  });

  // When the game's main began and ended (the benchmark reads them).
  Module['onRuntimeInitialized'] = function () { Module['orvantaStartedAt'] = performance.now(); };
  Module['orvantaFinished'] = function (status) {
    Module['orvantaEndedAt'] = performance.now();
    Module['orvantaPersist']();
    var wait = setInterval(function () {
      if (copying) return;
      clearInterval(wait);
      Module['orvantaExitStatus'] = status;
      if (windowed && typeof orvantaPageEnded === 'function') orvantaPageEnded(status);
    }, 10);
  };

  // The tests' questions to the running game (web/test_hooks.cpp). Its exports are called
  // straight, not through ccall, which waits for the game's loop to end when the loop is between
  // frames.
  Module['orvantaAsk'] = function (hook, text) {
    var arg = 0;
    if (text !== undefined) {
      var size = lengthBytesUTF8(text) + 1;
      arg = _malloc(size);
      stringToUTF8(text, arg, size);
    }
    var answer = Module['_orvanta_' + hook](arg);
    if (arg) _free(arg);
    return typeof answer === 'number' && hook !== 'score' ? UTF8ToString(answer) : answer;
  };

  // The back button: the page keeps an entry of its own in the history, and going back from it
  // is the back key.
  if (windowed) {
    history.replaceState({ orvanta: 'base' }, '');
    history.pushState({ orvanta: 'game' }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ orvanta: 'game' }, '');
      if (Module['_orvanta_back_key']) Module['_orvanta_back_key']();
    });
  }
})();
