// The settings screen worked by touch alone on a phone held sideways: a tap on
// the title's corner button opens it (no game frame runs while it is up), a
// tap on the left half of the music volume's value turns it down, a tap on the
// mute row mutes, a tap on Back leaves and keeps them in the browser's
// storage, and the title goes on from the frame it stood at. A picture of the
// screen goes to VELORIN_SHOTS when set. Any console error fails the test.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const { openGame, state, tapAt, waitForState } = require('./harness');

const phone = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Where a point of the game's 1280 x 720 screen is on the page: the canvas's
// picture is letterboxed into the canvas's box.
async function placer(page) {
  const box = await page.evaluate(() => {
    const r = document.querySelector('canvas').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  const scale = Math.min(box.width / 1280, box.height / 720);
  const left = box.x + (box.width - 1280 * scale) / 2;
  const top = box.y + (box.height - 720 * scale) / 2;
  return (x, y) => ({ x: left + x * scale, y: top + y * scale });
}

// The settings screen's rows, as the game lays them out (app/SettingsMenu):
// two columns of rows 52 high from y = 112; Back in the left column's ninth place.
const musicLess = [380, 138];      // the music volume's "<"
const muteRow = [100, 242];        // the third row on the left
const back = [100, 554];
const corner = [1120, 690];        // the title's "Settings" button

test('the settings screen opens, changes and closes by touch alone', async () => {
  const game = await openGame({ seed: 1 }, { viewport: phone });
  const { page } = game;
  try {
    await waitForState(page, (s) => s.scene === 2, 'the title');
    await pause(500);
    const on = await placer(page);
    const tap = async ([x, y]) => {
      const p = on(x, y);
      await tapAt(page, p.x, p.y);
      await pause(300);
    };

    await tap(corner);
    const opened = (await state(page)).frame;
    await pause(1500);
    assert.strictEqual((await state(page)).frame, opened, 'no game frame runs while the settings are up');
    await tap(musicLess);
    await tap(muteRow);
    await pause(500);
    if (process.env.VELORIN_SHOTS)
      fs.writeFileSync(path.join(process.env.VELORIN_SHOTS, 'settings-phone.png'), await page.screenshot({ type: 'png' }));
    assert.strictEqual((await state(page)).frame, opened, 'still none');

    await tap(back);
    await waitForState(page, (s) => s.frame > opened + 30, 'the title going on');
    const kept = await page.evaluate(() => window.localStorage.getItem('velorin-settings'));
    assert.match(kept || '', /^music_volume = 90$/m, `the music turned down is kept: ${kept}`);
    assert.match(kept, /^mute = on$/m, 'muted');
    assert.strictEqual((await state(page)).scene, 2, 'the tap on Back did not start a game');
    assert.deepStrictEqual(game.errors, [], 'console errors');
  } finally {
    await game.close();
  }
});
