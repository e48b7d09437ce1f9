// The page around the game (emscripten's --pre-js): the loading bar, the messages, the
// browser's storage, sound, input, the canvas's size and the page's life cycle.
//
// The page's address may carry the desktop's command line for tests and tools, e.g.
//   berry-run.html?args=--level%2010%20--input%20/replay.txt%20--frames%204608%20--fast
// and ?readback=1 keeps each frame for reading back. Files a test wants in the file system
// before the game starts go in window.berryFiles ({path: text}).

var BerryPage = (function () {
  var query = new URLSearchParams(location.search);
  var page = {
    readback: query.get('readback') === '1',
    done: false,
    errorText: '',
    // Frame times of requestAnimationFrame, kept for the benchmark page.
    frameTimes: null,
  };

  function element(id) { return document.getElementById(id); }

  page.error = function (message) {
    page.errorText = message;
    console.warn(message);
    var box = element('message');
    if (box) {
      box.textContent = message;
      box.hidden = false;
    }
    var loading = element('loading');
    if (loading) loading.hidden = true;
  };

  // A page cannot close itself: after the player quits, a still picture of the exit dialog
  // would look hung, so the page says so and offers the game again.
  page.finished = function (quit) {
    page.done = true;
    if (!quit) return;
    var box = element('message');
    if (!box) return;
    box.textContent = 'You have left Berry Run. Tap to play again.';
    box.hidden = false;
    // Only a tap that begins on the message: the browser's click after the very lift that
    // pressed Yes may land on it once it shows, and must not start the game again.
    var pressed = false;
    box.addEventListener('pointerdown', function () { pressed = true; });
    box.addEventListener('click', function () {
      if (pressed) location.reload();
    });
  };

  // Progress kept on IndexedDB: copied there after each store write (one copy at a time,
  // the writes meanwhile folded into one more) and when the page is hidden or left.
  page.storage = {
    busy: false,
    again: false,
    queued: false,
    copies: 0, // finished so far
    // Why progress cannot be kept, once the browser has refused it ('' while it keeps it).
    refused: '',
    // The stored progress could not be read: a copy now would replace it with this run's.
    unread: false,
    // Nothing written waits to be copied.
    settled: function () { return !page.storage.busy; },
    changed: function () {
      var storage = page.storage;
      if (storage.unread || storage.queued) return;
      if (storage.busy) {
        storage.again = true;
        return;
      }
      storage.busy = true;
      storage.queued = true;
      // After the task that wrote: a store write renames its temporary file in the same
      // call, and a copy begun at the file's close would look for it once it is gone.
      Promise.resolve().then(function () {
        storage.queued = false;
        FS.syncfs(false, function (error) {
          if (error) storage.refuse(error);
          storage.busy = false;
          storage.copies++;
          if (storage.again) {
            storage.again = false;
            storage.changed();
          }
        });
      });
    },
    // Said once, in the desktop's words: the game goes on, and what it stores lasts only
    // until the page is left.
    refuse: function (error) {
      var reason = (error && (error.message || error.name)) || String(error);
      console.warn('Berry Run: cannot save to the browser\'s storage: ' + reason);
      if (page.storage.refused) return;
      page.storage.refused = reason;
      var notice = element('notice');
      if (!notice) return;
      notice.textContent = 'Progress can\'t be saved: ' + reason;
      notice.hidden = false;
      setTimeout(function () { notice.hidden = true; }, 3000);
    },
  };

  page.audio = (function () {
    var context = null;
    var unlocked = false;    // the browser lets the page sound
    var away = false;        // hidden or held upright: nothing may sound
    var music = null;        // the media element of the music track
    var musicUrl = null;
    var musicWanted = false; // playing, as far as the game knows
    var musicVolume = 1;
    var effects = {};        // path -> decoded AudioBuffer (or a promise of one)
    var sounding = [];

    function bytes(path) {
      try {
        return FS.readFile(path);
      } catch (e) {
        console.warn('Berry Run: no sound file ' + path);
        return null;
      }
    }
    function startMusic() {
      if (music && musicWanted && unlocked && !away && music.paused) {
        music.play().catch(function () {}); // retried at the next gesture
      }
    }
    // A finger's press is not yet a gesture to the browser (its lift is), a mouse press and
    // a key are: a page that starts its sound on anything else is left silent.
    function gestureCounts() {
      var activation = navigator.userActivation;
      return !activation || activation.isActive;
    }
    var audio = {
      // Each touch, click or key until the page may sound: the sound starts at the first
      // gesture the browser counts, and a context it held back is asked again.
      unlock: function () {
        if (!gestureCounts()) return;
        unlocked = true;
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!context && Context) context = new Context();
        if (context && context.state === 'suspended' && !away) {
          context.resume().catch(function () {});
        }
        startMusic();
      },
      isUnlocked: function () { return unlocked; },
      playMusic: function (path, loop) {
        audio.stopMusic();
        var data = bytes(path);
        if (!data) return;
        musicUrl = URL.createObjectURL(new Blob([data], { type: 'audio/mpeg' }));
        music = new Audio(musicUrl);
        music.loop = loop;
        music.volume = musicVolume;
        musicWanted = true;
        startMusic();
      },
      stopMusic: function () {
        musicWanted = false;
        if (music) music.pause();
        if (musicUrl) URL.revokeObjectURL(musicUrl);
        music = null;
        musicUrl = null;
      },
      pauseMusic: function () {
        musicWanted = false;
        if (music) music.pause();
      },
      resumeMusic: function () {
        if (!music) return;
        musicWanted = true;
        startMusic();
      },
      setMusicVolume: function (volume) {
        musicVolume = Math.min(1, Math.max(0, volume));
        if (music) music.volume = musicVolume;
      },
      // What the tests look at: is the music sounding now?
      musicPlaying: function () { return !!music && !music.paused; },
      musicWanted: function () { return musicWanted; },
      playEffect: function (path, volume) {
        if (!context) return; // before the first gesture nothing may sound
        var play = function (buffer) {
          var source = context.createBufferSource();
          var gain = context.createGain();
          gain.gain.value = volume;
          source.buffer = buffer;
          source.connect(gain).connect(context.destination);
          sounding.push(source);
          source.onended = function () { sounding.splice(sounding.indexOf(source), 1); };
          source.start();
        };
        var known = effects[path];
        if (known instanceof AudioBuffer) return play(known);
        if (known) return; // still decoding: this one is skipped
        var data = bytes(path);
        if (!data) return;
        effects[path] = context.decodeAudioData(data.slice().buffer).then(function (buffer) {
          effects[path] = buffer;
          play(buffer);
        }, function () {
          console.warn('Berry Run: cannot decode ' + path);
        });
      },
      stopEffects: function () {
        sounding.slice().forEach(function (source) { source.stop(); });
        sounding = [];
      },
      // The page is hidden: nothing sounds (the game has paused its music itself).
      suspend: function (hidden) {
        away = hidden;
        if (context && unlocked) {
          if (hidden) context.suspend().catch(function () {});
          else context.resume().catch(function () {});
        }
        startMusic(); // the game may have asked for it again while the page was away
      },
    };
    return audio;
  })();

  return page;
})();

var Module = typeof Module !== 'undefined' ? Module : {};
// The shell found no WebGL or WebAssembly and has said so: nothing is started.
if (window.berryUnsupported) Module.noInitialRun = true;
Module.canvas = document.getElementById('canvas');
Module.arguments = (new URLSearchParams(location.search).get('args') || '')
  .split(' ').filter(function (word) { return word.length > 0; });
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.warn(text); };
Module.onAbort = function (what) {
  BerryPage.error(typeof WebAssembly !== 'object'
    ? 'This browser cannot run WebAssembly, which Berry Run needs.'
    : 'Berry Run stopped: ' + what);
};
// emscripten reports the package download as "Downloading data... (done/total)".
Module.setStatus = function (text) {
  var bar = document.getElementById('loading-bar');
  var match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
  if (bar && match) bar.style.width = (100 * match[1] / match[2]).toFixed(1) + '%';
};

Module.preRun = (Module.preRun || []).concat([function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  // Every file the game writes or replaces in /data (the store, downloads, analytics) is
  // copied to the browser's storage soon after.
  var stored = function (path) { return typeof path === 'string' && path.indexOf('/data/') === 0; };
  var close = FS.close;
  FS.close = function (stream) {
    var written = stream && stored(stream.path) && (stream.flags & 3) !== 0;
    var result = close.apply(this, arguments);
    if (written) BerryPage.storage.changed();
    return result;
  };
  var rename = FS.rename;
  FS.rename = function (from, to) {
    var result = rename.apply(this, arguments);
    if (stored(to)) BerryPage.storage.changed();
    return result;
  };
  addRunDependency('berry-storage');
  FS.syncfs(true, function (error) {
    if (error) {
      BerryPage.storage.unread = true;
      BerryPage.storage.refuse(error);
    }
    removeRunDependency('berry-storage');
  });
  var files = window.berryFiles || {};
  Object.keys(files).forEach(function (path) {
    var folder = path.substring(0, path.lastIndexOf('/'));
    if (folder) FS.mkdirTree(folder);
    FS.writeFile(path, files[path]);
  });
}]);

Module.postRun = (Module.postRun || []).concat([function () {
  var canvas = Module.canvas;
  var loading = document.getElementById('loading');
  if (loading) loading.hidden = true;
  if (BerryPage.errorText) return;

  // Touch ids: the mouse is 0, each finger or pen the next free number while it is down.
  var pointers = {};
  function pointerId(event, create) {
    if (event.pointerType === 'mouse') return 0;
    if (pointers[event.pointerId] !== undefined || !create) return pointers[event.pointerId];
    var used = Object.keys(pointers).map(function (k) { return pointers[k]; });
    var id = 1;
    while (used.indexOf(id) >= 0) id++;
    pointers[event.pointerId] = id;
    return id;
  }
  function send(kind, event) {
    var id = pointerId(event, kind === 0);
    if (id === undefined) return;
    var rect = canvas.getBoundingClientRect();
    var x = (event.clientX - rect.left) * canvas.width / rect.width;
    var y = (event.clientY - rect.top) * canvas.height / rect.height;
    Module._berry_touch(kind, id, x, y);
    if (kind >= 2) delete pointers[event.pointerId];
  }
  canvas.addEventListener('pointerdown', function (event) {
    BerryPage.audio.unlock();
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    canvas.setPointerCapture(event.pointerId);
    send(0, event);
    event.preventDefault();
  });
  canvas.addEventListener('pointermove', function (event) { send(1, event); });
  canvas.addEventListener('pointerup', function (event) {
    BerryPage.audio.unlock();
    if (event.pointerType === 'mouse' && event.button !== 0) return;
    send(2, event);
  });
  canvas.addEventListener('pointercancel', function (event) { send(3, event); });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // Keys the game uses must not scroll the page or leave it.
  var gameKeys = ['Space', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Backspace',
                  'Escape', 'Enter', 'Tab'];
  function key(event, down) {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if (gameKeys.indexOf(event.code) >= 0) event.preventDefault();
    if (event.repeat) return;
    if (down) BerryPage.audio.unlock();
    Module.ccall('berry_key', null, ['string', 'number'], [event.code, down ? 1 : 0]);
  }
  window.addEventListener('keydown', function (event) { key(event, true); });
  window.addEventListener('keyup', function (event) { key(event, false); });

  // The browser's Back is the game's back key: a guard entry in the history catches it.
  // Once the game is over, Back leaves the page as it would any other, past the guard.
  history.pushState({ berry: true }, '');
  window.addEventListener('popstate', function () {
    if (BerryPage.done) {
      history.back();
      return;
    }
    Module.ccall('berry_key', null, ['string', 'number'], ['Escape', 1]);
    Module.ccall('berry_key', null, ['string', 'number'], ['Escape', 0]);
    history.pushState({ berry: true }, '');
  });

  // A phone held upright gets the hint to turn it, over the paused game.
  var hint = document.getElementById('turn');
  var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  function away() {
    var upright = coarse && window.innerHeight > window.innerWidth;
    if (hint) hint.hidden = !upright;
    Module._berry_set_away(document.hidden || upright ? 1 : 0);
    BerryPage.audio.suspend(document.hidden || upright);
  }

  // The drawing buffer follows the canvas's size at the device pixel ratio.
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    var height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width || canvas.height !== height || !fit.done) {
      canvas.width = width;
      canvas.height = height;
      fit.done = true;
      Module._berry_resize(width, height);
    }
    away();
  }
  window.addEventListener('resize', fit);
  window.addEventListener('orientationchange', fit);
  if (window.ResizeObserver) new ResizeObserver(fit).observe(canvas);

  document.addEventListener('visibilitychange', function () {
    away();
    if (document.hidden) BerryPage.storage.changed();
  });
  window.addEventListener('pagehide', function () { BerryPage.storage.changed(); });

  var lost = null;
  canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault(); // asks the browser to give the context back
    lost = setTimeout(function () {
      BerryPage.error('The graphics were lost and did not come back: reload the page.');
    }, 5000);
  });
  canvas.addEventListener('webglcontextrestored', function () {
    clearTimeout(lost);
    Module._berry_context_restored();
  });

  fit();
}]);

if (typeof WebAssembly !== 'object') {
  BerryPage.error('This browser cannot run WebAssembly, which Berry Run needs.');
}
