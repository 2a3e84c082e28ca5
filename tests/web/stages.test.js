// Stage packs in the page: a pack carried in the link (#stages=) plays, its
// stages counted by the game, from the title to its first stage; a pack served
// beside the page (?stages=) is fetched and played; a broken pack, a damaged
// link and a pack the server does not have are each named in the page's one
// notice, and the game does not start.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const { openGame, waitFor, state, waitForState, notice, webDir } = require('./harness');
const { encodeStagePack } = require('../../platform/web/stage_link.js');

const Scene = { title: 2, rule: 4, play: 6 };
const twoStages = 'velorin-stages 1\nname Two\nauthor Tests\nstage\nGrow 0 250\nstage\nRise 0 0\n';

async function press(page, key) {
  await page.keyboard.down(key);
  await new Promise((resolve) => setTimeout(resolve, 250));
  await page.keyboard.up(key);
}

test('a pack in the link plays from the title to its first stage', async () => {
  const game = await openGame({ seed: 1 }, { query: '#stages=' + await encodeStagePack(twoStages) });
  const { page } = game;
  try {
    const title = await waitForState(page, (s) => s.scene === Scene.title, 'the title');
    assert.strictEqual(title.stagesInPlay, 2);
    await press(page, 'Enter');
    await waitForState(page, (s) => s.scene === Scene.rule, 'the rule screen');
    await new Promise((resolve) => setTimeout(resolve, 500));
    await press(page, 'Space');
    const play = await waitForState(page, (s) => s.scene === Scene.play && s.head, 'the pack\'s first stage');
    assert.strictEqual(play.stage, 0);
    assert.strictEqual(play.stagesInPlay, 2);
    assert.deepStrictEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test('a pack served beside the page is fetched and played', async () => {
  const file = path.join(webDir, 'velorin-test-stages.txt');
  fs.writeFileSync(file, twoStages + 'stage\nHop 0 0\n');
  const game = await openGame({ seed: 1 }, { query: '?stages=velorin-test-stages.txt' });
  try {
    const first = await waitForState(game.page, (s) => s.frame >= 1, 'the first frame');
    assert.strictEqual(first.stagesInPlay, 3);
  } finally {
    await game.close();
    fs.rmSync(file, { force: true });
  }
});

test('a pack that cannot be had or played is named in one notice, and the game does not start', async () => {
  const cases = [
    { query: '#stages=' + await encodeStagePack(twoStages.replace('Rise', 'Rize')),
      text: /^the link:7:1: expected a pattern name \(Grow, .*Bounce\) or 'stage', not 'Rize'$/ },
    { query: '#stages=' + await encodeStagePack('velorin-stages 1\nname a\nauthor b\nstage\nGrow 900 0\nHop 0 400\n'),
      text: /^the link:5:6: x 900 is out of range: -500 to 500 \(and 1 more problem\)$/ },
    { query: '#stages=AAAA$', text: /not URL-safe base64/ },
    { query: '?stages=no-such-pack.txt', text: /^cannot fetch no-such-pack.txt: the server answered 404$/ },
  ];
  for (const c of cases) {
    const game = await openGame({ seed: 1 }, { query: c.query });
    try {
      const shown = await notice(game.page);
      assert.strictEqual(shown.title, 'This stage pack cannot be played', c.query);
      assert.match(shown.text, c.text, c.query);
      assert.strictEqual(await state(game.page), null, 'no frame of the game ran');
      assert.deepStrictEqual(game.uncaught, []);
    } finally {
      await game.close();
    }
  }
});
