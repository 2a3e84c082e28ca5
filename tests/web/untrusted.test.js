// Packs and links from outside, used carelessly or with ill intent: what the
// page lets in. A link that unpacks to gigabytes is stopped at the pack's
// limit, having fed the browser's decompressor only a little of it; ?stages=
// takes a pack served beside the page and nothing else (another site's
// address with CORS, a data: address, a protocol-relative one, a redirect to
// another site), and reads an endless download no further than the limit; a
// pack with a NUL, not in UTF-8 or too large, or the game's own program named
// as a pack, is refused by the page and the editor in the desktop's words;
// and when the browser's storage is full the editor's warning that an import
// is not kept stays, with Export at hand.
'use strict';

const assert = require('node:assert');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const test = require('node:test');
const zlib = require('node:zlib');
const { serve, openGame, waitFor, state, notice, webDir, sourceDir } = require('./harness');
const { encodeStagePack } = require('../../platform/web/stage_link.js');

const simulator = process.env.VELORIN_SIM || path.join(sourceDir, 'build', 'velorin-sim');
const packLimit = 4 * 1024 * 1024;
const threeStages = 'velorin-stages 1\nname Three\nauthor Tests\nstage\nGrow 0 250\nstage\nRise 0 0\nstage\nHop 0 -200\n';
// A NUL where the sixth line begins, and a pack that is otherwise good after it.
const withNul = 'velorin-stages 1\nname Nul\nauthor Tests\nstage\nGrow 0 250\n\0stage\nRise 0 0\n';

// A link of 1.5 MB that unpacks to about 1.5 GB: the same DEFLATE block of a
// mebibyte of '#' over and over (each ends on a byte, so they line up), then
// an empty last block.
function bombLink() {
  const piece = zlib.deflateRawSync(Buffer.alloc(1 << 20, '#'), { finishFlush: zlib.constants.Z_SYNC_FLUSH });
  return Buffer.concat([...Array(1460).fill(piece), zlib.deflateRawSync(Buffer.alloc(0))]).toString('base64url');
}

// Counts the bytes the page feeds any DecompressionStream (window.inflateFed):
// the output it can have made is at most about a thousand times that.
function countInflateInput() {
  const Real = DecompressionStream;
  window.inflateFed = 0;
  window.DecompressionStream = class extends Real {
    get writable() {
      if (!this.counted) {
        const writer = super.writable.getWriter();
        this.counted = new WritableStream({
          write(chunk) { window.inflateFed += chunk.byteLength; return writer.write(chunk); },
          close() { return writer.close(); },
          abort(reason) { return writer.abort(reason); },
        });
      }
      return this.counted;
    }
  };
}

// The page's one line for a list of problems: the first, and how many more.
function oneLine(problems) {
  const more = problems.length - 1;
  return problems[0] + (more > 0 ? ` (and ${more} more problem${more > 1 ? 's' : ''})` : '');
}

// What the desktop says of the pack file at name in webDir: its problems, one a line.
function desktopProblems(name) {
  const run = spawnSync(simulator, ['--stages', name, '--frames', '1'], { cwd: webDir, encoding: 'utf8' });
  assert.strictEqual(run.status, 2, `the simulator refuses ${name}: ${run.stderr}`);
  return run.stderr.split('\n').filter(Boolean).map((line) => line.replace(/^velorin-sim: /, ''));
}

test('the page refuses what a link or an address may not bring, and stops reading at the limit', async () => {
  const elsewhere = { root: fs.mkdtempSync(path.join(os.tmpdir(), 'velorin-elsewhere-')), requests: 0 };
  fs.writeFileSync(path.join(elsewhere.root, 'pack.txt'), threeStages);
  elsewhere.headers = () => { ++elsewhere.requests; return { 'Access-Control-Allow-Origin': '*' }; };
  const other = await serve(elsewhere);
  const otherPack = `http://127.0.0.1:${other.address().port}/pack.txt`;
  const notBeside = /^\?stages= takes a pack served beside the page \(such as packs\/mine\.txt\), not /;
  const cases = [
    { what: 'a link that unpacks to 1.5 GB', query: '#stages=' + bombLink(),
      text: /^the pack in the link is larger than the 4194304 bytes a pack may have$/ },
    { what: 'another site\'s pack, with CORS', query: '?stages=' + encodeURIComponent(otherPack),
      text: new RegExp(notBeside.source + otherPack.replace(/[.]/g, '\\.') + '$') },
    { what: 'the same, protocol-relative', query: '?stages=' + encodeURIComponent(otherPack.replace('http:', '')),
      text: notBeside },
    { what: 'a data: address', query: '?stages=' + encodeURIComponent('data:text/plain,' + threeStages),
      text: new RegExp(notBeside.source + 'data:text/plain,velorin-stages 1') },
    { what: 'a path from the site\'s root', query: '?stages=/stages/pack.txt', text: notBeside },
    { what: 'no pack at all', query: '?stages=', text: /^\?stages= names no pack$/ },
    { what: 'a redirect to another site', query: '?stages=moved.txt', faults: { 'moved.txt': 'redirect:' + otherPack },
      text: /^cannot fetch moved\.txt: the connection failed or it was redirected to another site$/ },
    { what: 'an endless download', query: '?stages=endless.txt', faults: { 'endless.txt': 'endless' },
      text: /^the stage pack 'endless\.txt' is more than the 4194304 allowed$/ },
  ];
  try {
    for (const c of cases) {
      const game = await openGame({ seed: 1 }, { query: c.query, faults: c.faults, beforePage: countInflateInput });
      try {
        const shown = await notice(game.page);
        assert.strictEqual(shown.title, 'This stage pack cannot be played', c.what);
        assert.match(shown.text, c.text, c.what);
        assert.strictEqual(await state(game.page), null, `${c.what}: no frame of the game ran`);
        assert.deepStrictEqual(game.uncaught, [], c.what);
        // The decompressor was fed a few pieces, not the whole link.
        assert.ok(await game.page.evaluate(() => window.inflateFed) < 64 * 1024, `${c.what}: little unpacked`);
        // The download stopped soon after the limit (what the connection's buffers held on their way).
        const sent = game.site.sent['endless.txt'];
        if (sent !== undefined) assert.ok(sent < 16 * packLimit, `${c.what}: ${sent} bytes sent`);
      } finally {
        await game.close();
      }
    }
    assert.strictEqual(elsewhere.requests, 0, 'nothing was asked of the other site');
  } finally {
    other.close();
    fs.rmSync(elsewhere.root, { recursive: true, force: true });
  }
});

test('a pack with a NUL, too large, or a program, is refused by the page and the editor as the desktop refuses it', async () => {
  const files = { 'velorin-test-nul.txt': withNul, 'velorin-test-latin1.txt': threeStages.replace('Three', 'Tr\xe8s'),
                  'velorin-test-big.txt': threeStages + '# a comment of many lines\n'.repeat(200000) };
  for (const [name, text] of Object.entries(files)) fs.writeFileSync(path.join(webDir, name), text, 'latin1');
  try {
    const cases = [
      ...Object.keys(files).map((name) => ({ name, query: '?stages=' + name })),
      // The game's own program is no pack: not "the file is empty".
      { name: 'velorin.wasm', query: '?stages=velorin.wasm' },
      { name: 'velorin-test-nul.txt', query: '#stages=' + await encodeStagePack(withNul), shownAs: 'the link' },
    ];
    for (const c of cases) {
      const desktop = desktopProblems(c.name).map((line) => (c.shownAs ? line.replace(c.name, c.shownAs) : line));
      const game = await openGame({ seed: 1 }, { query: c.query });
      try {
        const shown = await notice(game.page);
        assert.strictEqual(shown.text, oneLine(desktop), c.query.slice(0, 40));
        assert.strictEqual(await state(game.page), null, 'no frame of the game ran');
      } finally {
        await game.close();
      }
    }
    assert.match(desktopProblems('velorin-test-nul.txt')[0], /^velorin-test-nul\.txt:6:1: /);

    // The editor's import, of the same files.
    const session = await openGame({}, { pageName: 'editor.html' });
    try {
      const { page } = session;
      await page.waitForFunction(() => /Choose a pattern/.test(document.getElementById('line').textContent),
                                 { timeout: 120000 });
      for (const name of [...Object.keys(files), 'velorin.wasm']) {
        await page.evaluate(() => { document.getElementById('line').textContent = ''; });
        await (await page.$('#import')).uploadFile(path.join(webDir, name));
        await page.waitForFunction(() => document.getElementById('line').textContent !== '', { timeout: 30000 });
        assert.strictEqual(await page.$eval('#line', (e) => e.textContent),
                           `${name} cannot be opened: ${oneLine(desktopProblems(name))}`);
      }
      assert.deepStrictEqual(session.uncaught, []);
    } finally {
      await session.close();
    }
  } finally {
    for (const name of Object.keys(files)) fs.rmSync(path.join(webDir, name), { force: true });
  }
});

test('with the browser\'s storage full, the editor keeps its warning that an import is not kept and offers Export', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velorin-untrusted-'));
  const packFile = path.join(folder, 'three.txt');
  fs.writeFileSync(packFile, threeStages);
  const session = await openGame({}, { pageName: 'editor.html' });
  try {
    const { page } = session;
    await page.waitForFunction(() => /Choose a pattern/.test(document.getElementById('line').textContent),
                               { timeout: 120000 });
    // The page's origin's storage filled to the last character it takes.
    await page.evaluate(() => {
      let size = 1 << 22;
      for (let i = 0; size > 0; ++i) {
        try {
          localStorage.setItem('filler-' + i, 'x'.repeat(size));
        } catch (error) {
          size >>= 1;
        }
      }
    });
    const warning = () => page.$eval('#unkept', (e) => (e.hidden ? null : e.textContent));
    assert.strictEqual(await warning(), null, 'no warning before anything was to be kept');

    await (await page.$('#import')).uploadFile(packFile);
    await page.waitForFunction(() => /^Opened/.test(document.getElementById('line').textContent), { timeout: 30000 });
    assert.match(await page.$eval('#line', (e) => e.textContent), /^Opened three\.txt: 3 stages\.$/);
    assert.match(await warning(), /did not let the editor keep the pack/);

    // Export, from the warning, saves the pack as it is.
    const cdp = await page.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await page.click('#unkept-export');
    const saved = path.join(folder, 'Three.txt');
    for (let tries = 0; !fs.existsSync(saved) && tries < 300; ++tries) await new Promise((r) => setTimeout(r, 100));
    assert.match(fs.readFileSync(saved, 'utf8'), /^name Three\nauthor Tests\n(?:.*\n)*stage {3}# 3\nHop 0 -200\n/m);

    // Another edit leaves the warning up; Dismiss takes it down.
    await page.click('#stage-add');
    assert.match(await warning(), /did not let the editor keep the pack/);
    await page.click('#unkept-close');
    assert.strictEqual(await warning(), null);
    assert.deepStrictEqual(session.uncaught, []);
  } finally {
    await session.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
