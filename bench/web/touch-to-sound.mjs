// In headless Chromium, on level Index 4: the time from a cast's touch (the lift of the swipe that
// casts) to the first sample of its sound leaving the game's audio code, at the median and the 95th
// percentile, beside the audio context's own reported latencies; then the busiest frame and the
// page's memory after the level.
//
//   scripts/web && node bench/web/touch-to-sound.mjs [CASTS] [BUFFER_FRAMES]
//
// The page runs with a trace file, so the game writes its "sound_out" lines (the moment the buffer
// holding a sound's first sample left the mixer, on the page's clock); the touch's time is the
// touchend event's own time stamp, on the same clock. Headless Chromium hands a synthetic touch to
// the page some 30 ms after its time stamp, so the time from the moment the page's script sees the
// event is given too: that part is the game's (waiting for its next frame, then for the audio
// callback that mixes the sound).
import { servePage, openPhone, startGame, swipe, traceOf, waitForTrace } from '../../tests/web/support.mjs';

const casts = Number(process.argv[2] || 40);
const buffer = process.argv[3] ? `&audio-buffer=${process.argv[3]}` : '';
const server = await servePage();
const phone = await openPhone();
const { page } = phone;
await page.addInitScript(() => {
  window.touchEnds = [];
  document.addEventListener('touchend', (e) => window.touchEnds.push([e.timeStamp, performance.now()]), { capture: true });
});
await startGame(page, server.url, `?level=4&seed=1&trace=/tmp/trace.jsonl${buffer}`);
await waitForTrace(page, { event: 'intro_finished' }, 120000);
for (let i = 0; i < casts; ++i) {
  await swipe(page, 'Up');
  await page.waitForTimeout(120);
  await swipe(page, 'Up');
  await page.waitForTimeout(650);
}
await page.waitForTimeout(500);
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
  const ctx = window.Module && window.Module.SDL2 && window.Module.SDL2.audioContext;
  const node = window.Module.SDL2.audio && window.Module.SDL2.audio.scriptProcessorNode;
  return ctx ? { sampleRate: ctx.sampleRate, baseLatency: ctx.baseLatency, outputLatency: ctx.outputLatency,
    scriptProcessorFrames: node ? node.bufferSize : null } : null;
});
const frames = await page.evaluate(() => window.earshot.frames);
const cdp = await page.context().newCDPSession(page);
await cdp.send('Performance.enable');
const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
const wasmBytes = await page.evaluate(() => (typeof wasmMemory !== 'undefined' ? wasmMemory.buffer.byteLength : HEAP8.length));
console.log(JSON.stringify({
  way: `SDL ScriptProcessorNode, ${process.argv[3] || 512}-frame buffer`,
  casts: latencies.length,
  touchToSoundMs: { p50: +pct(50).toFixed(1), p95: +pct(95).toFixed(1), min: +latencies[0].toFixed(1), max: +latencies[latencies.length - 1].toFixed(1) },
  // Of that, from the touch to the game's play call (the frame that handles the lift).
  touchToPlayCallMs: { p50: +pctOf(toPlayCall, 50).toFixed(1), p95: +pctOf(toPlayCall, 95).toFixed(1) },
  // From the moment the page's script sees the touch to the sound leaving the mixer.
  seenToSoundMs: { p50: +pctOf(fromSeen, 50).toFixed(1), p95: +pctOf(fromSeen, 95).toFixed(1) },
  audioContext: audio,
  frames: { count: frames.count, meanMs: +(frames.totalMs / frames.count).toFixed(2), longestMs: +frames.longestMs.toFixed(1), longestAtFrame: frames.longestAt },
  memoryMB: { wasm: +(wasmBytes / 1048576).toFixed(1), jsHeapUsed: +(metrics.JSHeapUsedSize / 1048576).toFixed(1), jsHeapTotal: +(metrics.JSHeapTotalSize / 1048576).toFixed(1) },
}, null, 1));
await phone.close();
await server.close();
