// The page around the game: reads the options from the address, keeps the player's data in the
// browser's storage, shows and says "Tap to start", and starts the game on the first tap (the tap
// that lets the page make sound). What the game says goes to the live region; its trace lines are
// kept in window.earshot.trace for whoever watches the page (tests).
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  'use strict';
  var DATA_DIR = '/data';
  // How long a text stays "being said" when the browser has no voice of its own: the time a screen
  // reader takes to read it at a normal pace (rate 50), slower or faster with the rate.
  var CHARS_PER_SECOND_AT_NORMAL_RATE = 15;

  var page = {
    trace: [],
    said: [],
    ended: null,
    frames: { count: 0, totalMs: 0, longestMs: 0, longestAt: 0 },
    ready: false,
    started: false,
    errors: [],
    // Who speaks: 'own' (the game's own voice, into the mix), 'browser' (the browser's voice) or
    // 'reader' (the phone's own screen reader, reading the page's controls and live regions).
    voice: 'own',
    // Every text the live regions were given, in order: { region: 'polite' | 'assertive', text }.
    regions: [],
    playing: false,
    inGame: false,
    // The sound's state as the page last set it ('running', 'suspended'), and the screen's lock.
    audio: null,
    wakeLock: null,
    // How the game's sound reaches the speakers: 'worklet' (the game's mixer on the audio thread)
    // or 'script' (SDL's script node, fed from the main thread).
    audioWay: 'worklet',
  };
  window.earshot = page;

  // The page's own options in the address, not the game's: who speaks (?voice=own|browser|reader).
  var GAME_SCENE = 'Game';   // the scene where the game is played
  var VOICES = { own: 0, browser: 1, reader: 2 };
  var pageWarnings = [];
  var PAGE_OPTIONS = { voice: function (value) {
    if (VOICES[value] === undefined) pageWarnings.push('earshot: ?voice=' + value + ': must be own, browser or reader; the game\'s own voice speaks');
    else page.voice = value;
  }, audio: function (value) {
    if (value !== 'worklet' && value !== 'script') pageWarnings.push('earshot: ?audio=' + value + ': must be worklet or script; the worklet plays');
    else page.audioWay = value;
  } };

  // ?level=4&seed=3&autoplay&screen-reader=off&keys=... as the command line's options.
  function optionsFromAddress(search) {
    var args = [];
    var params = new URLSearchParams(search);
    var dataDirGiven = false;
    params.forEach(function (value, name) {
      if (PAGE_OPTIONS[name]) { PAGE_OPTIONS[name](value); return; }
      args.push('--' + name);
      if (value !== '') args.push(value);
      if (name === 'data-dir') dataDirGiven = true;
    });
    if (!dataDirGiven) args.push('--data-dir', DATA_DIR);
    return args;
  }
  page.arguments = optionsFromAddress(window.location.search);

  var liveRegion = null, alertRegion = null, errorBox = null, tap = null, start = null, progress = null;
  var sayingUntil = 0;

  // A message that stops the game (a bad option): shown, and said through the live region.
  function showError(text) {
    page.errors.push(text);
    if (!errorBox) return;
    errorBox.hidden = false;
    errorBox.textContent += text + '\n';
    if (liveRegion) liveRegion.textContent = errorBox.textContent;
  }

  function speakAloud(text, interrupt, rate) {
    if (page.voice !== 'browser' || !('speechSynthesis' in window)) return;
    var synth = window.speechSynthesis;
    if (!synth.getVoices || synth.getVoices().length === 0) return;
    if (interrupt) synth.cancel();
    var u = new SpeechSynthesisUtterance(text);
    u.rate = Math.max(0.5, Math.min(3, rate / 50));
    synth.speak(u);
  }

  Module.earshotPage = {
    trace: function (line) {
      var entry = JSON.parse(line);
      page.trace.push(entry);
      // A scene loaded on its own replaces the one before; a scene loaded beside it (a level's
      // own) does not.
      if (entry.event === 'scene_loaded' && entry.mode === 'single') {
        page.inGame = entry.name === GAME_SCENE;
        window.earshotMirror.refresh();
      }
    },
    save: function () {
      FS.syncfs(false, function (err) { if (err) showError('Progress could not be saved in this browser: ' + err); });
    },
    say: function (text, interrupt, rate, alert) {
      page.said.push(text);
      // An alert (a lane call, a lost life) is read over whatever the screen reader was saying;
      // everything else waits its turn. The same text twice in a row must still be read: clear it first.
      var region = alert ? alertRegion : liveRegion;
      page.regions.push({ region: alert ? 'assertive' : 'polite', text: text });
      if (region) {
        region.textContent = '';
        region.textContent = text;
      }
      speakAloud(text, interrupt, rate);
      var seconds = text.length / (CHARS_PER_SECOND_AT_NORMAL_RATE * Math.max(0.2, rate / 50));
      sayingUntil = performance.now() + seconds * 1000;
    },
    stopSaying: function () {
      sayingUntil = 0;
      if ('speechSynthesis' in window) window.speechSynthesis.cancel();
    },
    saying: function () {
      return performance.now() < sayingUntil || ('speechSynthesis' in window && window.speechSynthesis.speaking);
    },
    ended: function (code) { page.ended = code; },
    voice: function () { return VOICES[page.voice]; },
    mirror: function (json) { window.earshotMirror.show(json); },
    playing: function (playing) { page.playing = playing; keepScreenOn(); },
    vibrate: function (ms) { return !!(navigator.vibrate && navigator.vibrate(ms)); },
    frame: function (ms) {
      var f = page.frames;
      f.count += 1;
      f.totalMs += ms;
      if (ms > f.longestMs) { f.longestMs = ms; f.longestAt = f.count; }
    },
  };

  // Packs of assets fetched when the game asks (a level's voice lines, a music track): each is
  // written into the file system under the assets root. packs[name] is { state, failure }.
  var ASSETS_DIR = '/assets/';
  var PACK_MAGIC = 'EPAK';
  var PACK_READY = 0, PACK_LOADING = 1, PACK_FAILED = 2;
  page.packs = {};
  function unpack(name, buffer) {
    var bytes = new Uint8Array(buffer);
    var magic = String.fromCharCode.apply(null, bytes.subarray(0, 4));
    if (bytes.length < 8 || magic !== PACK_MAGIC) throw new Error('the pack ' + name + ' is damaged');
    var length = new DataView(buffer).getUint32(4, true);
    var listing;
    try {
      listing = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + length)));
    } catch (e) {
      throw new Error('the pack ' + name + ' is damaged');
    }
    var at = 8 + length;
    var total = listing.files.reduce(function (sum, f) { return sum + f.size; }, 0);
    if (at + total !== bytes.length) throw new Error('the pack ' + name + ' is damaged');
    listing.files.forEach(function (f) {
      // A path from the root is a file outside the assets (the headphone mode's).
      var path = f.path.charAt(0) === '/' ? f.path : ASSETS_DIR + f.path;
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes.subarray(at, at + f.size));
      at += f.size;
    });
  }
  Module.earshotPage.fetchPack = function (name) {
    var known = page.packs[name];
    if (known && known.state !== PACK_FAILED) return;
    var entry = { state: PACK_LOADING, failure: '' };
    page.packs[name] = entry;
    fetch('packs/' + encodeURIComponent(name) + '.pack').then(function (response) {
      if (!response.ok) throw new Error('the download failed (' + response.status + ')');
      return response.arrayBuffer();
    }, function () {
      throw new Error(navigator.onLine === false ? 'this device is offline, and the level was never kept for offline play'
        : 'the download failed');
    }).then(function (buffer) {
      unpack(name, buffer);
      entry.state = PACK_READY;
    }).catch(function (err) {
      entry.state = PACK_FAILED;
      entry.failure = err.message;
      console.warn('earshot: pack ' + name + ': ' + err.message);
    });
  };
  Module.earshotPage.packState = function (name) {
    var entry = page.packs[name];
    return entry ? entry.state : PACK_FAILED;
  };
  Module.earshotPage.packFailure = function (name) {
    var entry = page.packs[name];
    return entry ? entry.failure : 'it was never asked for';
  };

  Module.arguments = page.arguments;
  Module.noInitialRun = true;
  Module.canvas = document.getElementById('canvas');
  Module.print = function (text) { console.log(text); };
  Module.printErr = function (text) {
    console.error(text);
    // The game's own messages: bad options, warnings. The player sees the ones that stop it.
    if (/^earshot:|error|Error/.test(text)) showError(text);
  };
  Module.setStatus = function (text) { if (progress) progress.textContent = text; };

  // The player's data lives in the browser's storage: read before the game starts, written back
  // after every save of the settings store.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    addRunDependency('earshot-data');
    FS.syncfs(true, function (err) {
      if (err) showError('The saved progress could not be read from this browser: ' + err);
      removeRunDependency('earshot-data');
    });
  });

  // The screen stays on while the game is played, where the browser allows it; the lock is let go
  // in the menus, and taken again when the page comes back (a hidden page loses it).
  function keepScreenOn() {
    var want = page.playing && document.visibilityState === 'visible';
    if (want && !page.wakeLock && navigator.wakeLock) {
      page.wakeLock = 'asking';
      navigator.wakeLock.request('screen').then(function (lock) {
        if (!page.playing) { lock.release(); page.wakeLock = null; return; }
        page.wakeLock = lock;
        lock.addEventListener('release', function () { if (page.wakeLock === lock) page.wakeLock = null; });
      }, function () { page.wakeLock = null; });
    } else if (!want && page.wakeLock && page.wakeLock !== 'asking') {
      page.wakeLock.release();
      page.wakeLock = null;
    }
  }

  function audioContext() {
    return (Module.earshotWorklet && Module.earshotWorklet.context) || (Module.SDL2 && Module.SDL2.audioContext);
  }
  page.audioContext = audioContext;

  // A hidden page is silent (its frames stop too), and its sound comes back with it.
  function followVisibility() {
    var ctx = audioContext();
    if (ctx) {
      if (document.visibilityState === 'hidden') ctx.suspend();
      else ctx.resume();
      page.audio = document.visibilityState === 'hidden' ? 'suspended' : 'running';
    }
    keepScreenOn();
  }
  document.addEventListener('visibilitychange', followVisibility);
  window.addEventListener('pageshow', followVisibility);

  // A tap or key that no finger or pointer came before is a screen reader's double tap: its
  // player hears the page through the screen reader, not through the game's own voice.
  var lastPress = -Infinity;
  function pressed() { lastPress = performance.now(); }
  var SCREEN_READER_TAP_GAP_MS = 1000;

  function begin(voice) {
    if (!page.ready || page.started) return;
    if (voice) page.voice = voice;
    page.started = true;
    start.hidden = true;
    Module.canvas.focus();
    // In the tap's own handler: the sound the game opens now is allowed to play.
    Module.callMain(page.arguments);
    page.audio = audioContext() ? audioContext().state : null;
  }

  Module.onRuntimeInitialized = function () {
    page.ready = true;
    tap.disabled = false;
    document.getElementById('with-reader').disabled = false;
    tap.firstChild.textContent = 'Tap to start';
    Module.earshotPage.say('Tap to start', true, 50);
  };

  // The page's elements come before this script, so they are there already.
  (function () {
    liveRegion = document.getElementById('said');
    alertRegion = document.getElementById('alert');
    errorBox = document.getElementById('errors');
    start = document.getElementById('start');
    tap = document.getElementById('tap');
    progress = document.getElementById('progress');
    pageWarnings.forEach(showError);
    var withReader = document.getElementById('with-reader');
    tap.addEventListener('touchstart', pressed, { passive: true });
    tap.addEventListener('pointerdown', pressed);
    tap.addEventListener('keydown', pressed);
    tap.addEventListener('click', function () {
      var byReader = performance.now() - lastPress > SCREEN_READER_TAP_GAP_MS && page.voice === 'own';
      begin(byReader ? 'reader' : null);
    });
    withReader.addEventListener('click', function () { begin('reader'); });
    document.addEventListener('keydown', function (e) {
      if (!page.started && (e.key === 'Enter' || e.key === ' ') && e.target === document.body) { e.preventDefault(); begin(); }
    });
  })();
  // Offline after one visit: the service worker (sw.js) keeps this build's files. Registered once the
  // page has loaded, so it does not compete with the game's own first download.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (err) {
        console.warn('earshot: the page cannot be kept for offline play here: ' + err);
      });
    });
  }

  // No page zoom or scroll by gesture: the game takes every touch on the screen.
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });
})();
