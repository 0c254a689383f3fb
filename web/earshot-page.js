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
  };
  window.earshot = page;

  // ?level=4&seed=3&autoplay&screen-reader=off&keys=... as the command line's options.
  function optionsFromAddress(search) {
    var args = [];
    var params = new URLSearchParams(search);
    var dataDirGiven = false;
    params.forEach(function (value, name) {
      args.push('--' + name);
      if (value !== '') args.push(value);
      if (name === 'data-dir') dataDirGiven = true;
    });
    if (!dataDirGiven) args.push('--data-dir', DATA_DIR);
    return args;
  }
  page.arguments = optionsFromAddress(window.location.search);

  var liveRegion = null, errorBox = null, tap = null, start = null, progress = null;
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
    if (!('speechSynthesis' in window)) return;
    var synth = window.speechSynthesis;
    if (!synth.getVoices || synth.getVoices().length === 0) return;
    if (interrupt) synth.cancel();
    var u = new SpeechSynthesisUtterance(text);
    u.rate = Math.max(0.5, Math.min(3, rate / 50));
    synth.speak(u);
  }

  Module.earshotPage = {
    trace: function (line) { page.trace.push(JSON.parse(line)); },
    save: function () {
      FS.syncfs(false, function (err) { if (err) showError('Progress could not be saved in this browser: ' + err); });
    },
    say: function (text, interrupt, rate) {
      page.said.push(text);
      // The same text twice in a row must still be read: clear the region first.
      if (liveRegion) {
        liveRegion.textContent = '';
        liveRegion.textContent = text;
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
    frame: function (ms) {
      var f = page.frames;
      f.count += 1;
      f.totalMs += ms;
      if (ms > f.longestMs) { f.longestMs = ms; f.longestAt = f.count; }
    },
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

  function begin() {
    if (!page.ready || page.started) return;
    page.started = true;
    start.hidden = true;
    Module.canvas.focus();
    // In the tap's own handler: the sound the game opens now is allowed to play.
    Module.callMain(page.arguments);
  }

  Module.onRuntimeInitialized = function () {
    page.ready = true;
    tap.disabled = false;
    tap.firstChild.textContent = 'Tap to start';
    Module.earshotPage.say('Tap to start', true, 50);
  };

  // The page's elements come before this script, so they are there already.
  (function () {
    liveRegion = document.getElementById('said');
    errorBox = document.getElementById('errors');
    start = document.getElementById('start');
    tap = document.getElementById('tap');
    progress = document.getElementById('progress');
    tap.addEventListener('click', begin);
    document.addEventListener('keydown', function (e) {
      if (!page.started && (e.key === 'Enter' || e.key === ' ')) { e.preventDefault(); begin(); }
    });
  })();
  // No page zoom or scroll by gesture: the game takes every touch on the screen.
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });
})();
