// The web build as a blind player's phone meets it, in headless Chromium: the phone's own screen
// reader works the menus through the page's own controls and live regions, the game speaks with
// its own voice when no screen reader is on, the sound stops with a hidden page and comes back, and
// after one visit the game plays with the network cut.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { servePage, openPhone, startGame, tapPastSplash, traceOf, waitForTrace } from './support.mjs';

let server;
before(async () => { server = await servePage(); });
after(async () => { await server.close(); });

const MAIN_MENU = ['Play', 'Hats', 'Music Room', 'Options', 'Instructions', 'About', 'Credits', 'Sound gallery', 'Quit'];

// From the splash to the main menu by taps.
async function toMainMenu(page) {
  await tapPastSplash(page);
  await waitForTrace(page, { event: 'speech', text: 'Play, 1 of 9' }, 10000);
}

// The page's controls as the accessibility tree has them: { role, name, focused }.
async function axControls(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  return nodes
    .filter((n) => !n.ignored && ['button', 'switch', 'slider'].includes(n.role?.value))
    .map((n) => ({ role: n.role.value, name: n.name?.value, focused: !!(n.properties || []).find((p) => p.name === 'focused' && p.value.value) }));
}

const activeLabel = (page) => page.evaluate(() => document.activeElement && document.activeElement.getAttribute('aria-label'));

describe('the phone\'s own screen reader', () => {
  let phone;
  before(async () => {
    phone = await openPhone();
    await startGame(phone.page, server.url, '?voice=reader');
    await toMainMenu(phone.page);
  });
  after(async () => { await phone.close(); });

  test('the main menu\'s nine controls are in the accessibility tree with their labels and roles, the first focused', async () => {
    const controls = (await axControls(phone.page)).filter((c) => c.name !== 'Start with my screen reader' && c.name !== 'Loading');
    assert.deepEqual(controls.map((c) => c.name), MAIN_MENU);
    assert.ok(controls.every((c) => c.role === 'button'), JSON.stringify(controls));
    assert.equal(controls.find((c) => c.focused)?.name, 'Play');
  });

  test('the game\'s focus moves the page\'s, and a control the screen reader focuses is the game\'s focus', async () => {
    const { page } = phone;
    await page.keyboard.press('ArrowDown');
    await waitForTrace(page, { event: 'speech', text: 'Hats, 2 of 9' }, 5000);
    await page.waitForFunction(() => document.activeElement.getAttribute('aria-label') === 'Hats', null, { timeout: 2000 });
    // The screen reader moves its focus to Options: the game reads it as its own focus.
    await page.evaluate(() => document.querySelector('#controls [aria-label="Options"]').focus());
    await waitForTrace(page, { event: 'speech', text: 'Options, 4 of 9' }, 5000);
    // And back by the game's keys from there: the page follows.
    await page.keyboard.press('ArrowUp');
    await waitForTrace(page, { event: 'speech', text: 'Music Room, 3 of 9' }, 5000);
    assert.equal(await activeLabel(page), 'Music Room');
  });

  test('a double tap on a control uses it: Play opens the play menu, whose controls replace the main menu\'s', async () => {
    const { page } = phone;
    await page.evaluate(() => document.querySelector('#controls [aria-label="Play"]').click());
    await waitForTrace(page, { event: 'speech', text: 'Story, 1 of 3' }, 10000);
    await page.waitForFunction(() => document.activeElement.getAttribute('aria-label') === 'Story', null, { timeout: 3000 });
    const names = (await axControls(page)).map((c) => c.name);
    assert.ok(!names.includes('Hats'), `the main menu's controls are still there: ${names}`);
  });

  test('on the options page a switch and a slider are the page\'s own, and the screen reader works them', async () => {
    const { page } = phone;
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.querySelector('#controls [aria-label="Options"]'), null, { timeout: 10000 });
    await page.evaluate(() => document.querySelector('#controls [aria-label="Options"]').click());
    await waitForTrace(page, { event: 'speech', text: 'Options' }, 10000);
    await page.waitForFunction(() => document.querySelector('#controls input[type=range]'), null, { timeout: 5000 });
    const controls = await axControls(page);
    const mono = controls.find((c) => c.name === 'Mono sound');
    assert.equal(mono?.role, 'switch', JSON.stringify(controls));
    assert.equal(controls.find((c) => c.name === 'Music volume')?.role, 'slider', JSON.stringify(controls));
    const checked = () => page.evaluate(() => document.querySelector('#controls [aria-label="Mono sound"]').getAttribute('aria-checked'));
    assert.equal(await checked(), 'false');
    await page.evaluate(() => document.querySelector('#controls [aria-label="Mono sound"]').click());
    await page.waitForFunction(() => document.querySelector('#controls [aria-label="Mono sound"]').getAttribute('aria-checked') === 'true', null, { timeout: 3000 });
    // The screen reader's swipe up on a slider is a step up of the range: the game moves it by its
    // own step and says so, and the range is ready for the next step.
    const music = () => page.evaluate(() => document.querySelector('#controls [aria-label="Music volume"]').getAttribute('aria-valuetext'));
    const before = await music();
    await page.evaluate(() => {
      const r = document.querySelector('#controls [aria-label="Music volume"]');
      r.focus();
      r.value = 51;
      r.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await page.waitForFunction((b) => document.querySelector('#controls [aria-label="Music volume"]').getAttribute('aria-valuetext') !== b, before, { timeout: 3000 });
    const after = await music();
    assert.ok(parseInt(after, 10) > parseInt(before, 10), `Music volume went from ${before} to ${after} on a step up`);
    assert.equal(await page.evaluate(() => document.querySelector('#controls [aria-label="Music volume"]').value), '50');
  });
});

test('the live regions say each page in order from the splash to Tutorial 1, and in play what is said is an alert', async () => {
  const phone = await openPhone();
  try {
    const { page } = phone;
    await startGame(page, server.url, '?voice=reader');
    await toMainMenu(page);
    const use = async (label, next) => {
      await page.evaluate((l) => document.querySelector(`#controls [aria-label="${l}"]`).click(), label);
      await waitForTrace(page, next, 20000);
    };
    await use('Play', { event: 'speech', text: 'Story, 1 of 3' });
    await use('Story', { event: 'speech', text: 'Tutorial 1: Listen, 1 of 3' });
    await use('Tutorial 1: Listen', { event: 'scene_loaded', name: 'Game' });
    await page.waitForFunction(() => window.earshot.regions.some((r) => r.region === 'assertive'), null, { timeout: 20000 });
    const regions = await page.evaluate(() => window.earshot.regions);
    const polite = regions.filter((r) => r.region === 'polite').map((r) => r.text);
    // Each page's title, in the order the pages opened (the level select says its star total with
    // its title); the controls' own readings are left to the screen reader, which reads the control
    // it lands on.
    const titles = ['Tap to start', 'Main menu', 'Game mode', 'Story levels'];
    const opens = (text, title) => text === title || text.startsWith(`${title}. `);
    let at = -1;
    for (const title of titles) {
      const next = polite.findIndex((t, i) => i > at && opens(t, title));
      assert.ok(next > at, `"${title}" was not said after the page before it; the polite region said: ${JSON.stringify(polite)}`);
      at = next;
    }
    assert.ok(!polite.includes('Play, 1 of 9'), 'a control\'s reading went to the live region as well as to the focused control');
    // In play the page says how to play with a screen reader, over what was being said.
    const alert = regions.find((r) => r.region === 'assertive');
    assert.match(alert.text, /keyboard/);
    assert.equal(await page.locator('#alert').textContent(), regions.filter((r) => r.region === 'assertive').pop().text);
    // While the game is played its canvas takes the keys; the page's controls step aside.
    await waitForTrace(page, { event: 'intro_finished' }, 90000);
    await page.waitForFunction(() => document.getElementById('canvas').getAttribute('role') === 'application', null, { timeout: 5000 });
    assert.equal(await page.locator('#controls').isHidden(), true);
    // The screen is kept on while the game is played.
    assert.equal(await page.evaluate(() => window.earshot.wakeLock && window.earshot.wakeLock.type), 'screen');
  } finally {
    await phone.close();
  }
});

test('the game\'s own voice puts speech into the mix when a page opens, and stays silent for a screen reader\'s player', async () => {
  for (const [voice, speaks] of [['own', true], ['reader', false]]) {
    const phone = await openPhone();
    try {
      const { page } = phone;
      await startGame(page, server.url, `?voice=${voice}`);
      await toMainMenu(page);
      const before = await page.evaluate(() => Module._earshot_voice_frames_mixed());
      await page.keyboard.press('Enter');
      await waitForTrace(page, { event: 'speech', text: 'Story, 1 of 3' }, 10000);
      await page.waitForTimeout(500);
      const after = await page.evaluate(() => Module._earshot_voice_frames_mixed());
      if (speaks) assert.ok(after > before + 2000, `${voice}: ${after - before} frames of speech were mixed as the play menu opened`);
      else assert.equal(after, 0, `${voice}: the game's own voice spoke ${after} frames over the screen reader`);
    } finally {
      await phone.close();
    }
  }
});

// Headless Chromium never hides a page here (another tab in front, a minimised window: it stays
// visible), so the page is told it is hidden the way the browser tells it: its visibility and the
// event.
async function setVisibility(page, state) {
  await page.evaluate((s) => {
    Object.defineProperty(document, 'visibilityState', { value: s, configurable: true });
    Object.defineProperty(document, 'hidden', { value: s === 'hidden', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

test('a hidden page is silent and its sound comes back with it', async () => {
  const phone = await openPhone();
  try {
    const { page } = phone;
    await startGame(page, server.url);
    await waitForTrace(page, { event: 'scene_loaded', name: 'Splash' });
    const context = () => page.evaluate(() => window.earshot.audioContext().state);
    assert.equal(await context(), 'running');
    // The splash is heard before the page is hidden.
    await page.waitForFunction(() => window.earshotHeard.loudBlocks > 0, null, { timeout: 10000 });
    await setVisibility(page, 'hidden');
    await page.waitForFunction(() => window.earshot.audioContext().state === 'suspended', null, { timeout: 5000 });
    await setVisibility(page, 'visible');
    await page.waitForFunction(() => window.earshot.audioContext().state === 'running', null, { timeout: 5000 });
    // The mix goes on where it was: the voice is heard again.
    const framesBack = await page.evaluate(() => Module._earshot_voice_frames_mixed());
    await page.waitForFunction((f) => Module._earshot_voice_frames_mixed() > f, framesBack, { timeout: 5000 });
  } finally {
    await phone.close();
  }
});

// The page's offline cache as the service worker keeps it: { names of the caches, files in ours }.
function offlineCache(page) {
  return page.evaluate(async () => {
    const names = (await caches.keys()).filter((n) => n.startsWith('earshot-'));
    const files = names.length ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname.slice(1)) : [];
    return { names, files };
  });
}

// Through the menus to Tutorial 1 with the page's controls, as a screen reader's player goes.
async function toTutorial1(page) {
  await toMainMenu(page);
  for (const [label, next] of [
    ['Play', { event: 'speech', text: 'Story, 1 of 3' }],
    ['Story', { event: 'speech', text: 'Tutorial 1: Listen, 1 of 3' }],
    ['Tutorial 1: Listen', { event: 'scene_loaded', name: 'Game' }],
  ]) {
    await page.evaluate((l) => document.querySelector(`#controls [aria-label="${l}"]`).click(), label);
    await waitForTrace(page, next, 30000);
  }
}

describe('offline after one visit', () => {
  let phone;
  before(async () => {
    phone = await openPhone();
    const { page } = phone;
    await startGame(page, server.url, '?voice=reader');
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(async () => {
      const names = (await caches.keys()).filter((n) => n.startsWith('earshot-'));
      return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 7;
    }, null, { timeout: 60000, polling: 250 });
  });
  after(async () => {
    await phone.context.setOffline(false);
    await phone.close();
  });

  test('the first visit keeps one whole build: the page, its code and its assets', async () => {
    const { names, files } = await offlineCache(phone.page);
    assert.equal(names.length, 1);
    for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data', 'manifest.webmanifest', 'icon.png']) {
      assert.ok(files.includes(f), `${f} is not kept; kept: ${files}`);
    }
  });

  test('a server half-way through an update leaves the kept build as it was', async () => {
    const { page } = phone;
    const before = await offlineCache(page);
    // A new worker and list, with the old build's data still on the server.
    const list = JSON.parse(await (await fetch(server.url + 'build-files.json')).text());
    const sw = await (await fetch(server.url + 'sw.js')).text();
    server.override('/sw.js', sw.replace(`'${list.build}'`, "'halfway'"));
    server.override('/build-files.json', JSON.stringify({ ...list, build: 'halfway', files: { ...list.files, 'index.data': '0'.repeat(64) } }));
    try {
      const outcome = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(() => {});
        // The new worker installs, finds a file not of its build, and is dropped.
        for (let i = 0; i < 200 && (registration.installing || registration.waiting); ++i) await new Promise((r) => setTimeout(r, 50));
        return { waiting: !!registration.waiting, activeUrl: registration.active.scriptURL };
      });
      assert.equal(outcome.waiting, false, 'a worker with a file of another build is waiting to take over');
      assert.deepEqual(await offlineCache(page), before);
    } finally {
      server.override('/sw.js');
      server.override('/build-files.json');
    }
  });

  test('with the network cut, the page loads and Tutorial 1 plays', async () => {
    const { page, context } = phone;
    await context.setOffline(true);
    await startGame(page, server.url, '?voice=reader');
    await toTutorial1(page);
    await waitForTrace(page, { event: 'intro_finished' }, 90000);
    const heard = await page.evaluate(() => window.earshotHeard);
    assert.ok(heard.loudBlocks > 0, 'nothing of the tutorial was heard');
  });

  test('a level whose pack came once plays with the network cut; one never fetched says so and the menu comes back', async () => {
    const { page, context } = phone;
    await context.setOffline(false);
    await startGame(page, server.url, '?voice=reader&level=4');
    await waitForTrace(page, { event: 'scene_loaded', name: 'Game' }, 60000);
    assert.ok((await offlineCache(page)).files.includes('packs/level-04.pack'), 'the level\'s pack is not kept');

    await context.setOffline(true);
    await startGame(page, server.url, '?voice=reader&level=4');
    await waitForTrace(page, { event: 'intro_finished' }, 90000);

    await startGame(page, server.url, '?voice=reader&level=5');
    await waitForTrace(page, { event: 'speech', text: 'Level 5 could not be loaded: this device is offline, and the level was never kept for offline play. Back to the menu.' }, 30000);
    await waitForTrace(page, { event: 'scene_loaded', name: 'Menu' }, 30000);
    const trace = await traceOf(page);
    assert.ok(!trace.some((l) => l.event === 'scene_loaded' && l.name === 'Game'), 'the level was entered without its pack');
    await context.setOffline(false);
  });
});

test('the game\'s rumble vibrates the phone', async () => {
  const phone = await openPhone();
  try {
    const { page } = phone;
    await page.addInitScript(() => {
      window.vibrations = [];
      navigator.vibrate = (ms) => { window.vibrations.push(ms); return true; };
    });
    await startGame(page, server.url, '?level=4&autoplay');
    await waitForTrace(page, { event: 'intro_finished' }, 120000);
    // A good hit shakes for 0.12 s, a lost life for 0.6 s (data/controls.json).
    await page.waitForFunction(() => window.vibrations.length > 0, null, { timeout: 60000 });
    const vibrations = await page.evaluate(() => window.vibrations);
    assert.ok(vibrations.every((ms) => ms === 120 || ms === 600), JSON.stringify(vibrations));
  } finally {
    await phone.close();
  }
});
