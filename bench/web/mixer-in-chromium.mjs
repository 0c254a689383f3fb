// The mixer's speed in headless Chromium beside the native build's, on the same machine:
//
//   scripts/web && cmake --build build --target mixer_realtime
//   node bench/web/mixer-in-chromium.mjs
//
// Opens the web build's bench/mixer.html (the same program as build/bench/mixer_realtime), reads
// its lines, runs the same program inside an audio worklet (built with no loader, as the page's
// worklet mixer is: bench/mixer-worklet-bench.wasm), runs the native one, and prints all three.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { join, dirname, extname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import { openPhone } from '../../tests/web/support.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const benchDir = join(root, 'build-web-tree', 'bench');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
// The worklet's page: its processor, and the program's bytes handed to it.
const workletPage = `<!doctype html><script>
  (async () => {
    const ctx = new AudioContext();
    await ctx.audioWorklet.addModule('mixer-bench-worklet.js');
    const wasm = await (await fetch('mixer-worklet-bench.wasm')).arrayBuffer();
    const node = new AudioWorkletNode(ctx, 'mixer-bench', { processorOptions: { wasm } });
    node.port.onmessage = (e) => { for (const line of e.data.trim().split('\\n')) console.log(line); };
  })();
</script>`;
const server = createServer(async (req, res) => {
  try {
    const path = new URL(req.url, 'http://x').pathname.replace(/\.\./g, '');
    if (path === '/worklet.html') {
      res.writeHead(200, { 'Content-Type': 'text/html' });
      res.end(workletPage);
      return;
    }
    const file = path === '/mixer-bench-worklet.js' ? join(root, 'bench', 'web', 'mixer-bench-worklet.js') : join(benchDir, path);
    const body = await readFile(file);
    res.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
// The program's three lines, printed by the page at `address`.
async function linesOf(address) {
  const phone = await openPhone();
  const lines = [];
  const done = new Promise((resolve) => {
    phone.page.on('console', (m) => {
      const text = m.text();
      if (text.startsWith('{')) lines.push(JSON.parse(text));
      if (lines.length === 3) resolve();
    });
  });
  await phone.page.goto(`http://127.0.0.1:${server.address().port}/${address}`);
  await Promise.race([done, new Promise((_, reject) => setTimeout(() => reject(new Error('no result in 120 s')), 120000))]);
  await phone.close();
  return lines;
}
const lines = await linesOf('mixer.html');
const inWorklet = await linesOf('worklet.html');
server.close();

const native = execFileSync(join(root, 'build', 'bench', 'mixer_realtime')).toString().trim().split('\n').map((l) => JSON.parse(l));
console.log('voices  native x_realtime  Chromium x_realtime  in its AudioWorklet');
for (const n of native) {
  const web = lines.find((l) => l.voices === n.voices);
  const worklet = inWorklet.find((l) => l.voices === n.voices);
  console.log(`${String(n.voices).padStart(6)}  ${String(n.x_realtime).padStart(18)}  ${String(web ? web.x_realtime : '-').padStart(20)}  ${String(worklet ? worklet.x_realtime : '-').padStart(19)}`);
}
