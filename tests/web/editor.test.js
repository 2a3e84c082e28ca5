// The stage editor (editor.html) by mouse and keys alone: three obstacles of
// different patterns placed on the field move live and stand still when
// paused; the stage played to the goal in Play becomes proven once the replay
// of that play clears it, its solution replayed in the page clears it again,
// and the proof the page stored holds when the simulator replays it; moving
// an obstacle takes the proof away; the shared link plays in a fresh browser;
// a broken file to import is refused in one line. Proofs in an imported pack
// count only once their replay in the page clears their stage: one made by
// the simulator with a seed past 32 bits does, one whose input was changed
// does not and is taken away. Proofs the simulator's check refuses (a seed
// past 64 bits, a record that starts at another stage) are taken away with
// the check's own reasons, and Share leaves them out. Undo says so when it
// reaches the oldest of the steps it keeps.
'use strict';

const assert = require('node:assert');
const { execFileSync, spawnSync } = require('node:child_process');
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

// From now on, every state the editor shows of the proofs, in order:
// window.proofStates, [{status, proven, listed, line, playLine}].
function watchProofs(page) {
  return page.evaluate(() => {
    window.proofStates = [];
    const text = (id) => document.getElementById(id).textContent;
    const note = () => {
      const status = document.getElementById('status');
      window.proofStates.push({ status: status.textContent, proven: status.classList.contains('proven'),
                                listed: !!document.querySelector('#stage-list .proven'), line: text('line'),
                                playLine: text('play-line') });
    };
    note();
    new MutationObserver(note).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  });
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

    // Play it to the goal: the stage becomes proven once the replay of that
    // play has cleared it too, and not before.
    await watchProofs(page);
    await page.click('#play-stage');
    await page.waitForFunction(() => {
      const win = document.getElementById('play-frame').contentWindow;
      return win && win.document.getElementById('canvas');
    }, { timeout: 60000 });
    await page.evaluate(() => document.getElementById('play-frame').contentWindow.document.getElementById('canvas').focus());
    await playStraightToGoal(page, (check, what) => waitForFrameState(page, 'play-frame', check, what));
    await page.waitForFunction(() => /the stage is proven|not proven/.test(document.getElementById('play-line').textContent),
                               { timeout: 240000 });
    assert.match(await page.$eval('#play-line', (e) => e.textContent), /the proof holds, the stage is proven/);
    const states = await page.evaluate(() => window.proofStates);
    const checked = states.findIndex((s) => /Checking the proof/.test(s.playLine));
    const proven = states.findIndex((s) => s.proven || s.listed);
    assert.ok(checked >= 0, 'the play\'s record is replayed to check it');
    assert.ok(proven > checked, 'proven only after the check: ' + JSON.stringify(states.slice(0, proven + 1).map((s) => s.status)));
    assert.ok(states.slice(checked, proven).some((s) => /checking its solution/.test(s.status)), 'the check shows');
    await page.click('#play-back');
    assert.match(await page.$eval('#status', (e) => e.textContent), /proven \(its solution replayed\)/);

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

test('an imported pack goes through the game\'s reader, its proofs count once replayed, and it is kept across a reload', async () => {
  // A stage proven by the simulator with a seed past 32 bits, and the same
  // proof with its stroke turned upwards, which the simulator refuses.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velorin-editor-'));
  const simulator = process.env.VELORIN_SIM || path.join(sourceDir, 'build', 'velorin-sim');
  const proven = path.join(folder, 'proven.txt');
  const changed = path.join(folder, 'changed.txt');
  fs.symlinkSync(path.join(sourceDir, 'data'), path.join(folder, 'data'));
  fs.writeFileSync(proven, 'velorin-stages 1\nname Proven\nauthor Test\nstage\nGrow -150 250\nShrink 150 -250\nRise -500 0\n');
  execFileSync(simulator, ['--dir', folder, '--seed', '3000000000', '--prove', proven]);
  const text = fs.readFileSync(proven, 'utf8');
  assert.match(text, /^# seed: 3000000000$/m);
  assert.match(text, /Stick:\d+,0$/m);
  fs.writeFileSync(changed, text.replace(/Stick:(\d+),0$/gm, 'Stick:0,$1'));
  assert.throws(() => execFileSync(simulator, ['--dir', folder, '--check', changed], { stdio: 'pipe' }),
                (error) => /stage 1: does not hold/.test(error.stdout.toString()));

  const session = await openGame({}, { pageName: 'editor.html' });
  const { page } = session;
  try {
    await waitForFrameState(page, 'preview', (s) => s.scene === 6, 'the preview playing the stage');

    // The changed proof: replayed, it does not clear the stage, and the stage is never shown proven.
    await watchProofs(page);
    await (await page.$('#import')).uploadFile(changed);
    await page.waitForFunction(() => /taken away/.test(document.getElementById('line').textContent), { timeout: 240000 });
    let states = await page.evaluate(() => window.proofStates);
    assert.ok(states.every((s) => !s.proven && !s.listed), 'a proof its replay refutes is never shown proven');
    assert.ok(states.some((s) => /not yet confirmed|checking/.test(s.status)));
    assert.match(await page.$eval('#status', (e) => e.textContent), /not proven yet/);

    // The simulator's proof: not yet confirmed when opened, proven once its replay clears the stage.
    await watchProofs(page);
    await (await page.$('#import')).uploadFile(proven);
    await page.waitForFunction(() => document.getElementById('status').classList.contains('proven'), { timeout: 240000 });
    assert.match(await page.$eval('#status', (e) => e.textContent), /proven \(its solution replayed\)/);
    states = await page.evaluate(() => window.proofStates);
    assert.ok(states.some((s) => /checking its solution/.test(s.status) && !s.proven && !s.listed), 'checked before proven');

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
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('Undo says so when it has gone back as far as it goes', async () => {
  const session = await openGame({}, { pageName: 'editor.html' });
  const { page } = session;
  try {
    await page.waitForFunction(() => /Choose a pattern/.test(document.getElementById('line').textContent),
                               { timeout: 120000 });
    // 201 edits (the pack renamed each time), one more than Undo keeps.
    await page.evaluate(() => {
      const name = document.getElementById('pack-name');
      for (let i = 0; i <= 200; ++i) {
        name.value = 'Name ' + i;
        name.dispatchEvent(new Event('change'));
      }
    });
    const undoTimes = (count) => page.evaluate((n) => {
      for (let i = 0; i < n; ++i) document.getElementById('undo').click();
      return { line: document.getElementById('line').textContent, name: document.getElementById('pack-name').value,
               more: !document.getElementById('undo').disabled };
    }, count);
    const before = await undoTimes(199);
    assert.doesNotMatch(before.line, /as far back/);
    assert.strictEqual(before.name, 'Name 1');
    const last = await undoTimes(1);
    assert.strictEqual(last.name, 'Name 0');
    assert.strictEqual(last.more, false);
    assert.strictEqual(last.line, 'That is as far back as Undo goes: it keeps the last 200 steps.');
    assert.deepStrictEqual(session.uncaught, []);
  } finally {
    await session.close();
  }
});

test('proofs velorin-sim --check refuses are taken away by the editor, for the same reasons', async () => {
  // Three stages proven by the simulator; then stage 1's record names a seed
  // past 64 bits, and stage 2's starts with the progress of stage 3.
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velorin-editor-'));
  const simulator = process.env.VELORIN_SIM || path.join(sourceDir, 'build', 'velorin-sim');
  const file = path.join(folder, 'tampered.txt');
  fs.symlinkSync(path.join(sourceDir, 'data'), path.join(folder, 'data'));
  fs.writeFileSync(file, 'velorin-stages 1\nname Tampered\nauthor Test\n' +
                   'stage\nGrow -150 250\nstage\nShrink 150 -250\nstage\nRise -500 0\n');
  execFileSync(simulator, ['--dir', folder, '--prove', file]);
  const proven = fs.readFileSync(file, 'utf8');
  const proofStart = (stage) => proven.indexOf(`\nproof ${stage} `);
  const tampered = proven.slice(0, proofStart(2)).replace(/^# seed: \d+$/m, '# seed: 18446744073709551616') +
                   proven.slice(proofStart(2), proofStart(3)).replace(/^# progress: "256"$/m, '# progress: "512"') +
                   proven.slice(proofStart(3));
  assert.notStrictEqual(tampered.indexOf('18446744073709551616'), -1);
  assert.notStrictEqual(tampered.indexOf('"512"'), tampered.lastIndexOf('"512"'), 'stage 2\'s proof now starts at stage 3');
  fs.writeFileSync(file, tampered);
  const check = spawnSync(simulator, ['--dir', folder, '--check', file], { encoding: 'utf8' });
  const reasons = Object.fromEntries([...check.stdout.matchAll(/^stage (\d+): (.*)$/gm)].map((m) => [m[1], m[2]]));
  assert.match(reasons[1], /^does not hold: its record cannot be read: .*18446744073709551616/);
  assert.strictEqual(reasons[2], 'does not hold: its record plays stage 3, not this one');
  assert.match(reasons[3], /^holds/);

  const session = await openGame({}, { pageName: 'editor.html' });
  const { page } = session;
  try {
    await waitForFrameState(page, 'preview', (s) => s.scene === 6, 'the preview playing the stage');
    await watchProofs(page);
    await (await page.$('#import')).uploadFile(file);
    await page.waitForFunction(() => document.querySelectorAll('#stage-list .proven').length === 1 &&
                                     !document.querySelector('#stage-list .unconfirmed'), { timeout: 300000 });
    const lines = (await page.evaluate(() => window.proofStates)).map((s) => s.line);
    for (const stage of [1, 2]) {
      assert.ok(lines.includes(`Stage ${stage}: its solution was taken away (${reasons[stage]}), so the stage is not proven.`),
                `stage ${stage}: ${lines.filter((line) => line.startsWith(`Stage ${stage}`))}`);
    }
    assert.match(await page.$eval('#stage-list li:nth-child(3)', (e) => e.textContent), /proven/);

    // Share carries only the proof that holds.
    await page.click('#share');
    const link = await page.waitForFunction(() => window.velorinEditorLink, { timeout: 20000 }).then((h) => h.jsonValue());
    const shared = await decodeStagePack(link.split('#stages=')[1]);
    assert.deepStrictEqual([...shared.matchAll(/^proof (\d+) /gm)].map((m) => m[1]), ['3']);
    assert.deepStrictEqual(session.uncaught, []);
  } finally {
    await session.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
