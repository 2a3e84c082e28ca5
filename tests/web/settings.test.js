// The player's settings in the browser's storage ("velorin-settings"), read
// at the start and, with the test hook's keepSettings, written back at once
// as closing the settings screen does: nothing kept gets a fresh text; a
// text's comments, unknown names and good values survive, a bad value is
// said on the console and written over with its default; a text that is not
// text, or larger than 64 KiB of UTF-8, is said and never written over; a
// browser whose storage is full says so and keeps what it had, and the game
// plays on. Any console error fails the test.
'use strict';

const assert = require('node:assert');
const test = require('node:test');
const { openGame, waitFor, state } = require('./harness');

const key = 'velorin-settings';

// The page reloaded with text kept (null: nothing); the settings' warnings
// once the game's first frame has run, and what storage keeps then.
async function startWith(game, text) {
  const { page } = game;
  await page.evaluate((kept) => {
    if (kept === null) window.localStorage.removeItem('velorin-settings');
    else window.localStorage.setItem('velorin-settings', kept);
  }, text);
  game.warnings.length = 0;
  await page.reload();
  await waitFor(page, () => window.velorinState, 'the first frame');
  return {
    said: game.warnings.filter((line) => line.includes('settings')),
    kept: await page.evaluate((name) => window.localStorage.getItem(name), key),
  };
}

test('the settings kept in the browser: read, written back, refused in plain words', async () => {
  const game = await openGame({ seed: 1, keepSettings: true });
  try {
    const fresh = await startWith(game, null);
    assert.deepStrictEqual(fresh.said, []);
    assert.match(fresh.kept, /^# Velorin's settings/);
    assert.match(fresh.kept, /\nmusic_volume = 100\n/);

    const mine = '# mine\r\nmusic_volume = 30\r\nmute = maybe\r\nwhatever = 1\r\n';
    const read = await startWith(game, mine);
    assert.ok(read.said.some((line) => line.includes('the settings kept in this browser, line 3: mute = maybe')),
              JSON.stringify(read.said));
    assert.ok(read.kept.startsWith('# mine\r\nmusic_volume = 30\r\nmute = off\r\nwhatever = 1\r\n'), read.kept);
    assert.match(read.kept, /\r\nkey_up = /, 'the names it lacked added, in its line ends');

    const refused = [
      ['not text', 'music_volume = 30\n\u0000', /the text holds bytes that are not text, at byte 18/],
      // 33,001 characters, but 66,001 bytes of UTF-8.
      ['too large', '#' + '\u00e9'.repeat(33000), /larger than 64 KiB/],
    ];
    for (const [name, text, why] of refused) {
      const got = await startWith(game, text);
      // Read, then refused again by the write: said once.
      assert.strictEqual(got.said.filter((line) => why.test(line) && line.includes('left as they are')).length, 1,
                         `${name}: ${JSON.stringify(got.said)}`);
      assert.strictEqual(got.kept, text, `${name}: never written over`);
    }

    // Storage full: setItem throws for the settings (the progress is kept as ever).
    await game.page.evaluateOnNewDocument(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function(name, value) {
        if (name === 'velorin-settings' && window.velorinStorageFull) throw new DOMException('full', 'QuotaExceededError');
        return setItem.call(this, name, value);
      };
      window.velorinStorageFull = true;
    });
    const full = await startWith(game, 'music_volume = 30\n');
    assert.ok(full.said.some((line) => /did not keep the settings: its storage for this page is full/.test(line)),
              JSON.stringify(full.said));
    assert.strictEqual(full.kept, 'music_volume = 30\n', 'what it kept before stays');
    const frame = (await state(game.page)).frame;
    await waitFor(game.page, (before) => window.velorinState.frame > before + 30, 'the game going on', 60000, frame);
    assert.deepStrictEqual(game.errors, [], 'console errors');
  } finally {
    await game.close();
  }
});
