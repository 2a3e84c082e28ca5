// A player's first minutes in the page, with the real keyboard: the loading
// logo, then the title; New Start and the rule screen lead to stage 0 with
// its field, piece, goal and caption drawn; a stroke with the arrow keys
// reaches the goal zone (a key held through the page getting the focus back
// does not); Esc saves, and after a reload the title offers Continue;
// leaving the page in a stage saves too. The touch controls stay out of
// sight. Any console error fails the test.
'use strict';

const assert = require('node:assert');
const path = require('node:path');
const os = require('node:os');
const test = require('node:test');
const { openGame, waitFor, state, waitForState, screenshot, waitForPicture } = require('./harness');

const shots = process.env.VELORIN_SHOTS || os.tmpdir();

// Screens the game shows, by the scene numbers of its state.
const Scene = { loading: 0, title: 2, rule: 4, play: 6 };
const RailArrived = 4;

// A key held for a moment, as a player's finger would.
async function press(page, key) {
  await page.keyboard.down(key);
  await new Promise((resolve) => setTimeout(resolve, 250));
  await page.keyboard.up(key);
}

test('loading, title, stage 0, a stroke to the goal, Esc, and Continue after a reload', async () => {
  // The seed fixes stage 0's background; the input is the real keyboard's.
  const game = await openGame({ seed: 1 });
  const { page } = game;
  try {
    // 1. The loading logo, before the game's first main-loop frame.
    const logo = await (async () => {
      for (;;) {
        const shot = await screenshot(page);
        if (await state(page)) return null;
        if (shot.brightCount(440, 260, 840, 460) > 2000) return shot;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    })();
    assert.ok(logo, 'the loading logo shows while the game loads');
    logo.save(path.join(shots, 'velorin-web-loading.png'));
    assert.ok(logo.brightCount(0, 0, 200, 100) < 100, 'the logo stands alone on black');

    // 2. The title.
    await waitForState(page, (s) => s.scene === Scene.title, 'the title');
    // Faded in: the big name across the top and New Start, lit, where the logo had black.
    const title = await waitForPicture(page, (shot) => shot.brightCount(220, 100, 1060, 230, 80) > 20000 &&
                                                       shot.brightCount(340, 445, 940, 525, 80) > 10000,
                                       'the title picture');
    title.save(path.join(shots, 'velorin-web-title.png'));
    assert.strictEqual((await state(page)).progressFound, false, 'a fresh browser has no progress');
    // Without a touch screen the page shows no touch buttons.
    const touchButtons = await page.evaluate(() => ['touch-quit', 'touch-fullscreen'].map(
      (id) => getComputedStyle(document.getElementById(id)).display));
    assert.deepStrictEqual(touchButtons, ['none', 'none'], 'touch buttons on a page without touch');

    // 3. New Start, then the rule screen, then stage 0.
    await press(page, 'Enter');
    await waitForState(page, (s) => s.scene === Scene.rule, 'the rule screen');
    await new Promise((resolve) => setTimeout(resolve, 500));
    await press(page, 'Space');
    const play = await waitForState(page, (s) => s.scene === Scene.play && s.head, 'stage 0');
    assert.strictEqual(play.stage, 0);
    // The field's background all over (no black left), the piece on the left,
    // the obstacle in the middle, the golden goal on the right, the yellow
    // caption above the stage counter at the bottom right. The goal turns, and
    // shows little gold edge-on: the picture is awaited with its face turned
    // towards the player.
    const parts = {
      'the field': (shot) => shot.brightCount(200, 40, 500, 240, 12) > 0.9 * 300 * 200,
      'the piece': (shot) => shot.brightCount(90, 300, 190, 400, 120) > 1500,
      'the obstacle': (shot) => shot.count(590, 310, 690, 410, (r, g, b) => r > 150 && b > 80 && g < 120) > 200,
      'the goal': (shot) => shot.count(1130, 270, 1280, 450, (r, g, b) => r > 150 && g > 100 && b < 100) > 2000,
      'the caption': (shot) => shot.count(960, 565, 1260, 625, (r, g, b) => r > 180 && g > 160 && b < 100) > 500,
    };
    const missing = (shot) => Object.keys(parts).filter((name) => !parts[name](shot));
    let stage = null;
    try {
      stage = await waitForPicture(page, (shot) => missing(shot).length === 0, 'stage 0 drawn whole', 30000);
    } catch (error) {
      stage = await screenshot(page);
    }
    stage.save(path.join(shots, 'velorin-web-stage0.png'));
    assert.deepStrictEqual(missing(stage), [], 'parts of stage 0 not drawn');

    // 4. A key held through the page getting the focus back (the browser sends
    // only its repeats) draws nothing until it is let go and pressed again.
    const before = await state(page);
    await page.evaluate(() => {
      for (let i = 0; i < 5; ++i)
        window.dispatchEvent(new KeyboardEvent('keydown', { code: 'ArrowRight', key: 'ArrowRight', repeat: true }));
    });
    await waitForState(page, (s) => s.frame >= before.frame + 20, 'twenty frames with the held-over key');
    const heldOver = await state(page);
    await page.evaluate(() => window.dispatchEvent(new KeyboardEvent('keyup', { code: 'ArrowRight', key: 'ArrowRight' })));
    assert.strictEqual(heldOver.head.pieces, 0, `a held-over key lays no rail: ${JSON.stringify(heldOver)}`);

    // 5. A stroke to the right with the arrow key, held until the head is in the goal zone.
    await page.keyboard.down('ArrowRight');
    const arrived = await waitForState(page, (s) => !s.head || s.head.state === RailArrived || s.scene !== Scene.play,
                                       'the rail head in the goal zone', 60000);
    const stickShown = await page.evaluate(() => !document.getElementById('touch-layer').hidden);
    await page.keyboard.up('ArrowRight');
    assert.strictEqual(stickShown, false, 'the touch stick is never drawn for the keyboard');
    assert.ok(arrived.head && arrived.head.state === RailArrived, `the rail reached the goal zone: ${JSON.stringify(arrived)}`);
    assert.ok(arrived.head.pieces > 200, 'the stroke laid its pieces on the way');

    // 6. Esc quits and saves: the page's storage holds the progress file.
    await press(page, 'Escape');
    await waitFor(page, () => window.velorinEnded, 'the game to end', 60000);
    const kept = await page.evaluate(() => window.localStorage.getItem('velorin/StageData.dat'));
    assert.strictEqual(kept, '0', 'the progress file is kept: stage 0, as stage x 256');

    // 7. After a reload the title offers Continue.
    await page.reload();
    const again = await waitForState(page, (s) => s.scene === Scene.title, 'the title after the reload');
    assert.strictEqual(again.progressFound, true, 'the progress file is found again');

    // 8. Leaving the page once play has started saves, as the window's close
    // box does: with storage emptied in the middle of a stage, a reload still
    // finds the progress file.
    await new Promise((resolve) => setTimeout(resolve, 500));
    await press(page, 'Enter');
    await waitForState(page, (s) => s.scene === Scene.rule || s.scene === Scene.play, 'the way back to play');
    await new Promise((resolve) => setTimeout(resolve, 500));
    if ((await state(page)).scene === Scene.rule) await press(page, 'Space');
    await waitForState(page, (s) => s.scene === Scene.play && s.head, 'stage 0 again');
    await page.evaluate(() => window.localStorage.clear());
    await page.reload();
    const left = await waitForState(page, (s) => s.scene === Scene.title, 'the title after leaving a stage');
    assert.strictEqual(left.progressFound, true, 'leaving the page in a stage saved the progress file');
    assert.deepStrictEqual(game.errors, [], 'console errors');
  } finally {
    await game.close();
  }
});
