// In headless Chromium over an emulated 10 Mbit/s link: the time from asking for the page to its
// first sound (the splash, heard at the page's output), on a first visit (nothing cached) and on
// the next one (the service worker's cache), and the page's size on the wire.
//
//   scripts/web && node bench/web/first-sound.mjs [MBIT_PER_SECOND]
//
// The tap that starts the game is made as soon as the page can take it, so the time is the
// download, the start-up and the first mixed block together.
import { servePage, openPhone, startGame } from '../../tests/web/support.mjs';

const mbit = Number(process.argv[2] || 10);
const server = await servePage();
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

async function visit(label) {
  const cdp = await throttle();
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  const start = Date.now();
  await startGame(page, server.url, '?voice=own');
  const ready = Date.now() - start;
  await page.waitForFunction(() => window.earshotHeard && window.earshotHeard.loudBlocks > 0, null, { timeout: 600000, polling: 20 });
  const heard = Date.now() - start;
  console.log(`${label}: tap possible after ${(ready / 1000).toFixed(2)} s, first sound after ${(heard / 1000).toFixed(2)} s, ${(bytes / 1e6).toFixed(1)} MB over the network at ${mbit} Mbit/s`);
  await cdp.detach();
}

await visit('first visit');
await page.evaluate(() => navigator.serviceWorker.ready);
await page.waitForFunction(async () => {
  const names = (await caches.keys()).filter((n) => n.startsWith('earshot-'));
  return names.length === 1 && (await (await caches.open(names[0])).keys()).length >= 7;
}, null, { timeout: 600000, polling: 500 });
await visit('from the service worker\'s cache');
await phone.close();
await server.close();
