// In headless Chromium, on level Index 4: the time from a cast's touch (the lift of the swipe that
// casts) to the first sample of its sound leaving the game's audio code, at the median and the 95th
// percentile, beside the audio context's own reported latencies; then the busiest frame and the
// page's memory after the level. Each way the page can play is measured in a phone of its own: the
// game's mixer in the page's audio worklet, and SDL's script node fed from the main thread.
//
//   scripts/web && node bench/web/touch-to-sound.mjs [CASTS] [BUFFER_FRAMES] [WAYS] [JANK]
//
// WAYS is a comma-separated list of worklet and script (both by default); BUFFER_FRAMES sets the
// script node's buffer ('-' for its default). With JANK set to 1, the main thread is kept busy for
// 30 ms of every 500 ms while the casts are made. The figures say how often the sound skipped
// meanwhile: blocks the worklet's render calls missed, or script-node buffers that did not follow
// the last one.
//
// The page runs with a trace file, so the game writes its "sound_out" lines (the moment the buffer
// holding a sound's first sample left the mixer, on the page's clock: for the worklet, the time its
// render call returned, on the wall clock to the millisecond, mapped to the page's); the touch's
// time is the touchend event's own time stamp, on the same clock. Headless Chromium hands a
// synthetic touch to the page some 30 ms after its time stamp, so the time from the moment the
// page's script sees the event is given too: that part is the game's (waiting for its next frame,
// then for the audio code that mixes the sound).
import { servePage, openPhone, startGame, swipe, traceOf, waitForTrace } from '../../tests/web/support.mjs';

const casts = Number(process.argv[2] || 40);
const bufferFrames = process.argv[3] && process.argv[3] !== '-' ? process.argv[3] : null;
const ways = (process.argv[4] || 'worklet,script').split(',');
const jank = process.argv[5] === '1';
const JANK_EVERY_MS = 500, JANK_MS = 30;
const server = await servePage();

async function measure(way) {
  const phone = await openPhone();
  const { page } = phone;
  await page.addInitScript(() => {
    window.touchEnds = [];
    document.addEventListener('touchend', (e) => window.touchEnds.push([e.timeStamp, performance.now()]), { capture: true });
    // A script node's buffers, each meant to follow the last: one that does not is a skip.
    window.scriptNode = { buffers: 0, skips: 0 };
    const create = BaseAudioContext.prototype.createScriptProcessor;
    BaseAudioContext.prototype.createScriptProcessor = function (...args) {
      const node = create.apply(this, args);
      let next = -1;
      node.addEventListener('audioprocess', (e) => {
        const length = e.outputBuffer.duration;
        if (next >= 0 && e.playbackTime > next + length / 2) window.scriptNode.skips += 1;
        next = e.playbackTime + length;
        window.scriptNode.buffers += 1;
      });
      return node;
    };
  });
  const buffer = bufferFrames ? `&audio-buffer=${bufferFrames}` : '';
  await startGame(page, server.url, `?level=4&seed=1&trace=/tmp/trace.jsonl&audio=${way}${buffer}`);
  await waitForTrace(page, { event: 'intro_finished' }, 120000);
  const before = await page.evaluate(() => ({ worklet: { ...window.earshot.worklet, recent: null }, script: { ...window.scriptNode } }));
  if (jank) {
    await page.evaluate(({ every, ms }) => {
      window.jank = setInterval(() => { const from = performance.now(); while (performance.now() - from < ms) { /* busy */ } }, every);
    }, { every: JANK_EVERY_MS, ms: JANK_MS });
  }
  const startedMs = Date.now();
  for (let i = 0; i < casts; ++i) {
    await swipe(page, 'Up');
    await page.waitForTimeout(120);
    await swipe(page, 'Up');
    await page.waitForTimeout(650);
  }
  const seconds = (Date.now() - startedMs) / 1000;
  if (jank) await page.evaluate(() => clearInterval(window.jank));
  await page.waitForTimeout(500);
  const after = await page.evaluate(() => ({ worklet: { ...window.earshot.worklet, recent: null }, script: { ...window.scriptNode } }));
  const trace = await traceOf(page);
  const touchEnds = await page.evaluate(() => window.touchEnds);
  const latencies = [], toPlayCall = [], fromSeen = [];
  for (const cast of trace.filter((l) => l.event === 'spell_cast')) {
    const out = trace.find((l) => l.event === 'sound_out' && l.play_frame === cast.frame);
    if (!out) continue;
    const leftMs = out.left_ns / 1e6;
    const last = touchEnds.filter(([stamp]) => stamp <= leftMs).pop();
    if (last === undefined) continue;
    const [touch, seen] = last;
    latencies.push(leftMs - touch);
    toPlayCall.push(out.played_ns / 1e6 - touch);
    fromSeen.push(leftMs - seen);
  }
  latencies.sort((a, b) => a - b);
  toPlayCall.sort((a, b) => a - b);
  fromSeen.sort((a, b) => a - b);
  const pctOf = (list, p) => list[Math.min(list.length - 1, Math.floor((p / 100) * list.length))];
  const pct = (p) => pctOf(latencies, p);
  const audio = await page.evaluate(() => {
    const ctx = window.earshot.audioContext();
    const node = window.Module.SDL2 && window.Module.SDL2.audio && window.Module.SDL2.audio.scriptProcessorNode;
    return ctx ? { sampleRate: ctx.sampleRate, baseLatency: ctx.baseLatency, outputLatency: ctx.outputLatency,
      scriptProcessorFrames: node ? node.bufferSize : null } : null;
  });
  const frames = await page.evaluate(() => window.earshot.frames);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const wasmBytes = await page.evaluate(() => (typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : HEAP8.length));
  const skips = way === 'worklet'
    ? { renderCalls: after.worklet.blocks - before.worklet.blocks, missedBlocks: after.worklet.gaps - before.worklet.gaps,
        silentBlocks: (after.worklet.blocks - before.worklet.blocks) - (after.worklet.sounding - before.worklet.sounding) }
    : { buffers: after.script.buffers - before.script.buffers, skippedBuffers: after.script.skips - before.script.skips };
  await phone.close();
  return {
    way: way === 'worklet' ? 'the game\'s mixer in an AudioWorklet, commands posted once a frame'
      : `SDL ScriptProcessorNode, ${audio && audio.scriptProcessorFrames}-frame buffer`,
    casts: latencies.length,
    touchToSoundMs: { p50: +pct(50).toFixed(1), p95: +pct(95).toFixed(1), min: +latencies[0].toFixed(1), max: +latencies[latencies.length - 1].toFixed(1) },
    // Of that, from the touch to the game's play call (the frame that handles the lift).
    touchToPlayCallMs: { p50: +pctOf(toPlayCall, 50).toFixed(1), p95: +pctOf(toPlayCall, 95).toFixed(1) },
    // From the moment the page's script sees the touch to the sound leaving the mixer.
    seenToSoundMs: { p50: +pctOf(fromSeen, 50).toFixed(1), p95: +pctOf(fromSeen, 95).toFixed(1) },
    audioContext: audio,
    mainThreadJank: jank ? { everyMs: JANK_EVERY_MS, busyMs: JANK_MS } : null,
    // While the casts were made: the worklet's render calls, blocks it missed and silent ones, or
    // the script node's buffers and those that did not follow the last one.
    skips: { seconds: +seconds.toFixed(1), ...skips },
    frames: { count: frames.count, meanMs: +(frames.totalMs / frames.count).toFixed(2), longestMs: +frames.longestMs.toFixed(1), longestAtFrame: frames.longestAt },
    memoryMB: { wasm: +(wasmBytes / 1048576).toFixed(1), jsHeapUsed: +(metrics.JSHeapUsedSize / 1048576).toFixed(1), jsHeapTotal: +(metrics.JSHeapTotalSize / 1048576).toFixed(1) },
  };
}

for (const way of ways) console.log(JSON.stringify(await measure(way), null, 1));
await server.close();
