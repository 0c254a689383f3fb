// The web asset set's split into the first pack and the packs fetched later, on a small tree: the
// first level and what no enemy kind owns come with the page; each other level's lines, each enemy
// kind's sounds and each language's lines of a level come in packs of their own.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync, readFileSync, existsSync, rmSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync, spawnSync } from 'node:child_process';

const here = dirname(fileURLToPath(import.meta.url));
const PACKER = join(here, '..', '..', 'web', 'make-packs.py');

function tree(root, files) {
  for (const [path, body] of Object.entries(files)) {
    mkdirSync(dirname(join(root, path)), { recursive: true });
    writeFileSync(join(root, path), typeof body === 'string' ? body : JSON.stringify(body));
  }
}

// The files a pack holds, by their paths under the assets root.
function packed(dir, name) {
  const bytes = readFileSync(join(dir, `${name}.pack`));
  assert.equal(bytes.subarray(0, 4).toString(), 'EPAK');
  const length = bytes.readUInt32LE(4);
  return JSON.parse(bytes.subarray(8, 8 + length).toString()).files.map((f) => f.path);
}

test('the first level, the menus and the sounds no enemy kind owns come with the page; the rest in packs', () => {
  const root = mkdtempSync(join(tmpdir(), 'earshot-packs-'));
  try {
    const assets = join(root, 'assets');
    const clip = 'OggS clip';
    tree(assets, {
      'Levels/Level 01.json': { Index: 1, IntroFace: 'Smiling', DisableLightningSpell: true, IntroVoiceLines: ['T1 Intro'],
        EnemySpawnData: [{ EnemiesToSpawn: ['Fire Elemental'] }] },
      'Levels/Level 02.json': { Index: 2, IntroFace: 'Worried', IntroVoiceLines: ['L2 Intro', 'T1 Intro'],
        EnemySpawnData: [{ EnemiesToSpawn: ['Water Tank', 'Fire Elemental'] }] },
      'Levels/Level 03.json': { Index: 3, EnemySpawnData: [{ EnemiesToSpawn: ['Fire Trickster'] }] },
      'templates/enemies.json': { enemies: [
        { name: 'Fire Elemental', loop: 'Fire Loop', attackSound: 'Monster Attack' },
        // The tank shares the elemental's attack (with the page) and the trickster's growl.
        { name: 'Water Tank', loop: 'Water Tank Loop', attackSound: 'Monster Attack', body: { growl: 'Growl' } },
        { name: 'Fire Trickster', loop: 'Trickster Loop', growl: 'Growl' },
      ] },
      'Sfx/Fire Loop.ogg': clip, 'Sfx/Fire Loop Left Lane.ogg': clip, 'Sfx/Monster Attack.ogg': clip,
      'Sfx/Water Tank Loop.ogg': clip, 'Sfx/Water Tank Loop Left Lane.ogg': clip, 'Sfx/Water Tank Loop Right Lane.ogg': clip,
      'templates/spells.json': { spells: [
        { name: 'Water Spell', element: 'Water', castClip: 'Water Cast', flightLoop: 'Water Flight' },
        { name: 'Lightning Spell', element: 'Lightning', castClip: 'Lightning Cast', flightLoop: 'Lightning Flight' },
        { name: 'Super Spell', element: 'Elementless', castClip: 'Super Cast' },
      ] },
      'Sfx/Water Cast.ogg': clip, 'Sfx/Water Flight.ogg': clip, 'Sfx/Water Flight Left Lane.ogg': clip,
      'Sfx/Lightning Cast.ogg': clip, 'Sfx/Lightning Flight.ogg': clip, 'Sfx/Lightning Flight Right Lane.ogg': clip,
      'Sfx/Super Cast.ogg': clip,
      'Sfx/Growl.ogg': clip, 'Sfx/Trickster Loop.ogg': clip, 'Sfx/Button Click.ogg': clip,
      'Voice Lines/T1 Intro.ogg': clip, 'Voice Lines/L2 Intro.ogg': clip, 'Voice Lines/Praise.ogg': clip,
      'Voice Lines es/T1 Intro.ogg': clip, 'Voice Lines es/L2 Intro.ogg': clip, 'Voice Lines es/Praise.ogg': clip,
      'Music/Tea Time.ogg': clip,
      'outside/default.sofa': 'HDF sofa',
      'Pictures/Smiling.png': 'PNG', 'Pictures/Worried.png': 'PNG', 'Pictures/Star.png': 'PNG',
    });
    const first = join(root, 'first');
    const packs = join(root, 'packs');
    execFileSync('python3', [PACKER, assets, first, packs, `headphones=${join(assets, 'outside', 'default.sofa')}@/usr/share/hrtf.sofa`]);

    for (const file of ['Sfx/Fire Loop.ogg', 'Sfx/Fire Loop Left Lane.ogg', 'Sfx/Monster Attack.ogg', 'Sfx/Button Click.ogg',
      'Sfx/Water Cast.ogg', 'Sfx/Water Flight Left Lane.ogg', 'Voice Lines/T1 Intro.ogg', 'Voice Lines es/Praise.ogg',
      'Pictures/Smiling.png', 'Pictures/Star.png']) {
      assert.ok(existsSync(join(first, file)), `${file} should come with the page`);
    }
    for (const file of ['Sfx/Water Tank Loop.ogg', 'Sfx/Growl.ogg', 'Sfx/Trickster Loop.ogg', 'Voice Lines/L2 Intro.ogg',
      'Voice Lines/Praise.ogg', 'Voice Lines es/T1 Intro.ogg', 'Music/Tea Time.ogg']) {
      assert.ok(!existsSync(join(first, file)), `${file} should come in a pack, not with the page`);
    }
    assert.deepEqual(packed(packs, 'sfx-water-tank'),
      ['Sfx/Growl.ogg', 'Sfx/Water Tank Loop.ogg', 'Sfx/Water Tank Loop Left Lane.ogg', 'Sfx/Water Tank Loop Right Lane.ogg']);
    assert.deepEqual(packed(packs, 'sfx-fire-trickster'), ['Sfx/Trickster Loop.ogg']);
    assert.deepEqual(packed(packs, 'level-02'), ['Voice Lines/L2 Intro.ogg']);
    // The lines no level names are heard in play only, and the first level does without them; so
    // are the spells it never lets the player cast (the super spell only where a level enables it),
    // and the faces only other levels' intros show.
    assert.deepEqual(packed(packs, 'in-play'), ['Voice Lines/Praise.ogg', 'Sfx/Lightning Cast.ogg',
      'Sfx/Lightning Flight.ogg', 'Sfx/Lightning Flight Right Lane.ogg', 'Sfx/Super Cast.ogg', 'Pictures/Worried.png']);
    assert.deepEqual(packed(packs, 'level-01-es'), ['Voice Lines es/T1 Intro.ogg']);
    assert.deepEqual(packed(packs, 'level-02-es'), ['Voice Lines es/L2 Intro.ogg', 'Voice Lines es/T1 Intro.ogg']);
    // A file outside the assets keeps its own path in the page.
    assert.deepEqual(packed(packs, 'headphones'), ['/usr/share/hrtf.sofa']);
    assert.deepEqual(readdirSync(packs).sort(), ['headphones.pack', 'in-play.pack', 'level-01-es.pack', 'level-02-es.pack',
      'level-02.pack', 'music-tea-time.pack', 'sfx-fire-trickster.pack', 'sfx-water-tank.pack']);

    const index = JSON.parse(readFileSync(join(first, 'packs.json'), 'utf8'));
    assert.deepEqual(index.levels, [
      { index: 1, language: 'es', packs: ['level-01-es'] },
      { index: 2, packs: ['level-02', 'in-play', 'sfx-water-tank'] },
      { index: 2, language: 'es', packs: ['level-02-es'] },
      // The trickster's growl came with the tank's sounds.
      { index: 3, packs: ['in-play', 'sfx-fire-trickster', 'sfx-water-tank'] },
    ]);
    assert.deepEqual(index.enemies, [
      { name: 'Water Tank', packs: ['sfx-water-tank'] },
      { name: 'Fire Trickster', packs: ['sfx-fire-trickster', 'sfx-water-tank'] },
    ]);
    assert.deepEqual(index.endless, ['in-play']);
    // Each late sound by name, for the sound gallery.
    assert.deepEqual(index.clips, [
      { folder: 'Sfx', name: 'Growl', pack: 'sfx-water-tank' },
      { folder: 'Sfx', name: 'Water Tank Loop', pack: 'sfx-water-tank' },
      { folder: 'Sfx', name: 'Water Tank Loop Left Lane', pack: 'sfx-water-tank' },
      { folder: 'Sfx', name: 'Water Tank Loop Right Lane', pack: 'sfx-water-tank' },
      { folder: 'Sfx', name: 'Trickster Loop', pack: 'sfx-fire-trickster' },
      { folder: 'Pictures', name: 'Worried', pack: 'in-play' },
      { folder: 'Sfx', name: 'Lightning Cast', pack: 'in-play' },
      { folder: 'Sfx', name: 'Lightning Flight', pack: 'in-play' },
      { folder: 'Sfx', name: 'Lightning Flight Right Lane', pack: 'in-play' },
      { folder: 'Sfx', name: 'Super Cast', pack: 'in-play' },
      { folder: 'Music', name: 'Tea Time', pack: 'music-tea-time' },
    ]);
    assert.deepEqual(index.files, [{ path: '/usr/share/hrtf.sofa', pack: 'headphones' }]);
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
});

test('a level file that cannot be read is named and its assets stay with the page; a bad file to pack stops the packer', () => {
  const root = mkdtempSync(join(tmpdir(), 'earshot-packs-'));
  try {
    const assets = join(root, 'assets');
    tree(assets, {
      'Levels/Level 01.json': { Index: 1 },
      'Levels/Level 02.json': '{ "Index": 2, ',
      'Voice Lines/L2 Intro.ogg': 'OggS',
    });
    const run = spawnSync('python3', [PACKER, assets, join(root, 'first'), join(root, 'packs')], { encoding: 'utf8' });
    assert.equal(run.status, 0, run.stderr);
    assert.match(run.stderr, /Level 02\.json: .*its assets stay in the first pack/);
    assert.ok(existsSync(join(root, 'first', 'Voice Lines', 'L2 Intro.ogg')));
    // A file to pack from outside that is not there, or a target that is not a path from the root.
    for (const arg of ['headphones=/nowhere/default.sofa@/usr/share/hrtf.sofa', `headphones=${join(assets, 'Levels', 'Level 01.json')}@usr/x`]) {
      const bad = spawnSync('python3', [PACKER, assets, join(root, 'first'), join(root, 'packs'), arg], { encoding: 'utf8' });
      assert.equal(bad.status, 2);
      assert.match(bad.stderr, /is not NAME=SOURCE@\/PATH/);
    }
  } finally {
    rmSync(root, { recursive: true, force: true });
  }
});
