// The stage editor (editor.html) by mouse and keys alone: three obstacles of
// different patterns placed on the field move live and stand still when
// paused; the stage played to the goal in Play becomes proven, its solution
// replayed in the page clears it again, and the proof the page stored holds
// when the simulator replays it; moving an obstacle
// takes the proof away; the shared link plays in a fresh browser; a broken
// file to import is refused in one line.
'use strict';

const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { openGame, waitForState, sourceDir } = require('./harness');
const { decodeStagePack } = require('../../platform/web/stage_link.js');

// Where the editor's field shows a point of the field (see editor.js).
const screenScale = 360 / (500 * Math.tan(Math.PI / 6));
async function fieldPoint(page, x, y) {
  const box = await (await page.$('#overlay')).boundingBox();
  return { x: box.x + (640 + x * screenScale) * box.width / 1280, y: box.y + (360 - y * screenScale) * box.height / 720 };
}

// The game's latest state in one of the editor's frames (the test hook reaches them too).
function frameState(page, frameId) {
  return page.evaluate((id) => {
    const win = document.getElementById(id).contentWindow;
    return win && win.velorinState ? win.velorinState : null;
  }, frameId);
}

async function waitForFrameState(page, frameId, check, what, timeoutMs = 120000) {
  const start = Date.now();
  for (;;) {
    const current = await frameState(page, frameId);
    if (current && check(current)) return current;
    if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(current)}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function fieldPicture(page) {
  const box = await (await page.$('#field')).boundingBox();
  return page.screenshot({ type: 'png', clip: box });
}

// From the title to the goal with the keyboard: New Start, past the rule
// picture, a stroke straight to the right held until its head is in the goal
// zone, then the ride. state(check, what) waits for the game's state.
async function playStraightToGoal(page, state) {
  await state((s) => s.scene === 2 && s.frame > 30, 'the title');
  await page.keyboard.press('Enter');
  await state((s) => s.scene === 4, 'the rule picture');
  await new Promise((resolve) => setTimeout(resolve, 500));
  await page.keyboard.press('Enter');
  await state((s) => s.scene === 6 && s.player, 'the stage');
  await page.keyboard.down('ArrowRight');
  await state((s) => s.head && s.head.state === 4, 'the rail head in the goal zone');
  await page.keyboard.up('ArrowRight');
  await page.keyboard.press('Enter');
}

test('a stage made by mouse is proven by play, loses its proof when changed, and its link plays', async () => {
  const session = await openGame({}, { pageName: 'editor.html' });
  const { page } = session;
  let shared;
  try {
    await waitForFrameState(page, 'preview', (s) => s.scene === 6, 'the preview playing the stage');

    // Three patterns, away from the straight way from the start to the goal.
    for (const [pattern, x, y] of [['Grow', -150, 250], ['Shrink', 150, -250], ['Rise', -500, 0]]) {
      await page.click(`#patterns button[data-pattern="${pattern}"]`);
      const at = await fieldPoint(page, x, y);
      await page.mouse.click(at.x, at.y);
    }
    await page.waitForFunction(() => document.querySelectorAll('#overlay .obstacle').length === 3, { timeout: 20000 });
    assert.match(await page.$eval('#status', (e) => e.textContent), /3 of 10 obstacles, not proven/);

    // Live: the field changes from one moment to the next, and not while paused.
    const first = await fieldPicture(page);
    await new Promise((resolve) => setTimeout(resolve, 700));
    assert.ok(!first.equals(await fieldPicture(page)), 'the obstacles move');
    await page.click('#pause');
    await new Promise((resolve) => setTimeout(resolve, 300));
    const still = await fieldPicture(page);
    await new Promise((resolve) => setTimeout(resolve, 700));
    assert.ok(still.equals(await fieldPicture(page)), 'nothing moves while paused');
    await page.click('#pause');

    // Play it to the goal: the stage becomes proven.
    await page.click('#play-stage');
    await page.waitForFunction(() => {
      const win = document.getElementById('play-frame').contentWindow;
      return win && win.document.getElementById('canvas');
    }, { timeout: 60000 });
    await page.evaluate(() => document.getElementById('play-frame').contentWindow.document.getElementById('canvas').focus());
    await playStraightToGoal(page, (check, what) => waitForFrameState(page, 'play-frame', check, what));
    await page.waitForFunction(() => /proven/.test(document.getElementById('play-line').textContent), { timeout: 120000 });
    await page.click('#play-back');
    assert.match(await page.$eval('#status', (e) => e.textContent), /proven \(cleared in play\)/);

    // Show solution: the page replays the proof, which clears the stage again.
    await page.click('#show-solution');
    await page.waitForFunction(() => /the proof holds|not proven/.test(document.getElementById('play-line').textContent),
                               { timeout: 180000 });
    assert.match(await page.$eval('#play-line', (e) => e.textContent), /the proof holds/);
    await page.click('#play-back');
    assert.match(await page.$eval('#status', (e) => e.textContent), /proven \(its solution replayed\)/);

    // Shared with its proof, which the simulator's replay confirms.
    await page.click('#share');
    shared = await page.waitForFunction(() => window.velorinEditorLink, { timeout: 20000 }).then((h) => h.jsonValue());
    const text = await decodeStagePack(shared.split('#stages=')[1]);
    assert.match(text, /^proof 1 [0-9a-f]{16}$/m);
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velorin-editor-'));
    try {
      fs.symlinkSync(path.join(sourceDir, 'data'), path.join(folder, 'data'));
      fs.writeFileSync(path.join(folder, 'pack.txt'), text);
      const simulator = process.env.VELORIN_SIM || path.join(sourceDir, 'build', 'velorin-sim');
      const report = execFileSync(simulator, ['--dir', folder, '--check', path.join(folder, 'pack.txt')]).toString();
      assert.match(report, /stage 1: holds/);
    } finally {
      fs.rmSync(folder, { recursive: true, force: true });
    }

    // Moved, the stage is no longer proven.
    const from = await fieldPoint(page, -150, 250);
    const to = await fieldPoint(page, -100, 250);
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 5 });
    await page.mouse.up();
    assert.match(await page.$eval('#status', (e) => e.textContent), /not proven/);
    assert.match(await page.$eval('#line', (e) => e.textContent), /proof is gone/);
    // Undo puts it back, proof and all.
    await page.click('#undo');
    assert.match(await page.$eval('#status', (e) => e.textContent), /proven/);
    assert.doesNotMatch(await page.$eval('#status', (e) => e.textContent), /not proven/);

    // A broken file to import is refused in one line naming the place.
    const broken = path.join(os.tmpdir(), 'velorin-broken-pack.txt');
    fs.writeFileSync(broken, 'velorin-stages 1\nname b\nauthor c\nstage\nRize 0 0\n');
    try {
      await (await page.$('#import')).uploadFile(broken);
      await page.waitForFunction(() => document.getElementById('line').classList.contains('problem'), { timeout: 30000 });
      assert.match(await page.$eval('#line', (e) => e.textContent), /velorin-broken-pack\.txt:5:1: expected a pattern name/);
    } finally {
      fs.rmSync(broken, { force: true });
    }
    assert.deepStrictEqual(session.uncaught, []);
  } finally {
    await session.close();
  }

  // The link in a fresh browser profile: the shared stage plays to its goal.
  const fresh = await openGame({}, { query: '#stages=' + shared.split('#stages=')[1] });
  try {
    await playStraightToGoal(fresh.page, (check, what) => waitForState(fresh.page, check, what));
    await waitForState(fresh.page, (s) => s.scene === 8, 'the all-stages-cleared scene after the only stage');
    assert.deepStrictEqual(fresh.uncaught, []);
  } finally {
    await fresh.close();
  }
});

test('an imported pack goes through the game\'s reader and is kept across a reload', async () => {
  const session = await openGame({}, { pageName: 'editor.html' });
  const { page } = session;
  try {
    await waitForFrameState(page, 'preview', (s) => s.scene === 6, 'the preview playing the stage');
    await (await page.$('#import')).uploadFile(path.join(sourceDir, 'data/stages/velorin.txt'));
    await page.waitForFunction(() => document.querySelectorAll('#stage-list li').length === 30, { timeout: 30000 });
    assert.match(await page.$eval('#line', (e) => e.textContent), /Opened velorin\.txt: 30 stages/);
    // Stage 8 of the game: five Swing obstacles.
    await page.click('#stage-list li:nth-child(8)');
    assert.strictEqual(await page.$$eval('#overlay .obstacle', (all) => all.length), 5);

    await page.reload();
    await page.waitForFunction(() => document.querySelectorAll('#stage-list li').length === 30, { timeout: 120000 });
    assert.match(await page.$eval('#pack-name', (e) => e.value), /^Velorin$/);
    assert.deepStrictEqual(session.uncaught, []);
  } finally {
    await session.close();
  }
});
