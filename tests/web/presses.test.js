// What the player pressed, as the game's own screens read it (the test hook's
// presses): a click and a tap at their place on the game's 1280 x 720 screen,
// through the canvas's letterboxed picture (a page taller than 16:9 here, so
// the picture has bars above and below), none for a click in the bars; keys
// by scan code. Any console error fails the test.
'use strict';

const assert = require('node:assert');
const test = require('node:test');
const { openGame, tapAt, waitFor, waitForState } = require('./harness');

// 1000 x 800: the picture is scaled by 1000 / 1280 and starts 118.75 pixels down.
const viewport = { width: 1000, height: 800, hasTouch: true };
const scale = 1000 / 1280;
const top = (800 - 720 * scale) / 2;
const onPage = (x, y) => ({ x: x * scale, y: top + y * scale });

// The presses of the frames since the trace was emptied, the first with a pointer (or with keys).
async function nextPresses(page, what, test) {
  return waitFor(page, (kind) => (window.velorinTrace || []).map((s) => s.presses)
    .find((p) => p && (kind === 'pointer' ? p.pointer : p.keys.length > 0)), what, 30000, test);
}

async function clearTrace(page) {
  await page.evaluate(() => { window.velorinTrace = []; });
}

test('clicks and taps reach the game\'s screen at their place; keys by scan code', async () => {
  const game = await openGame({ seed: 1, trace: true, presses: true }, { viewport });
  const { page } = game;
  try {
    await waitForState(page, (s) => s.scene === 2, 'the title');

    await clearTrace(page);
    const corner = onPage(1200, 60);
    await page.mouse.click(corner.x, corner.y);
    const click = await nextPresses(page, 'the click', 'pointer');
    assert.ok(Math.abs(click.pointer[0] - 1200) <= 1 && Math.abs(click.pointer[1] - 60) <= 1,
              `the click at (1200, 60): ${JSON.stringify(click)}`);

    await clearTrace(page);
    await page.mouse.click(500, 40);   // in the bar above the picture
    await page.keyboard.press('F1');
    const key = await nextPresses(page, 'the key', 'keys');
    assert.deepStrictEqual(key.keys, [0x3b], 'F1 by its scan code');
    const seen = await page.evaluate(() => window.velorinTrace.map((s) => s.presses));
    assert.ok(seen.every((p) => p.pointer === null), `a click in the bars is no press on the screen: ${JSON.stringify(seen)}`);

    await clearTrace(page);
    const middle = onPage(640, 360);
    await tapAt(page, middle.x, middle.y);
    const tap = await nextPresses(page, 'the tap', 'pointer');
    assert.ok(Math.abs(tap.pointer[0] - 640) <= 1 && Math.abs(tap.pointer[1] - 360) <= 1,
              `the tap at (640, 360): ${JSON.stringify(tap)}`);
    assert.deepStrictEqual(game.errors, [], 'console errors');
  } finally {
    await game.close();
  }
});
