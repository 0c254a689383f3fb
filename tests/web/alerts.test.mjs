// A play alert cuts in over a polite line, in the page as on the desktop: the HUD's read-out of the
// lives (key 1, pressed again and again) is being said when an enemy gets through, and "Life lost"
// is read at once from the assertive region while the read-out, in the polite one, is cut short.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { servePage, openPhone, startGame, traceOf, waitForTrace } from './support.mjs';

let server;
before(async () => { server = await servePage(); });
after(async () => { await server.close(); });

test('a play alert interrupts a polite announcement: the read-out is cut, the alert is said over it', async () => {
  const phone = await openPhone();
  try {
    const { page } = phone;
    // Level 4 with nobody defending: its first enemy takes a life some 20 seconds in.
    const presses = [];
    for (let t = 2; t < 60; t += 0.8) presses.push(`${t.toFixed(1)}:1`);
    await startGame(page, server.url, `?voice=own&level=4&keys=${presses.join(',')}`);
    const cut = await waitForTrace(page, { event: 'speech_cut', by: 'Life lost. Lives: 4' }, 90000);
    assert.match(cut.text, /^Lives: \d/, `the alert cut ${JSON.stringify(cut.text)}, not a read-out`);
    assert.equal(cut.priority, 'normal');

    // The own voice's speech trace: the polite read-out began, then the alert, which it did not wait for.
    const trace = await traceOf(page);
    const spoken = trace.filter((l) => l.event === 'speech');
    const alertAt = spoken.findIndex((l) => l.text === 'Life lost. Lives: 4');
    assert.ok(alertAt > 0, 'the alert was never spoken');
    assert.equal(spoken[alertAt].priority, 'alert');
    assert.equal(spoken[alertAt - 1].text, cut.text, 'the line spoken just before the alert is the one it cut');
    assert.equal(spoken[alertAt - 1].priority, 'normal');

    // The live regions over time: the read-out in the polite region, then the alert in the assertive one.
    const regions = await page.evaluate(() => window.earshot.regions);
    const alertRegion = regions.findIndex((r) => r.text === 'Life lost. Lives: 4');
    assert.ok(alertRegion > 0, `the alert never reached a live region: ${JSON.stringify(regions.slice(-6))}`);
    assert.equal(regions[alertRegion].region, 'assertive');
    assert.deepEqual(regions[alertRegion - 1], { region: 'polite', text: cut.text });
    assert.ok(regions.filter((r) => /^Lives: \d/.test(r.text)).every((r) => r.region === 'polite'),
      'a read-out went to the assertive region');
  } finally {
    await phone.close();
  }
});
