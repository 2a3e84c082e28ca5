// The link encoding of stage packs: a pack goes into a #stages= link and comes
// back the same, the link is URL-safe, and a damaged or hostile link is
// refused with a reason instead of a crash or a huge allocation.
'use strict';

const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const { encodeStagePack, decodeStagePack } = require('../../platform/web/stage_link.js');

const source = process.env.VELORIN_SOURCE_DIR || path.join(__dirname, '..', '..');

test('packs go into a link and come back the same', async () => {
  const builtIn = fs.readFileSync(path.join(source, 'data/stages/velorin.txt'), 'utf8');
  for (const text of [builtIn, 'velorin-stages 1\nname 残りステージ\nauthor x\nstage\n', '']) {
    const data = await encodeStagePack(text);
    assert.match(data, /^[A-Za-z0-9_-]*$/);
    assert.strictEqual(await decodeStagePack(data), text);
  }
  // Compressed: the thirty stages fit in a link of well under 2,000 characters.
  assert.ok((await encodeStagePack(builtIn)).length < 2000);
});

test('damaged and hostile links are refused with a reason', async () => {
  const good = await encodeStagePack('velorin-stages 1\nname a\nauthor b\nstage\nGrow 0 0\n');
  const cases = [
    ['', /holds no stage pack/],
    ['abc$def', /not URL-safe base64/],
    [good.slice(0, good.length - 6), /cut short or damaged/],
    ['A'.repeat(3 * 1024 * 1024), /longer than/],
  ];
  for (const [data, reason] of cases) await assert.rejects(decodeStagePack(data), reason);

  // A small link that unpacks to more than a pack may be: stopped at the limit.
  const bomb = await encodeStagePack('#'.repeat(5 * 1024 * 1024));
  assert.ok(bomb.length < 20000);
  await assert.rejects(decodeStagePack(bomb), /larger than the 4194304 bytes/);
});

// The largest pack the format allows, as the stage editor writes it: 99 stages
// of 10 obstacles at scattered places (a fixed sequence, so the size is the
// same every run). Its link must stay short enough to paste into a chat or a
// mail: under 8,000 characters.
test('a full 99-stage pack round-trips in a link of under 8,000 characters', async () => {
  const patterns = ['Grow', 'Shrink', 'Burst', 'Rise', 'Sink', 'Swing', 'Hop', 'Circuit', 'Fountain', 'Spark',
                    'Wander', 'Bounce'];
  let seed = 12345;
  const next = (range) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % range;
  };
  let text = '# Made with the Velorin stage editor.\nvelorin-stages 1\nname Ninety-nine stages\nauthor A player\n';
  for (let stage = 1; stage <= 99; ++stage) {
    text += `\nstage   # ${stage}\n`;
    for (let i = 0; i < 10; ++i) text += `${patterns[next(12)]} ${next(1001) - 500} ${next(601) - 300}\n`;
  }
  const data = await encodeStagePack(text);
  assert.strictEqual(await decodeStagePack(data), text);
  assert.ok(data.length < 8000, `the link's pack takes ${data.length} characters`);
});
