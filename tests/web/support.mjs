// What the browser tests share: a static server for build-web/ on the loopback address, and
// Chromium as a phone (touch, a portrait screen) with a fresh profile of its own.
import { createServer } from 'node:http';
import { readFile, mkdtemp, rm, stat } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, extname, normalize, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));
export const PAGE_DIR = process.env.EARSHOT_WEB_PAGE || join(here, '..', '..', 'build-web');

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.json': 'application/json', '.gz': 'application/gzip', '.ogg': 'audio/ogg',
};

// Serves the page's folder; resolves to { url, close, override }. override(path, body) serves
// body for that path from then on instead of the file (a server half-way through an update);
// override(path) serves the file again. With { gzip: true } the files a host would compress (code,
// page, lists, the first pack) go gzipped with Content-Encoding, as a real host serves them.
const COMPRESSED = new Set(['.html', '.js', '.wasm', '.data', '.json']);
export async function servePage({ gzip = false } = {}) {
  const zipped = new Map();
  const overrides = new Map();
  if (!existsSync(join(PAGE_DIR, 'index.html'))) {
    throw new Error(`${PAGE_DIR}/index.html is missing: build the page with scripts/web`);
  }
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    const file = join(PAGE_DIR, path.endsWith('/') ? path + 'index.html' : path);
    if (overrides.has(path)) {
      res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' });
      res.end(overrides.get(path));
      return;
    }
    try {
      const body = await readFile(file);
      const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache' };
      if (gzip && COMPRESSED.has(extname(file)) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        if (!zipped.has(file)) zipped.set(file, gzipSync(body, { level: 9 }));
        headers['Content-Encoding'] = 'gzip';
        res.writeHead(200, headers);
        res.end(zipped.get(file));
        return;
      }
      res.writeHead(200, headers);
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end('not found');
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((r) => server.close(r)),
    override: (path, body) => (body === undefined ? overrides.delete(path) : overrides.set(path, body)),
  };
}

// Debian's Chromium: EARSHOT_CHROMIUM, else the first on PATH.
export function chromiumPath() {
  if (process.env.EARSHOT_CHROMIUM) return process.env.EARSHOT_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* try the next */ }
  }
  throw new Error('no Chromium found: install Debian\'s chromium (scripts/web does) or set EARSHOT_CHROMIUM');
}

// Playwright adds --headless itself (headless: true below).
const CHROMIUM_FLAGS = [
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required',
];

// A phone-shaped Chromium with a fresh profile. Resolves to { context, page, close }; the
// profile is kept until close(), so a reload finds what the page saved. { locale: 'es-ES' } gives
// the phone that language, as the browser tells the page.
export async function openPhone({ locale } = {}) {
  const profile = await mkdtemp(join(tmpdir(), 'earshot-profile-'));
  const args = [...CHROMIUM_FLAGS];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args,
    hasTouch: true,
    isMobile: true,
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 2,
    ...(locale ? { locale } : {}),
  });
  // Every node the page connects to its speakers is heard by an analyser too; the page's peak and
  // its count of loud blocks are kept in window.earshotHeard.
  await context.addInitScript(() => {
    const heard = { peak: 0, loudBlocks: 0, blocks: 0 };
    window.earshotHeard = heard;
    const connect = AudioNode.prototype.connect;
    const analysers = new WeakMap();
    const analyserOf = (ctx) => {
      if (analysers.has(ctx)) return analysers.get(ctx);
      const analyser = ctx.createAnalyser();
      analyser.fftSize = 2048;
      const samples = new Float32Array(analyser.fftSize);
      setInterval(() => {
        analyser.getFloatTimeDomainData(samples);
        let peak = 0;
        for (const v of samples) peak = Math.max(peak, Math.abs(v));
        heard.blocks += 1;
        if (peak > 0.01) heard.loudBlocks += 1;
        heard.peak = Math.max(heard.peak, peak);
      }, 50);
      analysers.set(ctx, analyser);
      return analyser;
    };
    AudioNode.prototype.connect = function (target, ...rest) {
      if (target === this.context.destination) connect.call(this, analyserOf(this.context));
      return connect.call(this, target, ...rest);
    };
  });
  const page = context.pages()[0] || (await context.newPage());
  page.on('pageerror', (e) => console.error('page error:', e.message));
  return {
    context,
    page,
    close: async () => {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// The trace lines the page has kept so far.
export function traceOf(page) {
  return page.evaluate(() => (window.earshot ? window.earshot.trace : []));
}

// Waits until a trace line matches `match` (an object of fields), and returns it.
export async function waitForTrace(page, match, timeoutMs = 30000) {
  try {
    const handle = await page.waitForFunction(
      (m) => (window.earshot ? window.earshot.trace : []).find((line) => Object.entries(m).every(([k, v]) => line[k] === v)),
      match,
      { timeout: timeoutMs, polling: 50 },
    );
    return handle.jsonValue();
  } catch (e) {
    const said = (await traceOf(page)).filter((l) => l.event === 'speech').map((l) => l.text).slice(-8);
    const errors = await page.evaluate(() => (window.earshot ? window.earshot.errors : []));
    throw new Error(`no trace line ${JSON.stringify(match)} in ${timeoutMs} ms; last said: ${JSON.stringify(said)}; errors: ${JSON.stringify(errors)}`);
  }
}

// Loads the page with these address options and taps "Tap to start" as soon as it can be tapped.
export async function startGame(page, url, search = '') {
  await page.goto(url + search);
  await page.waitForFunction(() => window.earshot && window.earshot.ready, null, { timeout: 120000 });
  await tapAt(page, 0.5, 0.5);
  await page.waitForFunction(() => window.earshot.started, null, { timeout: 5000 });
}

// From "Tap to start" past the splash, by taps alone: the splash takes a tap from two seconds on,
// and a tap that comes while it still fades in is tried again. Returns once the menu is asked for.
export async function tapPastSplash(page) {
  await waitForTrace(page, { event: 'scene_loaded', name: 'Splash' });
  await page.waitForTimeout(2000);
  for (let i = 0; i < 10; ++i) {
    await page.waitForTimeout(300);
    await tapAt(page, 0.5, 0.5);
    if ((await traceOf(page)).some((l) => l.event === 'scene_switch' && l.scene === 'Menu')) break;
  }
}

// A tap on the screen at a fraction of its width and height, through the touch screen.
export async function tapAt(page, fx, fy) {
  const { width, height } = page.viewportSize();
  await page.touchscreen.tap(Math.round(width * fx), Math.round(height * fy));
}

// A swipe as a finger makes it: down, a few moves, up, over about a tenth of a second.
export async function swipe(page, direction) {
  const { width, height } = page.viewportSize();
  const cdp = await page.context().newCDPSession(page);
  const x0 = width / 2, y0 = height / 2;
  const reach = Math.min(width, height) * 0.35;
  const [dx, dy] = { Up: [0, -1], Down: [0, 1], Left: [-1, 0], Right: [1, 0] }[direction];
  const point = (t) => [{ x: x0 + dx * reach * t, y: y0 + dy * reach * t, id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(0) });
  for (let i = 1; i <= 5; ++i) {
    await new Promise((r) => setTimeout(r, 20));
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(i / 5) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}
