// What the page tells the player, through the real page: a game that cannot
// start (one of the page's files missing, cut short or its download broken, or
// no WebGL 2) says why, with a Reload button that starts it once the file is
// back; data files that do not arrive (missing, cut short, their download
// broken) are named on the console and in a line the player can dismiss, and
// the game plays on; Esc at the title ends the game with plain words on
// whether the progress is kept and a Play again button. No error is left for
// the browser alone to report.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const { openGame, waitFor, waitForState, webDir } = require('./harness');

const shots = process.env.VELORIN_SHOTS || os.tmpdir();
const Scene = { title: 2 };

// The visible notice's words and button, or null while none is up. A notice
// counts as visible when it is shown and its panel and button lie inside the
// page, large enough to read.
function visibleNotice(page, id) {
  return page.evaluate((id) => {
    const notice = document.getElementById(id);
    if (!notice || notice.hidden || getComputedStyle(notice).display === 'none') return null;
    const panel = notice.querySelector('.panel') || notice;
    const button = notice.querySelector('button');
    const inside = (element) => {
      const box = element.getBoundingClientRect();
      return box.width > 0 && box.height > 0 && box.left >= 0 && box.top >= 0 &&
             box.right <= window.innerWidth && box.bottom <= window.innerHeight;
    };
    return {
      title: (notice.querySelector('h1') || {}).textContent || '',
      text: (notice.querySelector('p, span') || {}).textContent || '',
      button: button ? button.textContent : '',
      buttonFocused: document.activeElement === button,
      inside: inside(panel) && (!button || inside(button)),
      fontPixels: parseFloat(getComputedStyle(panel).fontSize),
    };
  }, id);
}

async function waitForNotice(page, id, says, what) {
  const start = Date.now();
  for (;;) {
    const notice = await visibleNotice(page, id);
    if (notice && says.test(notice.text)) return notice;
    if (Date.now() - start > 60000)
      throw new Error(`timed out waiting for ${what}; the page shows ${JSON.stringify(notice)}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A key held for a moment, as a player's finger would.
async function press(page, key) {
  await page.keyboard.down(key);
  await new Promise((resolve) => setTimeout(resolve, 250));
  await page.keyboard.up(key);
}

// A browser whose canvases give no WebGL 2 context.
function withoutWebGl2() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(type, ...rest) {
    return type === 'webgl2' ? null : getContext.call(this, type, ...rest);
  };
}

// A browser whose local storage refuses every write.
function storageRefusing() {
  Storage.prototype.setItem = function() {
    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
  };
}

const startFailures = [
  { name: 'velorin.js missing', faults: { 'velorin.js': 'missing' },
    says: /^The game's files could not be loaded: velorin\.js was not found on the server\.$/ },
  { name: 'velorin.js cut short', faults: { 'velorin.js': 'cut' },
    says: /^The game's files could not be loaded: velorin\.js is damaged or incomplete\.$/ },
  { name: 'velorin.wasm missing', faults: { 'velorin.wasm': 'missing' },
    says: /^The game's files could not be loaded: velorin\.wasm was not found on the server\.$/ },
  { name: 'velorin.wasm cut short, on a phone', faults: { 'velorin.wasm': 'cut' }, viewport: { width: 360, height: 640 },
    says: /^The game's files could not be loaded: velorin\.wasm is damaged or incomplete\.$/ },
  { name: 'no WebGL 2', beforePage: withoutWebGl2,
    says: /^This browser cannot draw the game: WebGL 2 is not available/ },
];

test('a game that cannot start says why on the page, with a Reload button', async (t) => {
  for (const row of startFailures) {
    await t.test(row.name, async () => {
      const game = await openGame({ seed: 1 }, row);
      try {
        const notice = await waitForNotice(game.page, 'notice', row.says, 'the notice');
        await game.page.screenshot({ path: path.join(shots, `velorin-web-notice-${row.name.replace(/\W+/g, '-')}.png`) });
        assert.strictEqual(notice.title, 'The game could not start');
        assert.strictEqual(notice.button, 'Reload');
        assert.ok(notice.buttonFocused, 'Enter reloads at once');
        assert.ok(notice.inside, 'the notice fits the page');
        assert.ok(notice.fontPixels >= 15, `readable text: ${notice.fontPixels}px`);
        assert.strictEqual(await game.page.evaluate(() => window.velorinEnded), undefined, 'the game never ended');
        assert.deepStrictEqual(game.uncaught, [], 'errors the page did not catch');
      } finally {
        await game.close();
      }
    });
  }
});

test('Reload starts the game once the missing file is back', async () => {
  const game = await openGame({ seed: 1 }, { faults: { 'velorin.wasm': 'missing' } });
  const { page } = game;
  try {
    await waitForNotice(page, 'notice', /velorin\.wasm was not found/, 'the notice');
    delete game.faults['velorin.wasm'];
    await page.click('#notice-button');
    await waitForState(page, (s) => s.scene === Scene.title, 'the title after Reload');
    assert.strictEqual(await visibleNotice(page, 'notice'), null, 'no notice once the game runs');
    assert.deepStrictEqual(game.uncaught, [], 'errors the page did not catch');
  } finally {
    await game.close();
  }
});

// Data files the server gets wrong, each fetched by its own request: the
// console says why, file by file, the loading's summary line counts them, the
// page names them, and the game goes on without them.
const dataFaults = [
  { file: 'data/BackGraphic/5.jpg', fault: 'missing', why: /data\/BackGraphic\/5\.jpg.*the server answered 404/ },
  { file: 'data/Rule.png', fault: 'cut', why: /data\/Rule\.png.*does not decode/ },
  { file: 'data/Goal.mqo', fault: 'dropped', why: /data\/Goal\.mqo.*could not be downloaded/ },
  { file: 'data/Sound/4.mp3', fault: 'missing', why: /data\/Sound\/4\.mp3.*the server answered 404/ },
];

test('data files that do not arrive: the console and the page name them, and the game plays on', async () => {
  const faults = Object.fromEntries(dataFaults.map((row) => [row.file, row.fault]));
  const game = await openGame({ seed: 1 }, { faults });
  const { page, warnings } = game;
  try {
    await waitForState(page, (s) => s.scene === Scene.title, 'the title');
    const line = await waitForNotice(page, 'missing', /did not load/, 'the line of missing files');
    await page.screenshot({ path: path.join(shots, 'velorin-web-missing-files.png') });
    assert.match(line.text, /^Some pictures or sounds will be missing: \d+ of the game's files did not load \(.*\)\.$/);
    const named = line.text.replace(/^.*?\((.*)\)\.$/, '$1').split(', ');
    assert.deepStrictEqual([...named].sort(), dataFaults.map((row) => row.file).sort(), 'the files named');
    assert.strictEqual(line.text.match(/(\d+) of/)[1], String(named.length), 'the count is the list\'s');
    assert.ok(line.inside, 'the line fits the page');
    for (const row of dataFaults)
      assert.ok(warnings.some((text) => row.why.test(text)), `the console says why ${row.file} is missing`);
    assert.ok(warnings.some((text) => /^velorin: 4 of 30 files in data\/ did not load: /.test(text)),
              `the loading's summary line: ${warnings.join(' | ')}`);

    // Dismissed, it goes, and the keys are the game's again.
    await page.click('#missing-close');
    assert.strictEqual(await visibleNotice(page, 'missing'), null, 'dismissed');
    assert.ok(await page.evaluate(() => document.activeElement === document.getElementById('canvas')),
              'the canvas has the keys back');
    const before = (await waitForState(page, (s) => s.scene === Scene.title, 'the title')).frame;
    await waitForState(page, (s) => s.frame > before + 10, 'the game running on');
    assert.deepStrictEqual(game.uncaught, [], 'errors the page did not catch');
  } finally {
    await game.close();
  }
});

const endings = [
  { name: 'progress kept', says: /^Thanks for playing\. Your progress is saved\.$/, progressAfter: true },
  { name: 'storage refused', beforePage: storageRefusing, progressAfter: false,
    says: /^Thanks for playing\. Your progress could not be saved: this browser did not let the page keep it\.$/ },
];

test('Esc at the title ends the game: the page says so, and Play again starts it over', async (t) => {
  for (const row of endings) {
    await t.test(row.name, async () => {
      const game = await openGame({ seed: 1 }, row);
      const { page } = game;
      try {
        await waitForState(page, (s) => s.scene === Scene.title, 'the title');
        assert.strictEqual(await visibleNotice(page, 'missing'), null, 'every file loaded: no line of missing files');
        await new Promise((resolve) => setTimeout(resolve, 500));
        await press(page, 'Escape');
        await waitFor(page, () => window.velorinEnded, 'the game to end', 60000);
        const notice = await waitForNotice(page, 'ended', row.says, 'the ended notice');
        await page.screenshot({ path: path.join(shots, `velorin-web-ended-${row.name.replace(/\W+/g, '-')}.png`) });
        assert.strictEqual(notice.title, 'The game has ended');
        assert.strictEqual(notice.button, 'Play again');
        assert.ok(notice.buttonFocused, 'Enter plays again');
        assert.ok(notice.inside, 'the notice fits the page');
        assert.strictEqual(await visibleNotice(page, 'notice'), null, 'an end, not a failure');

        // Enter on the button (the keys no longer go to the game) reloads the page.
        await press(page, 'Enter');
        const again = await waitForState(page, (s) => s.scene === Scene.title && s.frame < 1000, 'the title again');
        assert.strictEqual(await page.evaluate(() => window.velorinEnded), undefined, 'a fresh game');
        assert.strictEqual(again.progressFound, row.progressAfter, 'the progress as the notice said');
        assert.deepStrictEqual(game.uncaught, [], 'errors the page did not catch');
      } finally {
        await game.close();
      }
    });
  }
});
