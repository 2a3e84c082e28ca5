// Benchmarks of the page, run by hand (make web first):
//   node tests/web/bench.js
// 1. the transfer: every file the page loads;
// 2. start: from asking for the page to the loading logo's first picture and to
//    the title on screen;
// 3. scene starts: the first three frames of the title and of play against
//    the median of the 60 frames after them;
// 4. the rail: a play frame of stage 0 with 5,000 rail pieces against the same
//    frame without them, each frame waiting for the GPU so its time includes
//    the drawing (SwiftShader here: the software WebGL).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const { openGame, waitFor, waitForState, waitForPicture, webDir } = require('./harness');

function mean(values) {
  return values.reduce((sum, value) => sum + value, 0) / values.length;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Work times of count frames from the page's trace, from frame `from` on.
async function workTimes(page, from, count) {
  await waitFor(page, (last) => window.velorinState && window.velorinState.frame >= last,
                `frame ${from + count}`, 600000, from + count);
  const trace = await page.evaluate(() => window.velorinTrace);
  return trace.filter((s) => s.frame > from && s.frame <= from + count).map((s) => s.workMs);
}

async function main() {
  // The page's own files, then its data files (the music apart: it streams as it plays).
  const size = (file) => fs.statSync(path.join(webDir, file)).size;
  const files = ['velorin.html', 'velorin.js', 'velorin.wasm'];
  const data = fs.readdirSync(path.join(webDir, 'data'), { recursive: true })
    .map((file) => path.join('data', file)).filter((file) => fs.statSync(path.join(webDir, file)).isFile());
  const music = data.filter((file) => file.startsWith(path.join('data', 'Sound')));
  const mb = (list) => (list.reduce((sum, file) => sum + size(file), 0) / 1e6).toFixed(2);
  console.log(`transfer, uncompressed: ${mb(files)} MB (${files.join(', ')}), data files ` +
              `${mb(data.filter((file) => !music.includes(file)))} MB, music ${mb(music)} MB`);

  for (let run = 0; run < 3; ++run) {
    const start = Date.now();
    const game = await openGame({});
    await waitForPicture(game.page, (shot) => shot.brightCount(440, 200, 840, 520) > 2000, 'the logo');
    const logo = Date.now() - start;
    await waitForState(game.page, (s) => s.scene === 2, 'the title');
    await waitForPicture(game.page, (shot) => shot.brightCount(340, 445, 940, 525, 80) > 10000, 'the title');
    const title = Date.now() - start;
    console.log(`start ${run + 1}: first picture (the logo) ${(logo / 1000).toFixed(2)} s, title ${(title / 1000).toFixed(2)} s`);
    await game.close();
  }

  const script = '148 Enter\n377 Enter\n';
  const game = await openGame({ seed: 1, script, trace: true, finishFrames: true });
  const play = await waitForState(game.page, (s) => s.scene === 6 && s.head, 'stage 0', 600000);
  await waitFor(game.page, (last) => window.velorinState && window.velorinState.frame >= last, 'play settled',
                600000, play.frame + 61);
  const trace = await game.page.evaluate(() => window.velorinTrace);
  for (const [scene, name] of [[2, 'title'], [6, 'play']]) {
    const at = trace.findIndex((s) => s.scene === scene);
    const first = trace.slice(at, at + 3).map((s) => s.workMs);
    const later = trace.slice(at + 3, at + 63).map((s) => s.workMs);
    console.log(`first frames of the ${name}: ${first.map((ms) => ms.toFixed(1)).join(', ')} ms, later frames ` +
                `${median(later).toFixed(2)} ms: slowest of the first ${(Math.max(...first) / median(later)).toFixed(1)}x`);
  }
  const empty = await workTimes(game.page, play.frame + 60, 120);
  await game.page.evaluate(() => { window.velorinTest.railPieces = 5000; });
  const laid = await waitForState(game.page, (s) => s.head && s.head.pieces === 5000, '5,000 pieces', 600000);
  const full = await workTimes(game.page, laid.frame + 10, 120);
  console.log(`play frame, stage 0: empty rail ${median(empty).toFixed(2)} ms (mean ${mean(empty).toFixed(2)}), ` +
              `5,000 pieces ${median(full).toFixed(2)} ms (mean ${mean(full).toFixed(2)}): ` +
              `ratio ${(median(full) / median(empty)).toFixed(2)}`);
  await game.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
