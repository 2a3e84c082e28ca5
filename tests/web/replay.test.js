// Same game, frame for frame: an input script replayed in the page through the
// test hook reaches the same states as velorin-sim with the same script and
// seed, compared at frames across loading, the title, the rule screen, a
// stroke, the ride and the next stage.
'use strict';

const assert = require('node:assert');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { openGame, waitFor, sourceDir } = require('./harness');

const scriptFile = path.join(__dirname, 'fixtures', 'stage0-clear.txt');
const lastFrame = 1240;
const comparedFrames = [140, 147, 148, 377, 463, 465, 600, 700, 741, 900, 1091, 1150, 1240];

// The simulator's trace of the script, run in a fresh folder holding only the data.
function simulatorTrace() {
  const simulator = process.env.VELORIN_SIM || path.join(sourceDir, 'build', 'velorin-sim');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velorin-sim-'));
  fs.symlinkSync(path.join(sourceDir, 'data'), path.join(folder, 'data'));
  try {
    const text = execFileSync(simulator, ['--dir', folder, '--seed', '1', '--frames', String(lastFrame),
                                          '--input', scriptFile], { maxBuffer: 1 << 30 }).toString();
    return text.trim().split('\n').map((line) => JSON.parse(line));
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

// What both must agree on: the scene, the stage, the piece and its rail head.
function essentials(frame) {
  return { frame: frame.frame, scene: frame.scene, stage: frame.stage, player: frame.player, head: frame.head };
}

test('a script replayed in the page follows the simulator frame for frame', async () => {
  const expected = new Map(simulatorTrace().map((frame) => [frame.frame, essentials(frame)]));
  assert.strictEqual(expected.get(741).head.state, 4, 'the script must reach the goal zone in the simulator');
  assert.strictEqual(expected.get(1091).stage, 1, 'the script must reach stage 1 in the simulator');

  const game = await openGame({ seed: 1, script: fs.readFileSync(scriptFile, 'utf8'), trace: true });
  try {
    await waitFor(game.page, (last) => window.velorinState && window.velorinState.frame >= last,
                  `frame ${lastFrame}`, 600000, lastFrame);
    const trace = await game.page.evaluate(() => window.velorinTrace);
    const seen = new Map(trace.map((frame) => [frame.frame, essentials(frame)]));
    for (const frame of comparedFrames)
      assert.deepStrictEqual(seen.get(frame), expected.get(frame), `frame ${frame}`);
    assert.deepStrictEqual(game.errors, [], 'console errors');
  } finally {
    await game.close();
  }
});
