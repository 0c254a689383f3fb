// The mixer's speed in headless Chromium beside the native build's, on the same machine:
//
//   scripts/web && cmake --build build --target mixer_realtime
//   node bench/web/mixer-in-chromium.mjs
//
// Opens the web build's bench/mixer.html (the same program as build/bench/mixer_realtime), reads
// its lines, runs the native one, and prints both.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join, dirname, extname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import { openPhone } from '../../tests/web/support.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const benchDir = join(root, 'build-web-tree', 'bench');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = createServer(async (req, res) => {
  try {
    const file = join(benchDir, new URL(req.url, 'http://x').pathname.replace(/\.\./g, ''));
    const body = await readFile(file);
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const phone = await openPhone();
const lines = [];
const done = new Promise((resolve) => {
  phone.page.on('console', (m) => {
    const text = m.text();
    if (text.startsWith('{')) lines.push(JSON.parse(text));
    if (lines.length === 3) resolve();
  });
});
await phone.page.goto(`http://127.0.0.1:${server.address().port}/mixer.html`);
await Promise.race([done, new Promise((_, reject) => setTimeout(() => reject(new Error('no result in 120 s')), 120000))]);
await phone.close();
server.close();

const native = execFileSync(join(root, 'build', 'bench', 'mixer_realtime')).toString().trim().split('\n').map((l) => JSON.parse(l));
console.log('voices  native x_realtime  Chromium x_realtime');
for (const n of native) {
  const web = lines.find((l) => l.voices === n.voices);
  console.log(`${String(n.voices).padStart(6)}  ${String(n.x_realtime).padStart(18)}  ${String(web ? web.x_realtime : '-').padStart(20)}`);
}
