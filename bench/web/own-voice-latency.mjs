// In headless Chromium, with no screen reader (the game's own voice): the time from an utterance
// (a page opening, a control focused by a key) to its first speech sample being mixed by the audio
// callback, at the median and the 95th percentile.
//
//   scripts/web && node bench/web/own-voice-latency.mjs [UTTERANCES]
//
// The page's trace line for the utterance marks its start (written in the frame that speaks it);
// the mixer's count of the voice group's frames is read after every audio callback, so the first
// one that grows marks its first sample.
import { servePage, openPhone, startGame, tapPastSplash, waitForTrace } from '../../tests/web/support.mjs';

const count = Number(process.argv[2] || 40);
const server = await servePage();
const phone = await openPhone();
const { page } = phone;
await page.addInitScript(() => {
  window.voiceStarts = [];
  // Wraps the audio callback SDL installs: after each one, the voice group's count is read.
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    let last = 0;
    Object.defineProperty(node, 'onaudioprocess', {
      set(fn) {
        this.addEventListener('audioprocess', (e) => {
          fn.call(this, e);
          const frames = Module._earshot_voice_frames_mixed ? Module._earshot_voice_frames_mixed() : 0;
          if (frames > last && frames - last > 0) window.voiceStarts.push({ at: performance.now(), frames, before: last });
          last = frames;
        });
      },
    });
    return node;
  };
});
await startGame(page, server.url, '?voice=own');
await tapPastSplash(page);
await waitForTrace(page, { event: 'speech', text: 'Main menu' }, 10000);
await page.waitForTimeout(1500);
// Each key press speaks a control (and cuts off the one before); the gap lets each one end, so its
// first sample is the first growth of the count after it.
await page.evaluate(() => {
  window.speechAt = [];
  const trace = Module.earshotPage.trace;
  Module.earshotPage.trace = (line) => {
    if (line.includes('"event":"speech"')) window.speechAt.push(performance.now());
    trace(line);
  };
});
for (let i = 0; i < count; ++i) {
  await page.keyboard.press(i % 14 < 7 ? 'ArrowDown' : 'ArrowUp');
  await page.waitForTimeout(1600);
}
const { speechAt, starts } = await page.evaluate(() => ({ speechAt: window.speechAt, starts: window.voiceStarts }));
const delays = [];
for (const t of speechAt) {
  const first = starts.find((s) => s.at >= t);
  if (first) delays.push(first.at - t);
}
delays.sort((a, b) => a - b);
const pct = (p) => delays[Math.min(delays.length - 1, Math.floor((delays.length * p) / 100))];
console.log(`own voice: ${delays.length} utterances, first speech sample mixed after ${pct(50).toFixed(1)} ms (p50), ${pct(95).toFixed(1)} ms (p95)`);
await phone.close();
await server.close();
