// The page's first picture: the page draws the loading screen's logo itself
// as soon as the logo is in, before the game's program has arrived, and the
// game's own first frame takes its place with the same picture; the loading
// screen's timeline goes on as before (the logo, its fade, the title).
'use strict';

const assert = require('node:assert');
const test = require('node:test');
const { openGame, screenshot, waitFor, waitForPicture, waitForState } = require('./harness');

const Scene = { title: 2 };

// The logo as the loading screen draws it: 640 x 360 in the middle of the
// black 1280 x 720 screen (the page's viewport is the screen's size).
function showsLogo(shot) {
  return shot.brightCount(440, 200, 840, 520) > 2000 && shot.brightCount(0, 0, 300, 720) === 0 &&
         shot.brightCount(980, 0, 1280, 720) === 0;
}

test('the logo shows before the program has arrived, and the game takes over with the same picture', async () => {
  const game = await openGame({ seed: 1 }, { faults: { 'velorin.wasm': 'held' }, waitUntil: 'domcontentloaded' });
  const { page } = game;
  try {
    const early = await waitForPicture(page, showsLogo, 'the page\'s logo while the program is held');
    assert.strictEqual(await page.evaluate(() => window.velorinState || null), null, 'the game has not started');
    assert.ok(await page.evaluate(() => document.getElementById('first-picture') !== null), 'the page\'s picture is up');

    delete game.faults['velorin.wasm'];
    await waitFor(page, () => document.getElementById('first-picture') === null, 'the game\'s first frame');
    const taken = await screenshot(page);
    assert.ok(showsLogo(taken), 'the game\'s first frame shows the logo where the page drew it');
    // The page's picture and the game's are the same picture, to a rounding.
    let differing = 0;
    for (let y = 200; y < 520; y += 4)
      for (let x = 320; x < 960; x += 4) {
        const a = early.at(x, y);
        const b = taken.at(x, y);
        if (Math.max(...a.map((value, i) => Math.abs(value - b[i]))) > 24) ++differing;
      }
    assert.ok(differing < 40, `${differing} of 12800 sampled pixels differ`);

    await waitForState(page, (s) => s.scene === Scene.title, 'the title');
    assert.deepStrictEqual(game.uncaught, [], 'errors the page did not catch');
  } finally {
    await game.close();
  }
});
