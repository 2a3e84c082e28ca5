// Offline and installable: after a first visit online, the page's service
// worker has kept the build's files, so with the network gone a reload still
// reaches the title, finds the progress and continues from it; the music it
// never played is silent, not a missing file. The manifest names the page's
// name, its full-screen landscape display and icons that exist at their sizes.
// A host that lets the browser keep scripts and pictures (max-age) but not
// the page (no-cache) gets no mix of two builds: a new build's worker keeps
// the new build's files, not the browser's copies of the old ones.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const { PNG } = require('pngjs');
const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const os = require('node:os');
const { openGame, waitFor, waitForState, webDir, sourceDir } = require('./harness');

const Scene = { title: 2, rule: 4, play: 6 };

// The files a build's worker keeps, and the build's name.
function workerOf(folder) {
  const worker = fs.readFileSync(path.join(folder, 'velorin-sw.js'), 'utf8');
  return { build: /const build = '([0-9a-f]+)';/.exec(worker)[1],
           files: [...worker.matchAll(/^ {2}'([^']+)',?$/gm)].map((match) => match[1]) };
}

async function press(page, key) {
  await page.keyboard.down(key);
  await new Promise((resolve) => setTimeout(resolve, 250));
  await page.keyboard.up(key);
}

test('the manifest parses and names icons that exist at their sizes', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(webDir, 'velorin.webmanifest'), 'utf8'));
  assert.strictEqual(manifest.name, 'Velorin');
  assert.strictEqual(manifest.short_name, 'Velorin');
  assert.strictEqual(manifest.display, 'fullscreen');
  assert.strictEqual(manifest.orientation, 'landscape');
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.ok(fs.existsSync(path.join(webDir, manifest.start_url)), 'the start page exists');
  const sizes = manifest.icons.map((icon) => icon.sizes).sort();
  assert.deepStrictEqual(sizes, ['192x192', '512x512']);
  for (const icon of manifest.icons) {
    const png = PNG.sync.read(fs.readFileSync(path.join(webDir, icon.src)));
    assert.strictEqual(`${png.width}x${png.height}`, icon.sizes, icon.src);
    assert.strictEqual(icon.type, 'image/png');
  }
});

test('the service worker keeps every file of the page but the music, and only files that exist', () => {
  const worker = fs.readFileSync(path.join(webDir, 'velorin-sw.js'), 'utf8');
  const kept = [...worker.matchAll(/^ {2}'([^']+)',?$/gm)].map((match) => match[1]);
  for (const file of kept) assert.ok(fs.existsSync(path.join(webDir, file)), `${file} exists`);
  for (const file of ['velorin.html', 'velorin.js', 'velorin.wasm', 'velorin.webmanifest', 'data/Logo.png',
                      'data/BackGraphic/9.jpg', 'data/Hit.wav', 'icons/velorin-512.png'])
    assert.ok(kept.includes(file), `${file} is kept`);
  assert.ok(!kept.some((file) => file.startsWith('data/Sound/')), 'the music is not kept');
  assert.match(worker, /const build = '[0-9a-f]{16}';/, 'named after the build');
});

test('a second visit with no network reaches the title and Continue plays on', async () => {
  const game = await openGame({ seed: 1 });
  const { page } = game;
  try {
    await waitForState(page, (s) => s.scene === Scene.title, 'the title online');
    await waitFor(page, () => navigator.serviceWorker.controller !== null, 'the service worker in charge', 60000);
    // Stage 3 reached in an earlier game (the file holds the stage x 256).
    await page.evaluate(() => window.localStorage.setItem('velorin/StageData.dat', '768'));

    await page.setOfflineMode(true);
    game.errors.length = 0;
    await page.reload();
    const title = await waitForState(page, (s) => s.scene === Scene.title, 'the title offline');
    assert.strictEqual(title.progressFound, true, 'the progress is found');
    assert.strictEqual(await page.evaluate(() => document.getElementById('missing').hidden), true,
                       'no file is named missing: the music never played is silent');

    // Once the title has faded in, Down (held) chooses Continue and Enter takes it.
    await waitForState(page, (s) => s.frame > title.frame + 100, 'the title faded in');
    await page.keyboard.down('ArrowDown');
    await new Promise((resolve) => setTimeout(resolve, 250));
    await press(page, 'Enter');
    await page.keyboard.up('ArrowDown');
    await waitForState(page, (s) => s.scene === Scene.rule || s.scene === Scene.play, 'the way to play');
    await new Promise((resolve) => setTimeout(resolve, 500));
    if ((await page.evaluate(() => window.velorinState.scene)) === Scene.rule) await press(page, 'Space');
    const play = await waitForState(page, (s) => s.scene === Scene.play && s.head, 'play offline');
    assert.strictEqual(play.stage, 3, 'Continue starts at the stage reached');
    // The browser's own line for each music track it could not ask for offline is all there is.
    const music = 'Failed to load resource: net::ERR_INTERNET_DISCONNECTED';
    assert.ok(game.errors.filter((text) => text === music).length <= 4, 'one line a track at most');
    assert.deepStrictEqual(game.errors.filter((text) => text !== music), [], 'console errors offline');
  } finally {
    await game.close();
  }
});

test('a new build\'s worker keeps that build\'s files, whatever the host lets the browser cache', async () => {
  // Build B: this build with its scripts, its page and a picture changed, and a worker of its own.
  const buildB = fs.mkdtempSync(path.join(os.tmpdir(), 'velorin-build-b-'));
  const { files } = workerOf(webDir);
  for (const file of files) {
    fs.mkdirSync(path.dirname(path.join(buildB, file)), { recursive: true });
    fs.copyFileSync(path.join(webDir, file), path.join(buildB, file));
  }
  fs.symlinkSync(path.join(webDir, 'data', 'Sound'), path.join(buildB, 'data', 'Sound'));
  for (const [file, added] of [['velorin.js', '\n// build B\n'], ['stage_link.js', '\n// build B\n'],
                               ['velorin.html', '\n<!-- build B -->\n'], ['data/Logo.png', 'build B']])
    fs.appendFileSync(path.join(buildB, file), added);   // a picture's decoder reads no further than its end
  execFileSync('cmake', [`-DPAGE_DIR=${buildB}`, `-DTEMPLATE=${path.join(sourceDir, 'platform/web/velorin-sw.js.in')}`,
                         '-P', path.join(sourceDir, 'platform/web/MakeServiceWorker.cmake')]);
  const a = workerOf(webDir).build;
  const b = workerOf(buildB).build;
  assert.notStrictEqual(a, b);

  // Scripts and pictures may be kept by the browser for a day; the page must be asked for each time.
  const headers = (file) => (/\.html$/.test(file) ? { 'Cache-Control': 'no-cache' }
                              : /\.(js|wasm|png|jpg)$/.test(file) ? { 'Cache-Control': 'max-age=86400' } : {});
  const game = await openGame({ seed: 1 }, { headers });
  const { page } = game;
  const cacheNames = () => page.evaluate(() => caches.keys());
  try {
    // Visit 1: build A, its worker in charge.
    await waitForState(page, (s) => s.scene === Scene.title, 'the title of build A');
    await waitFor(page, () => navigator.serviceWorker.controller !== null, 'build A\'s worker in charge', 60000);
    assert.deepStrictEqual(await cacheNames(), [`velorin-${a}`]);

    // Visit 2: build B is on the server; build A's worker answers, build B's takes over.
    game.site.root = buildB;
    await page.reload();
    await waitForState(page, (s) => s.scene === Scene.title, 'the title on the second visit');
    const start = Date.now();
    while ((await cacheNames()).join() !== `velorin-${b}`) {
      if (Date.now() - start > 120000) throw new Error(`build B's worker did not take over: ${await cacheNames()}`);
      await new Promise((resolve) => setTimeout(resolve, 200));
    }

    // What it keeps is build B's, file for file.
    const kept = await page.evaluate(async (name, list) => {
      const cache = await caches.open(name);
      const hashes = {};
      for (const file of list) {
        const response = await cache.match(file);
        const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
        hashes[file] = Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
      }
      return hashes;
    }, `velorin-${b}`, files);
    for (const file of files) {
      const wanted = crypto.createHash('sha256').update(fs.readFileSync(path.join(buildB, file))).digest('hex');
      assert.strictEqual(kept[file], wanted, `${file} is build B's`);
    }

    // Visit 3: build B's page from build B's worker, playing.
    await page.reload();
    await waitForState(page, (s) => s.scene === Scene.title, 'the title of build B');
    assert.match(await page.evaluate(() => new XMLSerializer().serializeToString(document)), /<!-- build B -->/);
    assert.deepStrictEqual(game.uncaught, []);
  } finally {
    await game.close();
    fs.rmSync(buildB, { recursive: true, force: true });
  }
});
