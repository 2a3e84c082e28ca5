// Time attack in the page, by touch alone on a phone held sideways: the
// corner button opens the time-attack and records screen (no game frame runs
// while it is up), a tap on Play plays stage 1 (the test hook's attempt script
// stands in for the finger), "The list" goes back, a tap on Watch replays the
// new best and finds it holds, Back goes to the title, which goes on. The
// browser's storage keeps the best with its record and the stage's counts; the
// simulator replays that record to the same time; and a best that does not
// replay to its time is shown as not holding and beaten by the real time.
// Any console error fails a test. A picture of the list goes to VELORIN_SHOTS
// when set.
'use strict';

const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { openGame, screenshot, state, tapAt, waitForPicture, waitForState, sourceDir } = require('./harness');

const phone = { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 };
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const recordsKey = 'velorin-records/Records.txt';
const simulator = process.env.VELORIN_SIM || path.join(sourceDir, 'build', 'velorin-sim');

// Round the obstacle of stage 1 and confirm, by the attempt's own frames.
const stroke = '7-89 Stick:0,-1000\n90-303 Stick:1000,0\n304-375 Stick:1000,1000\n379-381 Enter\n';

// Where things are on the game's 1280 x 720 screen (app/TimeAttackMenu,
// app/TimeAttackScreen, the title's corner button in app/PlayerRecords).
const corner = [1040, 642];
const stage1Row = 196 + 17;
const play1 = [1000, stage1Row];
const watch1 = [1130, stage1Row];
const back = [1170, 52];
const theList = [830, 525];
const resultLabels = [[396, 505, 600, 540], [716, 505, 900, 540]];   // "Again (...)", "The list (...)"
const bestCell = { x: 740, width: 190 };   // the best's column, up to Play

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
  return Object.assign((x, y) => ({ x: left + x * scale, y: top + y * scale }), { scale });
}

// How many pixels of a rectangle of the game's screen, in a screenshot, satisfy test(r, g, b).
async function counter(page, on) {
  const width = await page.evaluate(() => window.innerWidth);
  return (shot, [x1, y1, x2, y2], test) => {
    const ratio = shot.width / width;
    const a = on(x1, y1);
    const b = on(x2, y2);
    return shot.count(Math.round(a.x * ratio), Math.round(a.y * ratio), Math.round(b.x * ratio), Math.round(b.y * ratio), test);
  };
}
const white = (r, g, b) => r > 200 && g > 200 && b > 200;

// The game's time of a number of frames, as the screen and the simulator say it.
function timeText(frames) {
  const hundredths = Math.floor((frames * 100) / 60);
  const seconds = Math.floor(hundredths / 100);
  const cents = String(hundredths % 100).padStart(2, '0');
  if (seconds < 60) return `${seconds}.${cents}`;
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, '0')}.${cents}`;
}

// The game at its title with the attempt script on, the page's console lines
// the game told ("velorin: ..." without the prefix) gathered, and a tap of a
// point of the game's screen.
async function openTitle(options) {
  const game = await openGame({ seed: 1, attemptScript: stroke }, options);
  const told = [];
  game.page.on('console', (message) => {
    const text = message.text();
    if (text.startsWith('velorin: ')) told.push(text.slice('velorin: '.length));
  });
  await waitForState(game.page, (s) => s.scene === 2, 'the title');
  await pause(500);
  const on = await placer(game.page);
  const tap = async ([x, y]) => {
    const p = on(x, y);
    await tapAt(game.page, p.x, p.y);
    await pause(300);
  };
  // The first line told that matches pattern; a lost attempt fails at once.
  const hear = async (pattern, what) => {
    const start = Date.now();
    for (;;) {
      const lost = told.find((line) => /lost on frame/.test(line));
      if (lost) throw new Error(`the attempt script lost: ${lost}`);
      const line = told.find((l) => pattern.test(l));
      if (line) return line;
      if (Date.now() - start > 120000) throw new Error(`timed out waiting for ${what}; heard ${JSON.stringify(told)}`);
      await pause(50);
    }
  };
  const count = await counter(game.page, on);
  // After a clear the stage plays on to its fade; then the result's two
  // buttons show, white on the dark backdrop, and take a tap.
  const result = () => waitForPicture(game.page, (shot) => resultLabels.every((box) => count(shot, box, white) > 100),
                                      'the result screen');
  return { game, page: game.page, told, on, count, tap, hear, result };
}

function readRecords(page) {
  return page.evaluate((key) => window.localStorage.getItem(key), recordsKey);
}

// The records text the first test's game kept, for the ones after it.
let keptText = null;

test('a time-attack attempt, its best watched, by touch alone; the records kept in the browser', async () => {
  const { game, page, told, tap, hear, result } = await openTitle({ viewport: phone });
  try {
    await tap(corner);
    const opened = (await state(page)).frame;
    await pause(1500);
    assert.strictEqual((await state(page)).frame, opened, 'no game frame runs while the screen is up');

    await tap(play1);
    const cleared = await hear(/^time attack: stage 1 cleared in \d+ frames/, 'the clear');
    assert.match(cleared, /, a new best$/, 'the first clear is the best');
    const frames = Number(/cleared in (\d+) frames/.exec(cleared)[1]);
    await result();
    await tap(theList);
    await tap(watch1);
    await hear(/^watch: stage 1 /, 'the watch');
    assert.ok(told.includes('watch: stage 1 holds'), `the new best holds: ${JSON.stringify(told)}`);
    await pause(500);
    if (process.env.VELORIN_SHOTS)
      fs.writeFileSync(path.join(process.env.VELORIN_SHOTS, 'time-attack-phone.png'), await page.screenshot({ type: 'png' }));
    assert.strictEqual((await state(page)).frame, opened, 'still no game frame after the attempt and the watch');

    await tap(back);
    await waitForState(page, (s) => s.frame > opened + 30, 'the title going on');
    assert.strictEqual((await state(page)).scene, 2, 'the tap on Back did not start a game');

    const text = await readRecords(page);
    assert.ok(text, 'the records are in the browser\'s storage');
    const best = /^best stage 1 (\d+) ([0-9a-f]{16})$/m.exec(text);
    assert.ok(best, `a best of stage 1 with its stage's hash: ${text}`);
    assert.strictEqual(Number(best[1]), frames, 'the best kept is the time the clear told');
    const counts = /^stage 1 started (\d+) cleared (\d+)/m.exec(text);
    assert.ok(counts, `stage 1's counts: ${text}`);
    assert.ok(Number(counts[1]) >= 1 && Number(counts[2]) >= 1, `started and cleared counted: ${counts[0]}`);
    assert.deepStrictEqual(game.errors, [], 'console errors');
    keptText = text;
  } finally {
    await game.close();
  }
});

test('the best the page kept replays to the same time in the simulator', async (t) => {
  assert.ok(keptText, 'the first test kept records');
  const help = spawnSync(simulator, ['--help'], { encoding: 'utf8' });
  assert.ok(!help.error, `${simulator}: ${help.error}`);
  if (!`${help.stdout}${help.stderr}`.includes('--check-records')) {
    t.skip(`${simulator} has no --check-records yet`);
    return;
  }
  const frames = Number(/^best stage 1 (\d+) /m.exec(keptText)[1]);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velorin-records-'));
  try {
    const file = path.join(folder, 'Records.txt');
    fs.writeFileSync(file, keptText);
    const run = spawnSync(simulator, ['--check-records', file], { cwd: sourceDir, encoding: 'utf8' });
    const said = `${run.stdout}${run.stderr}`;
    assert.strictEqual(run.status, 0, `velorin-sim --check-records: ${said}`);
    assert.ok(said.includes(`stage 1: holds (${timeText(frames)}`), `stage 1 holds in ${timeText(frames)}: ${said}`);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});

test('a best that does not replay to its time is shown as not holding, and the real time beats it', async () => {
  assert.ok(keptText, 'the first test kept records');
  const real = Number(/^best stage 1 (\d+) /m.exec(keptText)[1]);
  const claimed = keptText.replace(/^best stage 1 \d+ /m, `best stage 1 ${real - 1} `);
  const { game, page, told, count, tap, hear, result } = await openTitle({
    beforePage: `window.localStorage.setItem(${JSON.stringify(recordsKey)}, ${JSON.stringify(claimed)});`,
  });
  try {
    await tap(corner);
    const opened = (await state(page)).frame;
    await pause(1500);
    // The claimed time is not on the list: stage 1's best cell says it does
    // not hold, in the list's colour for a problem, where stage 2's (no best) has none.
    const shot = await screenshot(page);
    const reddish = (r, g, b) => r > 220 && g > 140 && g < 200 && b > 120 && b < 180;
    const cell = (row) => count(shot, [bestCell.x, 196 + 34 * row, bestCell.x + bestCell.width, 196 + 34 * (row + 1)], reddish);
    assert.ok(cell(0) > 100, `stage 1's best is marked as not holding (${cell(0)} pixels)`);
    assert.ok(cell(1) < cell(0) / 4, `stage 2's best cell is not marked (${cell(1)} pixels against ${cell(0)})`);

    await tap(play1);
    const cleared = await hear(/^time attack: stage 1 cleared in \d+ frames/, 'the clear');
    assert.strictEqual(cleared, `time attack: stage 1 cleared in ${real} frames, a new best`,
                       'the claimed time is no best to beat');
    await result();
    await tap(theList);
    await tap(back);
    await waitForState(page, (s) => s.frame > opened + 30, 'the title going on');
    const text = await readRecords(page);
    assert.match(text, new RegExp(`^best stage 1 ${real} `, 'm'), `the real time replaced the claimed one: ${text}`);
    assert.ok(!told.some((line) => line.startsWith('watch:')), 'nothing was watched');
    assert.deepStrictEqual(game.errors, [], 'console errors');
  } finally {
    await game.close();
  }
});
