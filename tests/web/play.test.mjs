// The web build played as a phone's player plays it, in headless Chromium: taps and swipes on the
// touch screen, the sound the page puts out, and progress kept by the browser across a reload.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { servePage, openPhone, startGame, tapAt, tapPastSplash, swipe, traceOf, waitForTrace } from './support.mjs';

let server;
before(async () => { server = await servePage(); });
after(async () => { await server.close(); });

// A double tap beside the controls (the screen's left edge): with the screen reader on, it uses the
// focused control, as on a phone; a tap on a control would focus that one first.
async function doubleTap(page) {
  await tapAt(page, 0.03, 0.5);
  await page.waitForTimeout(80);
  await tapAt(page, 0.03, 0.5);
}

// Double taps until the trace says the menu page has spoken `title`.
async function useFocusedUntil(page, saidText) {
  for (let i = 0; i < 5; ++i) {
    await doubleTap(page);
    try {
      await waitForTrace(page, { event: 'speech', text: saidText }, 2000);
      return;
    } catch { /* not yet: the page may still be fading in */ }
  }
  assert.fail(`"${saidText}" was never said; the page said: ${JSON.stringify((await traceOf(page)).filter((l) => l.event === 'speech').map((l) => l.text))}`);
}

test('from a fresh profile, taps alone reach the first tutorial, and swipes cast spells there', async () => {
  const phone = await openPhone();
  try {
    const { page } = phone;
    await startGame(page, server.url);
    await tapPastSplash(page);
    await waitForTrace(page, { event: 'scene_loaded', name: 'Menu' }, 5000);
    await waitForTrace(page, { event: 'speech', text: 'Play, 1 of 9' }, 10000);
    await useFocusedUntil(page, 'Story, 1 of 3');
    await useFocusedUntil(page, 'Tutorial 1: Listen, 1 of 3');
    await doubleTap(page);
    await waitForTrace(page, { event: 'scene_loaded', name: 'Game' }, 20000);
    // The page's live region says what the game says.
    const said = await page.locator('#said').textContent();
    const lastSpoken = (await traceOf(page)).filter((l) => l.event === 'speech').pop();
    assert.equal(said, lastSpoken.text);

    // Play: choose a spell with one swipe, cast it with the next, until the tutorial takes one.
    await waitForTrace(page, { event: 'intro_finished' }, 90000);
    for (let i = 0; i < 40 && !(await traceOf(page)).some((l) => l.event === 'spell_cast'); ++i) {
      await swipe(page, 'Up');
      await page.waitForTimeout(150);
      await swipe(page, 'Up');
      await page.waitForTimeout(700);
    }
    const trace = await traceOf(page);
    assert.ok(trace.some((l) => l.event === 'gesture' && l.kind === 'swipe'), 'no swipe was recognised');
    assert.ok(trace.some((l) => l.event === 'spell_cast'), 'no spell was cast');
  } finally {
    await phone.close();
  }
});

describe('a won level', () => {
  let phone;
  before(async () => { phone = await openPhone(); });
  after(async () => { await phone.close(); });

  test('?level=4&autoplay wins Index 4 with three stars, and the page is heard while it plays', async () => {
    const { page } = phone;
    await startGame(page, server.url, '?level=4&autoplay');
    await waitForTrace(page, { event: 'scene_loaded', name: 'Game' });
    const ended = await waitForTrace(page, { event: 'run_ended' }, 180000);
    assert.equal(ended.result, 'victory');
    assert.equal(ended.level, 4);
    const stars = await waitForTrace(page, { event: 'stars' }, 10000);
    assert.equal(stars.rating, 7, `stars: ${JSON.stringify(stars)}`);
    const heard = await page.evaluate(() => window.earshotHeard);
    assert.ok(heard.peak > 0.05, `the page's output peaked at ${heard.peak}`);
    assert.ok(heard.loudBlocks > heard.blocks / 4, `only ${heard.loudBlocks} of ${heard.blocks} looks at the output were not silent`);
    await page.waitForFunction(() => window.earshot.ended !== null, null, { timeout: 30000 });
  });

  test('the won level is there after the page is loaded again', async () => {
    const { page } = phone;
    await startGame(page, server.url);
    await tapPastSplash(page);
    // A returning player's menu opens on Continue, which names the furthest level; the next control
    // is Play.
    await waitForTrace(page, { event: 'speech', text: 'Continue: Level 2: Echoes in the Dark, 1 of 10' }, 10000);
    await swipe(page, 'Right');
    await waitForTrace(page, { event: 'speech', text: 'Play, 2 of 10' }, 10000);
    await useFocusedUntil(page, 'Story, 1 of 3');
    await doubleTap(page);
    // The focus starts on the furthest level: the one after the won one. A swipe to the left goes
    // back to the won level, with its stars.
    await waitForTrace(page, { event: 'speech', text: 'Level 2: Echoes in the Dark, 0 stars, 5 of 7' }, 10000);
    await swipe(page, 'Left');
    await waitForTrace(page, { event: 'speech', text: 'Level 1: The Cave Mouth, 3 stars, 4 of 7' }, 10000);
  });
});

test('a bad option in the address is shown and said as the command line says it, and the game does not start', async () => {
  const phone = await openPhone();
  try {
    const { page } = phone;
    for (const [search, message] of [
      ['?level=99', /earshot: --level 99: /],
      ['?seed=minus', /seed/],
      ['?no-such-option', /no-such-option/],
    ]) {
      await startGame(page, server.url, search);
      await page.waitForFunction(() => window.earshot.ended !== null, null, { timeout: 30000 });
      assert.equal(await page.evaluate(() => window.earshot.ended), 2, search);
      const shown = await page.locator('#errors').textContent();
      assert.match(shown, message, `${search} showed: ${shown}`);
      assert.match(await page.locator('#said').textContent(), message, `${search}: the error is said too`);
    }
  } finally {
    await phone.close();
  }
});

test('a Spanish phone\'s level fetches its Spanish voice lines and speaks them; an English phone fetches none', async () => {
  for (const { locale, folder, spanishPack } of [
    { locale: 'es-ES', folder: 'Voice Lines es', spanishPack: true },
    { locale: 'en-GB', folder: 'Voice Lines', spanishPack: false },
  ]) {
    const phone = await openPhone({ locale });
    try {
      const { page } = phone;
      const packs = [];
      page.on('request', (r) => { if (r.url().includes('/packs/')) packs.push(new URL(r.url()).pathname); });
      await startGame(page, server.url, '?level=4');
      await waitForTrace(page, { event: 'scene_loaded', name: 'Game' }, 60000);
      const line = await waitForTrace(page, { event: 'voice_line' }, 60000);
      assert.equal(line.folder, folder, `${locale}: ${JSON.stringify(line)}`);
      assert.ok(packs.includes('/packs/level-04.pack'), `${locale}: ${packs}`);
      assert.equal(packs.some((p) => p.endsWith('-es.pack')), spanishPack, `${locale}: ${packs}`);
    } finally {
      await phone.close();
    }
  }
});
