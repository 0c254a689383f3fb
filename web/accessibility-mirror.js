// The game's accessible elements as real controls of the page, for the phone's own screen reader
// (VoiceOver, TalkBack): a button, a switch or a slider for each control, text for each text, with
// its label, state and place, in the game's reading order. The page's focus follows the game's;
// focusing, using or moving one of these controls asks the game to do the same. While the game is
// in play its canvas is an application (it takes the keys) and the controls step aside.
(function () {
  'use strict';
  var HOW_TO_PLAY_WITH_A_SCREEN_READER =
    'Your screen reader takes the touches on this page. Play with a keyboard, or with your screen ' +
    'reader\'s pass-through gesture: double tap and hold, then swipe.';
  // A slider sits in its middle: a step of the screen reader's up or down moves it off, and that
  // step is passed to the game, which says the new value; then it goes back to the middle.
  var SLIDER_REST = 50;
  // Keys the game takes itself: their default action on a focused control would use it twice.
  var GAME_KEYS = { Enter: 1, ' ': 1, ArrowUp: 1, ArrowDown: 1, ArrowLeft: 1, ArrowRight: 1, PageUp: 1, PageDown: 1, Home: 1, End: 1 };

  var mirror = {
    nodes: {},          // id -> element
    focus: 0,           // the game's focus last followed
    playing: false,
    paused: false,      // the game's reading is paused: in play, or between two scenes
    echo: false,        // a focus the page itself is moving: not asked back of the game
  };
  window.earshotMirror = mirror;

  function call(name, a, b) {
    var f = Module['_' + name];
    if (f) f(a, b);
  }

  function make(item) {
    var el;
    if (item.role === 'slider') {
      el = document.createElement('input');
      el.type = 'range';
      el.min = 0; el.max = 100; el.step = 1; el.value = SLIDER_REST;
      el.addEventListener('input', function () {
        var v = Number(el.value);
        el.value = SLIDER_REST;
        if (v !== SLIDER_REST) call('earshot_mirror_adjust', Number(el.dataset.id), v > SLIDER_REST ? 1 : -1);
      });
    } else if (item.role === 'button' || item.role === 'switch') {
      el = document.createElement('button');
      el.type = 'button';
      if (item.role === 'switch') el.setAttribute('role', 'switch');
      el.addEventListener('click', function () { call('earshot_mirror_activate', Number(el.dataset.id)); });
    } else {
      el = document.createElement('p');
      el.tabIndex = -1;
    }
    el.dataset.id = String(item.id);
    el.dataset.role = item.role;
    el.addEventListener('focus', function () {
      if (mirror.echo) return;
      call('earshot_mirror_focus', Number(el.dataset.id));
    });
    el.addEventListener('keydown', function (e) { if (GAME_KEYS[e.key]) e.preventDefault(); });
    el.addEventListener('keyup', function (e) { if (GAME_KEYS[e.key]) e.preventDefault(); });
    return el;
  }

  function update(el, item) {
    el.setAttribute('aria-label', item.label);
    if (el.tagName === 'P') el.textContent = item.label;
    if (item.role === 'switch') el.setAttribute('aria-checked', item.state === 'on' ? 'true' : 'false');
    if (item.role === 'slider') el.setAttribute('aria-valuetext', item.state);
    if (item.role !== 'text') {
      if (item.usable) el.removeAttribute('aria-disabled');
      else el.setAttribute('aria-disabled', 'true');
    }
    if (item.count > 0) el.setAttribute('aria-description', item.index + ' of ' + item.count);
    else el.removeAttribute('aria-description');
  }

  // In play: the game scene is on and its reading is paused (a scene switch pauses it too, and the
  // game's pause menu resumes it).
  mirror.refresh = function () {
    var playing = mirror.paused && window.earshot.inGame;
    document.getElementById('controls').hidden = playing;
    setPlaying(playing, document.getElementById('canvas'));
  };

  function setPlaying(playing, canvas) {
    if (playing === mirror.playing) return;
    mirror.playing = playing;
    Module.earshotPage.playing(playing);
    if (playing) {
      canvas.setAttribute('role', 'application');
      canvas.setAttribute('aria-label', 'Earshot');
      canvas.removeAttribute('aria-hidden');
      canvas.tabIndex = 0;
      canvas.focus({ preventScroll: true });
      if (window.earshot.voice === 'reader') Module.earshotPage.say(HOW_TO_PLAY_WITH_A_SCREEN_READER, true, 50, true);
    } else {
      canvas.removeAttribute('role');
      canvas.removeAttribute('aria-label');
      canvas.setAttribute('aria-hidden', 'true');
      canvas.tabIndex = -1;
    }
  }

  // The game's snapshot (JSON): { items: [{id, label, role, state, usable, index, count}], focus,
  // playing (the reading is paused) }.
  mirror.show = function (json) {
    var page = JSON.parse(json);
    var box = document.getElementById('controls');
    var keep = {};
    var before = null;
    for (var i = page.items.length - 1; i >= 0; --i) {
      var item = page.items[i];
      var el = mirror.nodes[item.id];
      if (el && el.dataset.role !== item.role) { el.remove(); el = null; }
      if (!el) { el = make(item); mirror.nodes[item.id] = el; }
      update(el, item);
      keep[item.id] = true;
      // In reading order; a control already in place is not moved (moving it would lose the
      // screen reader's focus on it).
      if (el.parentNode !== box || el.nextSibling !== before) box.insertBefore(el, before);
      before = el;
    }
    Object.keys(mirror.nodes).forEach(function (id) {
      if (!keep[id]) { mirror.nodes[id].remove(); delete mirror.nodes[id]; }
    });
    mirror.paused = page.playing;
    mirror.refresh();
    if (page.focus !== mirror.focus) {
      mirror.focus = page.focus;
      var target = mirror.nodes[page.focus];
      if (target && !mirror.playing && document.activeElement !== target) {
        mirror.echo = true;
        target.focus({ preventScroll: true });
        mirror.echo = false;
      }
    }
  };
})();
