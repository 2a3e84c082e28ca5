// The page paused while it is out of sight, as the window is: with another
// window in front (the page's focus lost) or in another tab (the page hidden
// too), no game frame runs, the canvas shows the pause's lines on black, and
// a stroke half drawn is still there when the player comes back. Only a press
// made afresh goes on: a key still held as the page comes back, which the
// browser only repeats, does not. Any console error fails the test.
'use strict';

const assert = require('node:assert');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { openGame, state, waitForState, screenshot } = require('./harness');

const shots = process.env.VELORIN_SHOTS || os.tmpdir();
const Scene = { title: 2, rule: 4, play: 6 };
const RailArrived = 4;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function press(page, key) {
  await page.keyboard.down(key);
  await pause(250);
  await page.keyboard.up(key);
}

// The state after a while, and after a while more: the frame must not have
// moved (a frame under way as the page went out of sight ends first).
async function standsStill(page, what) {
  await pause(200);
  const before = await state(page);
  await pause(800);
  const after = await state(page);
  assert.strictEqual(after.frame, before.frame, `no frame ran ${what}`);
  return after;
}

test('out of sight the game stands still, and a fresh press goes on with the stroke', async () => {
  const game = await openGame({ seed: 1 });
  const { page } = game;
  try {
    await waitForState(page, (s) => s.scene === Scene.title, 'the title');
    await pause(500);
    await press(page, 'Enter');
    await waitForState(page, (s) => s.scene === Scene.rule, 'the rule screen');
    await pause(500);
    await press(page, 'Space');
    await waitForState(page, (s) => s.scene === Scene.play && s.head, 'stage 0');

    // 1. Another window takes the focus: the page still shows, the game waits.
    await page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await standsStill(page, 'while another window has the focus');
    await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await standsStill(page, 'with the focus back but nothing pressed');

    // 2. A fresh press goes on, and starts a stroke to the right.
    await page.keyboard.down('ArrowRight');
    const drawing = await waitForState(page, (s) => s.head && s.head.pieces >= 20, 'a stroke under way');
    assert.notStrictEqual(drawing.head.state, RailArrived, 'the stroke is under way, not over');

    // 3. Another tab comes to the front, the key still held: the page is hidden.
    const other = await page.browser().newPage();
    await other.bringToFront();
    await pause(300);
    const away = await standsStill(page, 'while the page is hidden');

    // 4. Back in front, the key the browser only repeats does not go on; the
    // pause's lines show on black.
    await page.bringToFront();
    await pause(300);
    await page.keyboard.down('ArrowRight');   // held all along: a repeat
    // (The frame shown as the page was hidden reports once it is back.)
    const waiting = await standsStill(page, 'with only a held key repeating');
    assert.ok(waiting.frame <= away.frame + 1, `no frame ran on the way back: ${away.frame}, then ${waiting.frame}`);
    assert.ok(waiting.head && waiting.head.pieces >= away.head.pieces && waiting.head.state !== RailArrived,
              `the stroke is still under way: ${JSON.stringify(waiting.head)}`);
    const shot = await screenshot(page);
    shot.save(path.join(shots, 'velorin-web-paused.png'));
    assert.ok(shot.brightCount(96, 290, 1100, 420, 120) > 400, 'the pause\'s lines are drawn');
    assert.ok(shot.brightCount(200, 40, 500, 240, 12) < 100, 'on black: the stage is not drawn');

    // 5. Let go and pressed again: the stroke goes on from where it was, to the goal.
    await page.keyboard.up('ArrowRight');
    await pause(100);
    await standsStill(page, 'when the key is let go');
    await page.keyboard.down('ArrowRight');
    const resumed = await waitForState(page, (s) => s.frame > waiting.frame, 'the game going on');
    assert.ok(resumed.head && resumed.head.pieces >= waiting.head.pieces,
              `the stroke goes on: ${JSON.stringify(waiting.head)} then ${JSON.stringify(resumed.head)}`);
    const arrived = await waitForState(page, (s) => !s.head || s.head.state === RailArrived || s.scene !== Scene.play,
                                       'the rail head in the goal zone', 60000);
    await page.keyboard.up('ArrowRight');
    assert.ok(arrived.head && arrived.head.state === RailArrived, `the stroke reached the goal: ${JSON.stringify(arrived)}`);
    assert.deepStrictEqual(game.errors, [], 'console errors');
  } finally {
    await game.close();
  }
});
