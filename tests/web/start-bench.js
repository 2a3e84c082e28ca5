// The page's start, measured by hand (never a test): how soon a first visit
// shows its first picture (the loading logo) and its title, through
// chromium's network emulation, for two builds of the page side by side in
// the same run: the one to measure and another (today's layout, say).
//   node tests/web/start-bench.js [NEW_DIR [OLD_DIR]] [--runs N] [--only NETWORK]
// NEW_DIR defaults to build-web/, OLD_DIR to ../wt-issue24-base/build-web or
// $VELORIN_OLD_WEB_DIR; a missing OLD_DIR measures the new build alone; --only
// keeps the networks whose name holds NETWORK ("127", "10 Mbit"). Each
// run is a fresh browser profile (nothing cached) served from 127.0.0.1 by a
// plain static server that compresses what compresses (gzip for .js, .wasm,
// .html, .mqo, .wav, .webmanifest) and answers byte ranges, as docs/browser.md ("Hosting")
// asks of a host. Printed: the medians of N runs (5 by default) of the first
// picture and the title (the moments the frames showing them went on screen,
// seen through the browser's screencast), the bytes that arrived before the
// title (music apart) and the music's bytes before the title; and, where the
// page has them, the medians of the moments its first picture's files were
// in and of its own marks (the page's logo drawn, the program ready, the
// page's input and context set up, the game's first frame). A third line,
// "bare page", is the floor of the first picture on this machine: a page of
// nothing but the logo on black, no script, served and watched the same way
// (it has no title).
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { PNG } = require('pngjs');
const puppeteer = require('puppeteer-core');
const { picture } = require('./harness');

const sourceDir = path.resolve(__dirname, '../..');
const chromium = process.env.VELORIN_CHROMIUM || '/usr/bin/chromium';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.png': 'image/png',
  '.jpg': 'image/jpeg', '.mp3': 'audio/mpeg', '.wav': 'audio/wav', '.mqo': 'text/plain; charset=shift_jis',
};
const compressed = new Set(['.html', '.js', '.wasm', '.mqo', '.wav', '.webmanifest', '.data']);

// A static server as docs/browser.md ("Hosting") asks a host to be: the right types, gzip
// where it pays, byte ranges, revalidation by date.
function serve(root) {
  const gzipped = new Map();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const ext = path.extname(file);
    const headers = { 'Content-Type': types[ext] || 'application/octet-stream', 'Cache-Control': 'no-cache',
                      'Last-Modified': fs.statSync(file).mtime.toUTCString(), 'Accept-Ranges': 'bytes' };
    let bytes = fs.readFileSync(file);
    const range = /^bytes=(\d+)-(\d*)$/.exec(request.headers.range || '');
    if (range) {
      const start = Number(range[1]);
      const end = range[2] ? Math.min(Number(range[2]), bytes.length - 1) : bytes.length - 1;
      headers['Content-Range'] = `bytes ${start}-${end}/${bytes.length}`;
      response.writeHead(206, headers);
      response.end(request.method === 'HEAD' ? undefined : bytes.subarray(start, end + 1));
      return;
    }
    if (compressed.has(ext) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(bytes, { level: 9 }));
      bytes = gzipped.get(file);
      headers['Content-Encoding'] = 'gzip';
      headers.Vary = 'Accept-Encoding';
    }
    headers['Content-Length'] = bytes.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : bytes);
  });
  server.keepAliveTimeout = 60000;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// One first visit: seconds from asking for the page to the logo's first
// picture and to the title on screen (told by the screen's own frames), and
// the bytes that arrived before the title.
async function visit(root, network, pictureOnly) {
  const server = await serve(root);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velorin-bench-'));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: 'new', userDataDir: profile, protocolTimeout: 120000,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
           '--disable-renderer-backgrounding', '--window-size=1280,720'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: false });
    if (network)
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: network.latencyMs,
        downloadThroughput: network.mbits * 1e6 / 8, uploadThroughput: network.mbits * 1e6 / 8,
      });
    const urls = new Map();
    const arrivals = [];
    cdp.on('Network.requestWillBeSent', (event) => urls.set(event.requestId, event.request.url));
    cdp.on('Network.dataReceived', (event) => {
      arrivals.push({ url: urls.get(event.requestId) || '', bytes: event.encodedDataLength, at: Date.now() });
    });
    cdp.on('Network.loadingFinished', (event) => {
      arrivals.push({ url: urls.get(event.requestId) || '', bytes: 0, at: Date.now(), finished: true });
    });

    // The screen as the player sees it, watched through the browser's
    // screencast: every frame the compositor makes, small (a quarter of the
    // screen each way), with the time it was put on screen. Watching costs the
    // page little and costs both builds the same.
    let logoAt = null;
    let titleAt = null;
    let resolveTitle;
    const titled = new Promise((resolve) => { resolveTitle = resolve; });
    await cdp.send('Page.enable');
    cdp.on('Page.screencastFrame', (event) => {
      cdp.send('Page.screencastFrameAck', { sessionId: event.sessionId }).catch(() => {});
      if (titleAt !== null) return;
      const png = PNG.sync.read(Buffer.from(event.data, 'base64'));
      const at = event.metadata.timestamp * 1000;
      const sx = png.width / 1280;
      const sy = png.height / 720;
      const frame = picture(png);
      const bright = (x1, y1, x2, y2) => frame.brightCount(Math.round(x1 * sx), Math.round(y1 * sy),
                                                          Math.round(x2 * sx), Math.round(y2 * sy), 40) / (sx * sy);
      if (logoAt === null && bright(440, 200, 840, 520) > 2000) {
        logoAt = at;
        if (pictureOnly) {
          titleAt = at;
          resolveTitle();
          return;
        }
      }
      // The title fills the screen; the logo leaves its left part black.
      if (logoAt !== null && bright(0, 0, 300, 720) > 50000) {
        titleAt = at;
        resolveTitle();
      }
    });
    // The page's frames: every animation frame the browser gives it, for the
    // frame rate between the game's first frame and the title.
    await page.evaluateOnNewDocument(() => {
      window.velorinBenchFrames = [];
      const tick = (at) => {
        window.velorinBenchFrames.push(performance.timeOrigin + at);
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await cdp.send('Page.startScreencast', { format: 'png', maxWidth: 320, maxHeight: 180, everyNthFrame: 1 });
    const start = Date.now();
    await page.goto(`http://127.0.0.1:${server.address().port}/velorin.html`,
                    { timeout: 180000, waitUntil: 'domcontentloaded' });
    await Promise.race([titled, new Promise((resolve) => setTimeout(resolve, 180000))]);
    if (titleAt === null) throw new Error('no title within 3 minutes');
    // Bytes on the wire, compressed as sent, up to the title.
    const before = arrivals.filter((a) => a.at <= titleAt);
    // Today's layout carries its music inside velorin.data, counted with the rest.
    const music = (a) => /\/data\/Sound\//.test(a.url);
    const sum = (list) => list.reduce((total, a) => total + a.bytes, 0);
    // The page's own timings, where it has them: from asking for the page to
    // each of the first picture's files in, and to the page's marks.
    const timings = await page.evaluate(() => {
      const origin = performance.timeOrigin;
      const at = {};
      for (const entry of performance.getEntriesByType('resource')) {
        const name = new URL(entry.name).pathname.replace(/^\//, '');
        // The logo is asked for twice on the streamed page: by the page, then by the game.
        const key = at[name] === undefined ? name : `${name} again`;
        if (['velorin.js', 'velorin.wasm', 'data/Logo.png', 'velorin.data'].includes(name)) at[key] = origin + entry.responseEnd;
      }
      // The last file in that is not music: after it, the title waits on the page's frames alone.
      const files = performance.getEntriesByType('resource').filter((entry) => !/\/data\/Sound\//.test(entry.name));
      if (files.length) at['last file in'] = origin + Math.max(...files.map((entry) => entry.responseEnd));
      const navigation = performance.getEntriesByType('navigation')[0];
      if (navigation) at['velorin.html'] = origin + navigation.responseEnd;
      for (const mark of performance.getEntriesByType('mark')) at[mark.name] = origin + mark.startTime;
      return at;
    });
    // The animation frames from the game's first frame to the title, and the median time between two.
    const frames = (await page.evaluate(() => window.velorinBenchFrames || []))
      .filter((at) => timings['velorin-first-frame'] !== undefined && at >= timings['velorin-first-frame'] && at <= titleAt);
    const gaps = frames.slice(1).map((at, i) => at - frames[i]);
    for (const key of Object.keys(timings)) timings[key] = (timings[key] - start) / 1000;
    return {
      timings,
      logo: (logoAt - start) / 1000,
      title: pictureOnly ? NaN : (titleAt - start) / 1000,
      bytes: sum(before.filter((a) => !music(a))),
      musicBytes: sum(before.filter(music)),
      frames: frames.length,
      frameMs: gaps.length ? median(gaps) : NaN,
    };
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// The bare page: the logo centred on black in the game's 1280 x 720 box, as
// the loading screen shows it, and nothing else.
function bareLogoPage(buildDir) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velorin-bare-'));
  fs.mkdirSync(path.join(dir, 'data'));
  fs.copyFileSync(path.join(buildDir, 'data', 'Logo.png'), path.join(dir, 'data', 'Logo.png'));
  fs.writeFileSync(path.join(dir, 'velorin.html'), '<!doctype html><html><head><meta charset="utf-8">' +
    '<style>html,body{margin:0;height:100%;background:#000}' +
    'body{display:flex;align-items:center;justify-content:center}</style></head>' +
    '<body><img src="data/Logo.png" alt=""></body></html>\n');
  return dir;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const args = process.argv.slice(2);
  const runsAt = args.indexOf('--runs');
  const runs = runsAt >= 0 ? Number(args.splice(runsAt, 2)[1]) : 5;
  const onlyAt = args.indexOf('--only');
  const only = onlyAt >= 0 ? args.splice(onlyAt, 2)[1] : null;
  const newDir = path.resolve(args[0] || path.join(sourceDir, 'build-web'));
  const oldDir = path.resolve(args[1] || process.env.VELORIN_OLD_WEB_DIR ||
                              path.join(sourceDir, '..', 'wt-issue24-base', 'build-web'));
  const builds = [['today', oldDir], ['streamed', newDir]].filter(([, dir]) => fs.existsSync(path.join(dir, 'velorin.html')));
  const bare = fs.existsSync(path.join(newDir, 'data', 'Logo.png')) ? bareLogoPage(newDir) : null;
  if (bare) builds.push(['bare page', bare, true]);
  const networks = [
    { name: '10 Mbit/s, 40 ms', mbits: 10, latencyMs: 40 },
    { name: '127.0.0.1, no emulation', mbits: null, latencyMs: 0 },
    { name: '1.6 Mbit/s, 150 ms', mbits: 1.6, latencyMs: 150 },
  ];
  if (only) networks.splice(0, networks.length, ...networks.filter((network) => network.name.includes(only)));
  console.log(`first visits, medians of ${runs} runs (seconds from asking for the page; MB on the wire before the title)`);
  console.log('network                  | build     | first picture | title  | MB before title (music apart) | music MB before title');
  for (const network of networks) {
    for (const [name, dir, pictureOnly] of builds) {
      const results = [];
      for (let run = 0; run < runs; ++run) results.push(await visit(dir, network.mbits ? network : null, pictureOnly));
      const m = (key) => median(results.map((r) => r[key]));
      console.log(`${network.name.padEnd(24)} | ${name.padEnd(9)} | ${m('logo').toFixed(2).padStart(13)} | ` +
                  `${(pictureOnly ? '-' : m('title').toFixed(2)).padStart(6)} | ${(m('bytes') / 1e6).toFixed(2).padStart(29)} | ` +
                  `${(m('musicBytes') / 1e6).toFixed(2).padStart(21)}`);
      console.log(`   runs: ${results.map((r) => `${r.logo.toFixed(2)}/${r.title.toFixed(2)}`).join('  ')}`);
      if (pictureOnly) continue;
      const steps = ['velorin.html', 'data/Logo.png', 'velorin-page-logo', 'velorin.js', 'velorin.wasm', 'velorin.data',
                     'velorin-program-ready', 'velorin-page-init', 'data/Logo.png again', 'velorin-first-frame',
                     'last file in'];
      const seen = steps.filter((step) => results.every((r) => r.timings[step] !== undefined));
      console.log(`   medians: ${seen.map((step) => `${step} ${median(results.map((r) => r.timings[step])).toFixed(2)}`).join(', ')}`);
      // At 60 frames a second the same frames would take frames / 60 seconds.
      if (results.every((r) => r.frames > 0))
        console.log(`   from the game's first frame to the title: ${m('frames')} frames, ${m('frameMs').toFixed(1)} ms apart ` +
                    `(${(m('frames') / 60).toFixed(2)} s at 60 a second)`);
    }
  }
  if (bare) fs.rmSync(bare, { recursive: true, force: true });
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
