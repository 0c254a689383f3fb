// Runs the mixer's timing program (bench/web/MixerRealtime.cpp, built with no loader as the page's
// worklet mixer is) inside an audio worklet, and posts the lines it prints. The scope has no clock
// but the wall clock: its milliseconds are the program's clock, over two seconds a count.
'use strict';

class MixerBench extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const module = new WebAssembly.Module(options.processorOptions.wasm);
    let memory = null, text = '';
    const EXIT = {};
    const host = {
      clock_time_get: (id, precision, at) => {
        new DataView(memory.buffer).setBigInt64(at, BigInt(Date.now()) * 1000000n, true);
        return 0;
      },
      fd_write: (fd, iovs, count, written) => {
        const view = new DataView(memory.buffer);
        let n = 0;
        for (let i = 0; i < count; ++i) {
          const ptr = view.getUint32(iovs + 8 * i, true), len = view.getUint32(iovs + 8 * i + 4, true);
          for (let j = 0; j < len; ++j) text += String.fromCharCode(view.getUint8(ptr + j));
          n += len;
        }
        view.setUint32(written, n, true);
        return 0;
      },
      args_sizes_get: (count, size) => {
        const view = new DataView(memory.buffer);
        view.setUint32(count, 0, true);
        view.setUint32(size, 0, true);
        return 0;
      },
      proc_exit: () => { throw EXIT; },
    };
    const imports = {};
    for (const imp of WebAssembly.Module.imports(module)) {
      if (imp.kind !== 'function') continue;
      imports[imp.module] = imports[imp.module] || {};
      imports[imp.module][imp.name] = host[imp.name] || (() => 0);
    }
    const instance = new WebAssembly.Instance(module, imports);
    memory = instance.exports.memory;
    try {
      instance.exports._start();
    } catch (e) {
      if (e !== EXIT) text += '{"error":' + JSON.stringify(String(e)) + '}\n';
    }
    this.port.postMessage(text);
  }

  process() { return false; }
}

registerProcessor('mixer-bench', MixerBench);
