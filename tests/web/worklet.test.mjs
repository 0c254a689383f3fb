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
  ];
  for (const c of cases) {
    test(`${c.search} plays through ${c.worklet ? 'the worklet' : 'SDL\'s script node'} and is heard`, async () => {
      const phone = await openPhone();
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
    // Each side lane's enemies, while no enemy of another lane has come: the first second after
    // each spawn, louder in that lane's ear.
    const spawns = trace.filter((l) => l.event === 'enemy_spawned' && l.pageMs);
    const balance = { Left: [], Right: [] };
    for (const [i, s] of spawns.entries()) {
      if (!balance[s.lane]) continue;
      const until = Math.min(s.pageMs + 1500, spawns[i + 1] ? spawns[i + 1].pageMs : Infinity);
      if (spawns.slice(0, i).some((o) => o.lane !== s.lane)) continue;
      const window = ears.filter(([t]) => t > s.pageMs + 300 && t < until);
      if (window.length < 5) continue;
      const left = window.reduce((n, [, l]) => n + l, 0), right = window.reduce((n, [, , r]) => n + r, 0);
      balance[s.lane].push(20 * Math.log10(left / right));
    }
    const heard = await page.evaluate(() => window.earshotHeard);
    assert.ok(heard.loudBlocks > heard.blocks / 4, `only ${heard.loudBlocks} of ${heard.blocks} looks at the output were not silent`);
    const sides = Object.entries(balance).filter(([, b]) => b.length > 0);
    assert.ok(sides.length > 0, `no side lane enemy came alone: ${JSON.stringify(spawns.map((s) => s.lane))}`);
    for (const [lane, dbs] of sides) {
      for (const db of dbs) {
        if (lane === 'Left') assert.ok(db > 3, `a left lane enemy: left ear ${db.toFixed(1)} dB over the right`);
        else assert.ok(db < -3, `a right lane enemy: left ear ${db.toFixed(1)} dB over the right`);
      }
    }
  } finally {
    await phone.close();
  }
});
