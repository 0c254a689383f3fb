// The page's sound through its own audio worklet: the way that plays by default and the one the
// address asks for, a busy main thread that does not stop the sound, and headphones in the browser.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { servePage, openPhone, startGame, tapAt, traceOf, waitForTrace } from './support.mjs';

let server;
before(async () => { server = await servePage(); });
after(async () => { await server.close(); });

// Which way is playing: the worklet's state, and whether SDL opened its script node.
function audioWayOf(page) {
  return page.evaluate(() => ({
    way: window.earshot.audioWay,
    worklet: window.earshot.worklet.running,
    scriptNode: !!(window.Module.SDL2 && window.Module.SDL2.audio && window.Module.SDL2.audio.scriptProcessorNode),
    errors: window.earshot.errors,
  }));
}

describe('the way the sound is played', () => {
  const cases = [
    { search: '?level=4&seed=1', worklet: true, scriptNode: false },
    { search: '?level=4&seed=1&audio=worklet', worklet: true, scriptNode: false },
    { search: '?level=4&seed=1&audio=script', worklet: false, scriptNode: true },
    { search: '?level=4&seed=1&audio=loud', worklet: true, scriptNode: false, error: '?audio=loud: must be worklet or script' },
    // A worklet module that does not run: the page falls back to the script node, and plays on.
    { search: '?level=4&seed=1', broken: '/mixer-worklet.wasm', worklet: false, scriptNode: true },
  ];
  for (const c of cases) {
    test(`${c.search}${c.broken ? ` with a broken ${c.broken}` : ''} plays through ${c.worklet ? 'the worklet' : 'SDL\'s script node'} and is heard`, async () => {
      const phone = await openPhone();
      if (c.broken) server.override(c.broken, 'not a module');
      try {
        const { page } = phone;
        await startGame(page, server.url, c.search);
        await page.waitForFunction(() => window.earshotHeard.loudBlocks > 5, null, { timeout: 30000 });
        const way = await audioWayOf(page);
        assert.equal(way.worklet, c.worklet, JSON.stringify(way));
        assert.equal(way.scriptNode, c.scriptNode, JSON.stringify(way));
        if (c.error) assert.ok(way.errors.some((e) => e.includes(c.error)), JSON.stringify(way.errors));
        else assert.deepEqual(way.errors, []);
      } finally {
        if (c.broken) server.override(c.broken);
        await phone.close();
      }
    });
  }
});

test('the worklet keeps sounding while the main thread is busy, and the game hears its voices end', async () => {
  const phone = await openPhone();
  try {
    const { page } = phone;
    await startGame(page, server.url, '?level=4&seed=1&autoplay');
    await waitForTrace(page, { event: 'intro_finished' }, 120000);
    await page.waitForFunction(() => window.earshot.worklet.sounding > 100, null, { timeout: 10000 });
    // The main thread does nothing but spin for 400 ms: no frame, no message, no command.
    const stall = await page.evaluate(() => {
      const from = performance.now();
      while (performance.now() - from < 400) { /* busy */ }
      return { from, to: performance.now() };
    });
    await page.waitForTimeout(300);
    const blocks = await page.evaluate(({ from, to }) => {
      const r = window.earshot.worklet.recent;
      let all = 0, sounding = 0;
      for (let i = 0; i < r.length; i += 2) {
        if (r[i] >= from && r[i] <= to) { all += 1; sounding += r[i + 1]; }
      }
      return { all, sounding };
    }, stall);
    // 400 ms is 150 blocks of 128 frames at 48 kHz; the music and the enemies play throughout.
    assert.ok(blocks.all >= 120, `only ${blocks.all} blocks were rendered during the stall`);
    assert.ok(blocks.sounding >= blocks.all * 0.8, `${blocks.sounding} of ${blocks.all} blocks during the stall were sounding`);
    // The level goes on: the bot's casts are answered, so the voices that ended were freed.
    const castsBefore = (await traceOf(page)).filter((l) => l.event === 'spell_cast').length;
    await page.waitForFunction((n) => window.earshot.trace.filter((l) => l.event === 'spell_cast').length > n + 2, castsBefore, { timeout: 20000 });
  } finally {
    await phone.close();
  }
});

// Per-ear loudness of what the page puts out, every 50 ms, on the page's clock; and each trace
// line stamped with the page's clock as it arrives.
async function listenToEars(page) {
  await page.evaluate(() => {
    const ctx = window.Module.earshotWorklet.context;
    const split = ctx.createChannelSplitter(2);
    window.Module.earshotWorklet.node.connect(split);
    const ears = [0, 1].map((ch) => {
      const a = ctx.createAnalyser();
      a.fftSize = 2048;
      split.connect(a, ch);
      return a;
    });
    const samples = new Float32Array(2048);
    window.ears = [];
    setInterval(() => {
      const level = ears.map((a) => {
        a.getFloatTimeDomainData(samples);
        let sum = 0;
        for (const v of samples) sum += v * v;
        return Math.sqrt(sum / samples.length);
      });
      window.ears.push([performance.now(), level[0], level[1]]);
    }, 50);
    const trace = window.Module.earshotPage.trace;
    window.Module.earshotPage.trace = (line) => {
      trace(line);
      window.earshot.trace[window.earshot.trace.length - 1].pageMs = performance.now();
    };
  });
}

test('with Headphones on, a side lane\'s enemy is louder in its own ear through the worklet', async () => {
  const phone = await openPhone();
  try {
    const { page } = phone;
    const infos = [];
    page.on('console', (m) => infos.push(m.text()));
    await page.goto(server.url + '?level=4&seed=1');
    await page.waitForFunction(() => window.earshot && window.earshot.ready, null, { timeout: 120000 });
    // The stored settings: headphones on, the music off so the enemies are what is heard.
    await page.evaluate(() => window.FS.writeFile('/data/player.json', JSON.stringify({
      format: 'earshot settings', version: 1, entries: { Headphones: 'True', MusicVolume: 0 },
    })));
    await tapAt(page, 0.5, 0.5);
    await page.waitForFunction(() => window.earshot.started && window.earshot.worklet.running, null, { timeout: 10000 });
    await listenToEars(page);
    await waitForTrace(page, { event: 'intro_finished' }, 120000);
    await page.waitForTimeout(12000);
    assert.ok(infos.some((t) => t.includes('Headphone sound from')), `headphones never came on: ${infos.join(' | ')}`);
    const { trace, ears } = await page.evaluate(() => ({ trace: window.earshot.trace, ears: window.ears }));
    // Each side lane enemy from a second after it comes (it starts far and faint) to whatever
    // happens next to the enemies (another comes, one dies, one reaches the player): how much
    // louder its own ear hears the mix than the other.
    const events = trace.filter((l) => ['enemy_spawned', 'enemy_died', 'lives'].includes(l.event) && l.pageMs);
    const leads = [];
    for (const [i, s] of events.entries()) {
      if (s.event !== 'enemy_spawned' || (s.lane !== 'Left' && s.lane !== 'Right')) continue;
      const until = events[i + 1] ? events[i + 1].pageMs : Infinity;
      const heard = ears.filter(([t]) => t > s.pageMs + 1000 && t < until);
      if (heard.length < 10) continue;
      const left = heard.reduce((n, [, l]) => n + l * l, 0), right = heard.reduce((n, [, , r]) => n + r * r, 0);
      const db = 10 * Math.log10(left / right);
      leads.push({ lane: s.lane, db: s.lane === 'Left' ? db : -db });
    }
    const heard = await page.evaluate(() => window.earshotHeard);
    assert.ok(heard.loudBlocks > heard.blocks / 4, `only ${heard.loudBlocks} of ${heard.blocks} looks at the output were not silent`);
    assert.ok(leads.length > 0, `no side lane enemy was heard: ${JSON.stringify(events.map((e) => [e.event, e.lane]))}`);
    // Never louder in the other ear; and at least once clearly louder in its own, yet heard by the
    // far ear too, round the head: through the transfer functions the side lane's lead is some
    // 13 to 15 dB here, where the stereo pan gives it 23 dB.
    assert.ok(leads.every((l) => l.db > -1), `an enemy louder in the other ear: ${JSON.stringify(leads)}`);
    assert.ok(leads.some((l) => l.db >= 6 && l.db <= 18), `no enemy heard clearly in its own ear through the head: ${JSON.stringify(leads)}`);
  } finally {
    await phone.close();
  }
});
