// The page played with a finger on a phone held sideways (a phone-sized
// viewport with touch, the touches sent through the DevTools protocol): a tap
// starts a new game and passes the rule screen; the stick is drawn over the
// canvas only while a finger is down; a finger lifted half way through a
// stroke fails the stage; a stroke around stage 0's obstacle reaches the goal
// and a second finger's tap rides it, so that stage 1 begins; the quit button
// saves the stage reached; after a reload a drag down chooses Continue in the
// title's menu; a finger the browser cancels leaves no stick. Any console
// error fails the test.
'use strict';

const assert = require('node:assert');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { openGame, waitFor, state, waitForState, screenshot } = require('./harness');

const shots = process.env.VELORIN_SHOTS || os.tmpdir();

const Scene = { title: 2, rule: 4, play: 6 };
const RailArrived = 4;
const PlayerRiding = 3;
// A phone held sideways; its shorter side makes the stick's rim a drag of 12% of 390 pixels.
const phone = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 1 };
const rim = 0.12 * phone.height;

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Fingers on the screen through the DevTools protocol: a start or a move
// gives every finger down, an end the finger lifted.
class Fingers {
  constructor(page) {
    this.session = page.target().createCDPSession();
    this.down = new Map();
  }
  points(only) {
    return [...this.down].filter(([id]) => only === undefined || id === only)
      .map(([id, p]) => ({ id, x: p.x, y: p.y, radiusX: 4, radiusY: 4, force: 1 }));
  }
  async send(type, only) {
    const touchPoints = this.points(only);
    await (await this.session).send('Input.dispatchTouchEvent', { type, touchPoints });
  }
  async put(id, x, y) {
    this.down.set(id, { x, y });
    await this.send('touchStart');
  }
  async move(id, x, y) {
    this.down.set(id, { x, y });
    await this.send('touchMove');
  }
  // The browser takes every finger away (a system gesture, a call coming in).
  async cancel() {
    this.down.clear();
    await this.send('touchCancel');
  }
  async lift(id) {
    const lifted = this.send('touchEnd', id);
    this.down.delete(id);
    await lifted;
  }
  // A quick touch that barely moves: down and up sent together, so that a
  // busy machine's round trips do not make it a long one.
  async tap(id, x, y) {
    const session = await this.session;
    this.down.set(id, { x, y });
    const start = session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
    const end = session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: this.points(id) });
    this.down.delete(id);
    await Promise.all([start, end]);
  }
}

// Whether the stick's layer shows, and its base's size.
function overlay(page) {
  return page.evaluate(() => {
    const layer = document.getElementById('touch-layer');
    const base = document.getElementById('touch-stick-base').getBoundingClientRect();
    return { shown: !layer.hidden && getComputedStyle(layer).display !== 'none', width: base.width };
  });
}

// Steers the rail head through the waypoints (game units), the finger held
// at the rim towards the next one, until the head is in the goal zone.
// onWay runs once with the state when the head passes halfway.
async function stroke(page, fingers, anchor, waypoints, onWay) {
  let next = 0;
  let halfway = false;
  let laid = 0;
  for (;;) {
    const s = await state(page);
    if (s.scene !== Scene.play || !s.head) throw new Error(`the stroke left the stage: ${JSON.stringify(s)}`);
    if (s.head.state === RailArrived) return s;
    if (s.head.pieces < laid) throw new Error(`the stroke failed: ${JSON.stringify(s)}`);
    laid = s.head.pieces;
    if (!halfway && s.head.x > 0) {
      halfway = true;
      await onWay(s);
    }
    let [wx, wy] = waypoints[next];
    if (next < waypoints.length - 1 && Math.hypot(wx - s.head.x, wy - s.head.y) < 30) [wx, wy] = waypoints[++next];
    const length = Math.hypot(wx - s.head.x, wy - s.head.y) || 1;
    // The game's y is up, the page's down.
    await fingers.move(0, anchor.x + (rim * (wx - s.head.x)) / length, anchor.y - (rim * (wy - s.head.y)) / length);
    await pause(30);
  }
}

test('a finger plays stage 0: taps, a stroke, a ride, the quit button and the menu', async () => {
  const game = await openGame({ seed: 1 }, { viewport: phone });
  const { page } = game;
  const fingers = new Fingers(page);
  try {
    await waitForState(page, (s) => s.scene === Scene.title, 'the title');
    await pause(800);
    assert.strictEqual((await overlay(page)).shown, false, 'no stick before a finger is down');

    // 1. A mouse click is no finger: no stick.
    await page.mouse.move(420, 200);
    await page.mouse.down();
    assert.strictEqual((await overlay(page)).shown, false, 'no stick for the mouse');
    await page.mouse.up();

    // 2. A finger down shows the stick, its base as wide as two rims; lifted, it goes.
    await fingers.put(0, 420, 200);
    const shown = await overlay(page);
    assert.ok(shown.shown, 'the stick shows while a finger is down');
    assert.ok(Math.abs(shown.width - 2 * rim) < 2, `the base reaches to the rim: ${shown.width}`);
    await fingers.lift(0);
    assert.strictEqual((await overlay(page)).shown, false, 'the stick goes with the finger');
    // A finger the browser takes away goes as quietly (the test ends on no console error).
    await fingers.put(0, 420, 200);
    await fingers.cancel();
    assert.strictEqual((await overlay(page)).shown, false, 'the stick goes with a cancelled finger');
    const quitShown = await page.evaluate(() => getComputedStyle(document.getElementById('touch-quit')).display);
    assert.notStrictEqual(quitShown, 'none', 'the quit button shows on a touch screen');

    // 3. A tap is confirm: New Start. Another tap passes the rule screen.
    await fingers.tap(0, 420, 200);
    await waitForState(page, (s) => s.scene === Scene.rule, 'the rule screen after a tap');
    await pause(500);
    await fingers.tap(0, 420, 200);
    await waitForState(page, (s) => s.scene === Scene.play && s.head, 'stage 0 after a tap');

    // 4. A finger lifted half way through a stroke fails the stage.
    await fingers.put(0, 300, 200);
    await fingers.move(0, 300 + rim, 200);
    await waitForState(page, (s) => s.head && s.head.pieces > 40, 'a stroke under way');
    await fingers.lift(0);
    // The stage fades out and is built again: the same stage, a rail with no pieces.
    const again = await waitForState(page, (s) => s.scene === Scene.play && s.head && s.head.pieces === 0,
                                     'stage 0 built again after the failure');
    assert.strictEqual(again.stage, 0);

    // 5. A stroke below the obstacle to the goal; a second finger's tap rides it.
    const anchor = { x: 300, y: 200 };
    await fingers.put(0, anchor.x, anchor.y);
    const arrived = await stroke(page, fingers, anchor, [[-200, -250], [220, -250], [450, 0]], async () => {
      const shot = await screenshot(page);
      shot.save(path.join(shots, 'velorin-web-touch-stroke.png'));
      // The knob sits on the rim, towards the finger's side of the base.
      assert.ok(shot.brightCount(anchor.x - 70, anchor.y - 70, anchor.x + 70, anchor.y + 70, 200) > 100,
                'the stick is drawn where the finger steers');
    });
    assert.strictEqual(arrived.stage, 0);
    await fingers.tap(1, 600, 150);
    await waitForState(page, (s) => (s.player && s.player.state === PlayerRiding) || s.stage === 1, 'the ride');
    await fingers.lift(0);
    const next = await waitForState(page, (s) => s.stage === 1 && s.scene === Scene.play && s.head,
                                    'stage 1 after the ride', 60000);
    assert.strictEqual(next.stage, 1);

    // 6. The quit button is Esc: the game ends and keeps stage 1.
    const quit = await page.evaluate(() => {
      const r = document.getElementById('touch-quit').getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    });
    await fingers.tap(2, quit.x, quit.y);
    await waitFor(page, () => window.velorinEnded, 'the game to end', 60000);
    const kept = await page.evaluate(() => window.localStorage.getItem('velorin/StageData.dat'));
    assert.strictEqual(kept, '256', 'the progress file keeps stage 1, as stage x 256');

    // 7. After a reload, a drag down moves the title's menu to Continue, and a tap takes it.
    await page.reload();
    const title = await waitForState(page, (s) => s.scene === Scene.title, 'the title after the reload');
    assert.strictEqual(title.progressFound, true);
    await pause(800);
    await fingers.put(0, 420, 150);
    await fingers.move(0, 420, 150 + rim);
    await pause(300);
    await fingers.lift(0);
    await fingers.tap(0, 420, 200);
    await waitForState(page, (s) => s.scene === Scene.rule || s.scene === Scene.play, 'the way into play');
    await pause(500);
    if ((await state(page)).scene === Scene.rule) await fingers.tap(0, 420, 200);
    const continued = await waitForState(page, (s) => s.scene === Scene.play && s.head, 'play after Continue');
    assert.strictEqual(continued.stage, 1, 'Continue starts at the stage kept');
    assert.deepStrictEqual(game.errors, [], 'console errors');
  } finally {
    await game.close();
  }
});
