// The page's side of the game's audio worklet (web/mixer-worklet.js, the mixer on the browser's
// audio thread): starts its audio context on the tap that starts the game, hands the worklet the
// mixer's module, and carries messages both ways. The game (WorkletAudioDevice) calls the
// functions of Module.earshotWorklet; what the worklet reports goes back into the game between
// frames. window.earshot.worklet shows the worklet's state to whoever watches the page (tests).
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  'use strict';
  var page = window.earshot;
  // How many of the worklet's latest blocks the page keeps for whoever watches it: about 20 s.
  var KEPT_BLOCKS = 8000;
  var state = { running: false, failed: null, blocks: 0, sounding: 0, gaps: 0, recent: [], baseLatency: null, outputLatency: null };
  page.worklet = state;
  var mixerBytes = null;
  function fetchMixer() {
    if (!mixerBytes) {
      mixerBytes = fetch('mixer-worklet.wasm').then(function (r) {
        if (!r.ok) throw new Error('mixer-worklet.wasm: ' + r.status);
        return r.arrayBuffer();
      });
    }
    return mixerBytes;
  }
  var ctx = null, node = null, waiting = [];

  function fail(why) {
    state.failed = String(why);
    state.running = false;
    console.warn('earshot: the game\'s audio worklet could not start (' + state.failed + '); the sound is mixed on the page instead');
  }

  function post(message, transfer) {
    if (node) node.port.postMessage(message, transfer || []);
    else if (!state.failed) waiting.push([message, transfer || []]);
  }

  function copyOut(ptr, bytes) { return HEAPU8.slice(ptr, ptr + bytes).buffer; }

  function take(m) {
    if (m.type === 'failed') { fail(m.error); return; }
    if (m.type !== 'report') return;
    var offset = Date.now() - performance.now();
    var report = new Uint8Array(m.report);
    var inbox = Module._earshot_worklet_inbox(report.length);
    if (inbox) {
      HEAPU8.set(report, inbox);
      Module._earshot_worklet_report(report.length);
    }
    var blocks = m.blocks;
    for (var i = 0; i < blocks.length; i += 3) {
      var leftMs = blocks[i + 1] - offset;
      Module._earshot_worklet_block(blocks[i], leftMs);
      state.recent.push(leftMs, blocks[i + 2]);
    }
    if (state.recent.length > 2 * KEPT_BLOCKS) state.recent.splice(0, state.recent.length - 2 * KEPT_BLOCKS);
    state.blocks = m.stats.blocks;
    state.sounding = m.stats.sounding;
    state.gaps = m.stats.gaps;
    if (m.capture) {
      var samples = new Uint8Array(m.capture);
      var place = Module._earshot_worklet_inbox(samples.length);
      if (place) {
        HEAPU8.set(samples, place);
        Module._earshot_worklet_capture_block(samples.length / 8);
      }
    }
  }

  Module.earshotWorklet = {
    // The worklet unless the address asks for SDL's script node (?audio=script) or the browser has
    // no AudioWorklet; then the game opens SDL's device as before.
    wanted: function () {
      return page.audioWay === 'worklet' && typeof AudioWorkletNode !== 'undefined' && typeof WebAssembly === 'object';
    },
    // Called in the tap's own handler, so the context may start at once.
    open: function () {
      try {
        ctx = new AudioContext({ latencyHint: 'interactive', sampleRate: 48000 });
      } catch (e) {
        fail(e);
        return false;
      }
      Module.earshotWorklet.context = ctx;
      state.baseLatency = ctx.baseLatency;
      if (ctx.state !== 'running') ctx.resume();
      Promise.all([ctx.audioWorklet.addModule('mixer-worklet.js'), fetchMixer()]).then(function (done) {
        node = new AudioWorkletNode(ctx, 'earshot-mixer', {
          numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2], processorOptions: { wasm: done[1] },
        });
        node.port.onmessage = function (e) { take(e.data); };
        node.connect(ctx.destination);
        Module.earshotWorklet.node = node;
        state.running = true;
        state.outputLatency = ctx.outputLatency;
        waiting.forEach(function (w) { node.port.postMessage(w[0], w[1]); });
        waiting = [];
      }).catch(fail);
      return true;
    },
    failed: function () { return state.failed !== null; },
    close: function () {
      if (node) node.disconnect();
      if (ctx) ctx.close();
      node = null;
      state.running = false;
    },
    commands: function (ptr, bytes) {
      var data = copyOut(ptr, bytes);
      post({ type: 'commands', data: data }, [data]);
    },
    clip: function (id, channels, frames, pcm16, first, second) {
      var size = frames * (pcm16 ? 2 : 4);
      var data = new Uint8Array(size * channels);
      data.set(HEAPU8.subarray(first, first + size), 0);
      if (channels > 1) data.set(HEAPU8.subarray(second, second + size), size);
      post({ type: 'clip', id: id, channels: channels, frames: frames, pcm16: pcm16, data: data.buffer }, [data.buffer]);
    },
    freeClip: function (id) { post({ type: 'free', id: id }); },
    hrtf: function (id, filters, filterCount, delays, delayCount) {
      var f = copyOut(filters, filterCount * 4), d = copyOut(delays, delayCount * 4);
      post({ type: 'hrtf', id: id, filters: f, delays: d }, [f, d]);
    },
    stream: function (slot, generation, ptr, frames, channels) {
      var data = copyOut(ptr, frames * channels * 4);
      post({ type: 'stream', slot: slot, generation: generation, frames: frames, data: data }, [data]);
    },
    capture: function (on) { post({ type: 'capture', on: on }); },
  };

  // In play, a touch's lift or a key is handled at once, in a frame of its own after the game's own
  // listeners have queued it, instead of at the next display refresh: with the mix on the audio
  // thread, the sound it starts leaves a block later. The menus keep to the refresh.
  function runFrameNow() {
    if (page.playing && state.running && Module._earshot_run_frame_now) Module._earshot_run_frame_now();
  }
  window.addEventListener('touchend', runFrameNow, { passive: true });
  window.addEventListener('keydown', runFrameNow);

  // The module's bytes are fetched while the page loads, so the tap finds them ready.
  if (typeof AudioWorkletNode !== 'undefined') window.addEventListener('load', function () { if (page.audioWay === 'worklet') fetchMixer().catch(function () {}); });
})();
