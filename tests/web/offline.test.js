// Offline and installable: after a first visit online, the page's service
// worker has kept the build's files, so with the network gone a reload still
// reaches the title, finds the progress and continues from it; the music it
// never played is silent, not a missing file. The manifest names the page's
// name, its full-screen landscape display and icons that exist at their sizes.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const { PNG } = require('pngjs');
const { openGame, waitFor, waitForState, webDir } = require('./harness');

const Scene = { title: 2, rule: 4, play: 6 };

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
