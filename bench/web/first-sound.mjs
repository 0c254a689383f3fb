// In headless Chromium over an emulated 10 Mbit/s link: the time from asking for the page to its
// first sound (the splash, heard at the page's output), on a first visit (nothing cached) and on
// the next one (the service worker's cache), and the page's size on the wire.
//
//   scripts/web && node bench/web/first-sound.mjs [MBIT_PER_SECOND]
//
// Served as a host serves it: code, page and the first pack gzipped (Content-Encoding). Each visit
// is measured twice: to the splash's first sound, and (?level=1) to Tutorial 1 playable, its scene
// in and its first sound heard.
//
// The tap that starts the game is made as soon as the page can take it, so the time is the
// download, the start-up and the first mixed block together.
import { servePage, openPhone, startGame, waitForTrace } from '../../tests/web/support.mjs';

const mbit = Number(process.argv[2] || 10);
const server = await servePage({ gzip: true });
const phone = await openPhone();
const { page } = phone;

async function throttle() {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 40, downloadThroughput: (mbit * 1e6) / 8, uploadThroughput: (mbit * 1e6) / 8,
  });
  return cdp;
}

async function visit(label, search = '', playing = null) {
  const cdp = await throttle();
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  const start = Date.now();
  await startGame(page, server.url, '?voice=own' + search);
  const ready = Date.now() - start;
  if (playing) await waitForTrace(page, playing, 600000);
  await page.waitForFunction(() => window.earshotHeard && window.earshotHeard.loudBlocks > 0, null, { timeout: 600000, polling: 20 });
  const heard = Date.now() - start;
  console.log(`${label}: tap possible after ${(ready / 1000).toFixed(2)} s, ${playing ? 'playable and heard' : 'first sound'} after ${(heard / 1000).toFixed(2)} s, ${(bytes / 1e6).toFixed(2)} MB over the network at ${mbit} Mbit/s`);
  await cdp.detach();
}

await visit('first visit');
await page.evaluate(() => navigator.serviceWorker.ready);
await page.waitForFunction(async () => {
  const names = (await caches.keys()).filter((n) => n.startsWith('earshot-'));
  return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 7;
}, null, { timeout: 600000, polling: 500 });
await visit('from the service worker\'s cache');
await visit('Tutorial 1, from the cache', '&level=1', { event: 'scene_loaded', name: 'Game' });
// A fresh profile: nothing cached, straight into Tutorial 1.
await phone.context.clearCookies();
await page.evaluate(async () => {
  for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
  for (const n of await caches.keys()) await caches.delete(n);
});
await visit('Tutorial 1, first visit', '&level=1', { event: 'scene_loaded', name: 'Game' });
await phone.close();
await server.close();
