// The language of the page's texts: the browser's preferred language (Japanese
// for ja-JP, English for en-US), and the page's ?lang= over it. The game says
// which it chose in its state after every frame; the play scene's caption
// follows it (the native tests check the caption itself).
'use strict';

const assert = require('node:assert');
const test = require('node:test');
const { openGame, waitForState } = require('./harness');

// The browser's language list, as a player's settings would give it.
function browserLanguages(list) {
  return new Function(`
    Object.defineProperty(navigator, 'languages', { get: () => ${JSON.stringify(list)} });
    Object.defineProperty(navigator, 'language', { get: () => ${JSON.stringify(list[0])} });`);
}

const cases = [
  { name: 'a Japanese browser', languages: ['ja-JP', 'en'], query: '', expected: 'ja' },
  { name: 'an English browser', languages: ['en-US', 'ja'], query: '', expected: 'en' },
  { name: '?lang=ja in an English browser', languages: ['en-US'], query: '?lang=ja', expected: 'ja' },
  { name: '?lang=en in a Japanese browser', languages: ['ja-JP'], query: '?lang=en', expected: 'en' },
];

test('the texts follow the browser, and ?lang= over it', async () => {
  for (const c of cases) {
    const game = await openGame({ seed: 1 }, { beforePage: browserLanguages(c.languages), query: c.query });
    try {
      const first = await waitForState(game.page, (s) => s.frame >= 1, `the first frame with ${c.name}`);
      assert.strictEqual(first.language, c.expected, c.name);
      assert.deepStrictEqual(game.errors, [], `console errors with ${c.name}`);
    } finally {
      await game.close();
    }
  }
});
