// The page's mixer on the browser's audio thread: the game's own mixer, built as a WebAssembly
// module of its own (web/worklet), instantiated here from the bytes the page hands over. The page
// posts what to play (clips once, commands once a frame, a stream's frames as they are decoded);
// every few blocks this posts back what was played, the time each block left, and the mix itself
// while the game records or listens to it. Nothing here waits for the page: a busy main thread
// only delays what is asked, never the sound.
'use strict';

// Blocks between two reports: about 11 ms at 48 kHz.
const REPORT_EVERY_BLOCKS = 4;
// A block whose loudest sample is above this counts as sounding (for the page's own checks).
const SOUNDING_LEVEL = 0.001;

class EarshotMixer extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.failed = null;
    this.blocks = 0;
    this.sounding = 0;
    // Render calls that did not follow the last one's frames: blocks the browser skipped.
    this.gaps = 0;
    this.nextFrame = -1;
    this.pending = [];   // [frames, time, loud] of the blocks since the last report
    this.captureOn = false;
    this.captured = [];
    try {
      const module = new WebAssembly.Module(options.processorOptions.wasm);
      const stubs = {};
      let memory = null;
      for (const imp of WebAssembly.Module.imports(module)) {
        if (imp.kind !== 'function') continue;
        stubs[imp.module] = stubs[imp.module] || {};
        // The module reads no file, clock or environment: whatever the C library asks of its host
        // is answered "nothing", and growing memory only means new views of it.
        stubs[imp.module][imp.name] = imp.name === 'emscripten_notify_memory_growth'
          ? () => { this.views(); }
          : imp.name === 'proc_exit' ? (code) => { throw new Error('the mixer stopped (' + code + ')'); } : () => 0;
      }
      const instance = new WebAssembly.Instance(module, stubs);
      this.mix = instance.exports;
      memory = this.mix.memory;
      this.memory = memory;
      if (this.mix._initialize) this.mix._initialize();
      this.mix.earshot_mixer_init();
      this.views();
    } catch (e) {
      this.failed = String(e && e.message || e);
      this.port.postMessage({ type: 'failed', error: this.failed });
    }
    this.port.onmessage = (e) => { if (!this.failed) this.take(e.data); };
  }

  views() {
    this.u8 = new Uint8Array(this.memory.buffer);
    this.f32 = new Float32Array(this.memory.buffer);
  }

  // Copies bytes into the module's memory at a place it gave (views first: it may have grown).
  put(ptr, bytes) {
    if (this.u8.buffer !== this.memory.buffer) this.views();
    this.u8.set(bytes, ptr);
  }

  take(m) {
    const mix = this.mix;
    switch (m.type) {
      case 'commands': {
        const bytes = new Uint8Array(m.data);
        this.put(mix.earshot_mixer_command_space(bytes.length), bytes);
        mix.earshot_mixer_apply(bytes.length);
        break;
      }
      case 'clip': {
        const ptr = mix.earshot_mixer_add_clip(m.id, m.channels, m.frames, m.pcm16 ? 1 : 0);
        if (ptr) this.put(ptr, new Uint8Array(m.data));
        break;
      }
      case 'free': mix.earshot_mixer_free_clip(m.id); break;
      case 'hrtf': {
        const ptr = mix.earshot_mixer_hrtf_space();
        this.put(ptr, new Uint8Array(m.filters));
        this.put(ptr + m.filters.byteLength, new Uint8Array(m.delays));
        mix.earshot_mixer_add_hrtf(m.id);
        break;
      }
      case 'stream': {
        const samples = new Uint8Array(m.data);
        this.put(mix.earshot_mixer_stream_space(samples.length / 4), samples);
        mix.earshot_mixer_feed_stream(m.slot, m.generation, m.frames);
        break;
      }
      case 'capture': this.captureOn = m.on; break;
      default: break;
    }
  }

  process(inputs, outputs) {
    const out = outputs[0];
    if (this.failed || !out || out.length === 0) return true;
    const frames = out[0].length;
    if (this.nextFrame >= 0 && currentFrame !== this.nextFrame) this.gaps += 1;
    this.nextFrame = currentFrame + frames;
    const ptr = this.mix.earshot_mixer_render(frames);
    if (this.f32.buffer !== this.memory.buffer) this.views();
    const at = ptr >> 2;
    const left = out[0], right = out[1] || out[0];
    let peak = 0;
    for (let i = 0; i < frames; ++i) {
      const l = this.f32[at + 2 * i], r = this.f32[at + 2 * i + 1];
      left[i] = l;
      right[i] = r;
      const a = l < 0 ? -l : l, b = r < 0 ? -r : r;
      if (a > peak) peak = a;
      if (b > peak) peak = b;
    }
    const loud = peak > SOUNDING_LEVEL;
    this.blocks += 1;
    if (loud) this.sounding += 1;
    // The moment the block leaves the mixer, on the wall clock (the page maps it to its own).
    this.pending.push(frames, Date.now(), loud ? 1 : 0);
    if (this.captureOn) this.captured.push(this.f32.slice(at, at + 2 * frames));
    if (this.pending.length >= 3 * REPORT_EVERY_BLOCKS) this.report();
    return true;
  }

  report() {
    const ptr = this.mix.earshot_mixer_report();
    const bytes = this.mix.earshot_mixer_report_bytes();
    if (this.u8.buffer !== this.memory.buffer) this.views();
    const message = { type: 'report', report: this.u8.slice(ptr, ptr + bytes).buffer, blocks: this.pending,
      stats: { blocks: this.blocks, sounding: this.sounding, gaps: this.gaps } };
    const transfer = [message.report];
    if (this.captured.length > 0) {
      const all = new Float32Array(this.captured.reduce((n, b) => n + b.length, 0));
      let o = 0;
      for (const b of this.captured) { all.set(b, o); o += b.length; }
      message.capture = all.buffer;
      transfer.push(all.buffer);
      this.captured = [];
    }
    this.pending = [];
    this.port.postMessage(message, transfer);
  }
}

registerProcessor('earshot-mixer', EarshotMixer);
