// What every browser test of the game shares: a static server for build-web/
// on 127.0.0.1, Debian's chromium started headless with SwiftShader's WebGL 2
// and a fresh profile (the machine has no network: nothing may reach out),
// the page's console watched for errors, and screenshots read as pixels.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { PNG } = require('pngjs');
const puppeteer = require('puppeteer-core');

const sourceDir = process.env.VELORIN_SOURCE_DIR || path.resolve(__dirname, '../..');
const webDir = process.env.VELORIN_WEB_DIR || path.join(sourceDir, 'build-web');
const chromium = process.env.VELORIN_CHROMIUM || '/usr/bin/chromium';

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.mp3': 'audio/mpeg',
  '.wav': 'audio/wav',
};

// Serves the files of a site's root (and nothing outside it) on a free port of
// 127.0.0.1. site: {root, faults, headers, sent}; root may be changed while
// the server runs (a new build deployed). faults names files the server gets
// wrong, by their path in root ('velorin.wasm', 'data/Rule.png'), as long as
// they stay in it: 'missing' (404), 'cut' (the first half of the file, sent as
// if it were all), 'dropped' (the connection closes without an answer),
// 'held' (no answer while the fault stays; the file once it is taken away) or
// 'endless' (a text that never ends, sent until the browser stops reading:
// site.sent[path] counts its bytes) or 'redirect:URL' (a redirect there). headers(path), when given, adds headers
// to a file's answer (Cache-Control, CORS).
function serve(site) {
  site.faults = site.faults || {};
  site.sent = site.sent || {};
  const server = http.createServer(async (request, response) => {
    const root = site.root;
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403);
      response.end();
      return;
    }
    const relative = path.relative(root, file);
    const faults = site.faults;
    while (faults[relative] === 'held') await new Promise((resolve) => setTimeout(resolve, 50));
    const fault = faults[relative];
    if (fault === 'dropped') {
      request.socket.destroy();
      return;
    }
    const extra = site.headers ? site.headers(relative) : {};
    if (typeof fault === 'string' && fault.startsWith('redirect:')) {
      response.writeHead(302, { Location: fault.slice('redirect:'.length), ...extra });
      response.end();
      return;
    }
    if (fault === 'endless') {
      sendEndless(response, extra, (count) => { site.sent[relative] = count; });
      return;
    }
    fs.readFile(file, (error, bytes) => {
      if (error || fault === 'missing') {
        response.writeHead(404);
        response.end();
        return;
      }
      if (fault === 'cut') bytes = bytes.subarray(0, Math.floor(bytes.length / 2));
      response.writeHead(200, { 'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream',
                                'Content-Length': bytes.length, ...extra });
      response.end(bytes);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

// Comment lines, chunk after chunk, for as long as the other side reads them.
function sendEndless(response, extra, counted) {
  const chunk = Buffer.from('# more\n'.repeat(8192));
  let count = 0;
  response.writeHead(200, { 'Content-Type': 'text/plain', ...extra });
  const more = () => {
    while (!response.destroyed) {
      count += chunk.length;
      counted(count);
      if (!response.write(chunk)) {
        response.once('drain', more);
        return;
      }
    }
  };
  response.on('close', () => response.removeAllListeners('drain'));
  more();
}

// The page's game in a fresh browser. test is the page's test hook
// (window.velorinTest): {seed, script, trace}. options: faults, the server's
// (see serve; the session's faults may be changed, or deleted, as it runs),
// headers, the server's (see serve), root, the folder served (build-web
// unless given; the session's site.root may be changed as it runs),
// viewport {width, height}, beforePage, a function run in the page before
// any of its scripts, query, the page address's query ("?lang=ja"), and
// pageName, the page opened (velorin.html unless given), and waitUntil, the
// page's event the opening waits for ('load' unless given). Returns the session:
// page, url, the console errors and warnings seen, the errors nothing on the
// page caught (uncaught), faults, site (see serve) and close().
async function openGame(test = {}, options = {}) {
  if (!fs.existsSync(path.join(webDir, 'velorin.html')))
    throw new Error(`no web build in ${webDir}: run make web first`);
  const faults = options.faults || {};
  const viewport = options.viewport || { width: 1280, height: 720 };
  const site = { root: path.resolve(options.root || webDir), faults, headers: options.headers };
  const server = await serve(site);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velorin-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: 'new',
    userDataDir: profile,
    protocolTimeout: 600000,
    args: [
      '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--autoplay-policy=no-user-gesture-required',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--window-size=1280,720',
    ],
  });
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  const uncaught = [];
  const warnings = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
    if (message.type() === 'warning' || message.type() === 'warn') warnings.push(message.text());
  });
  page.on('pageerror', (error) => {
    errors.push(error.message);
    uncaught.push(error.message);
  });
  page.on('response', (response) => {
    if (response.status() >= 400) errors.push(`${response.status()} for ${response.url()}`);
  });
  await page.evaluateOnNewDocument((hook) => { window.velorinTest = hook; }, test);
  if (options.beforePage) await page.evaluateOnNewDocument(options.beforePage);
  const url = `http://127.0.0.1:${server.address().port}/${options.pageName || 'velorin.html'}${options.query || ''}`;
  await page.goto(url, { waitUntil: options.waitUntil || 'load' });
  return {
    page,
    url,
    errors,
    uncaught,
    warnings,
    faults,
    site,
    async close() {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Waits until probe (run in the page) returns something truthy, and returns it.
async function waitFor(page, probe, what, timeoutMs = 120000, argument = undefined) {
  const start = Date.now();
  for (;;) {
    const value = await page.evaluate(probe, argument);
    if (value) return value;
    if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The game's state after its latest frame (see app/web/FrameProbe), or null.
function state(page) {
  return page.evaluate(() => window.velorinState || null);
}

// Waits for a state that satisfies test (a function of the state, run here).
// The notice's title and text once it shows.
function notice(page) {
  return waitFor(page, () => {
    const cover = document.getElementById('notice');
    return cover && !cover.hidden && { title: document.getElementById('notice-title').textContent,
                                       text: document.getElementById('notice-text').textContent };
  }, 'the notice');
}

async function waitForState(page, test, what, timeoutMs = 120000) {
  const start = Date.now();
  for (;;) {
    const current = await state(page);
    if (current && test(current)) return current;
    if (Date.now() - start > timeoutMs)
      throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(current)}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A quick touch of one finger at (x, y) of the page: down and up sent together
// through the DevTools protocol, so that a busy machine's round trips do not
// make it a long one (a touch longer than a quarter second is no tap).
async function tapAt(page, x, y) {
  const session = await page.target().createCDPSession();
  const point = [{ id: 9, x, y, radiusX: 4, radiusY: 4, force: 1 }];
  await Promise.all([
    session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point }),
    session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] }),
  ]);
  await session.detach();
}

// The page as the player sees it, as pixels.
async function screenshot(page) {
  return picture(PNG.sync.read(Buffer.from(await page.screenshot({ type: 'png' }))));
}

// A decoded picture's pixels, asked about.
function picture(png) {
  return {
    width: png.width,
    height: png.height,
    // [r, g, b] at (x, y).
    at(x, y) {
      const i = (png.width * y + x) * 4;
      return [png.data[i], png.data[i + 1], png.data[i + 2]];
    },
    // How many pixels of the rectangle satisfy test(r, g, b).
    count(x1, y1, x2, y2, test) {
      let found = 0;
      for (let y = y1; y < y2; ++y)
        for (let x = x1; x < x2; ++x) {
          const i = (png.width * y + x) * 4;
          if (test(png.data[i], png.data[i + 1], png.data[i + 2])) ++found;
        }
      return found;
    },
    // How many pixels of the rectangle are brighter than level (any channel).
    brightCount(x1, y1, x2, y2, level = 40) {
      let count = 0;
      for (let y = y1; y < y2; ++y)
        for (let x = x1; x < x2; ++x) {
          const i = (png.width * y + x) * 4;
          if (Math.max(png.data[i], png.data[i + 1], png.data[i + 2]) > level) ++count;
        }
      return count;
    },
    save(file) {
      fs.writeFileSync(file, PNG.sync.write(png));
    },
  };
}

// Takes screenshots until check (a function of one) holds, and returns that one.
async function waitForPicture(page, check, what, timeoutMs = 60000) {
  const start = Date.now();
  for (;;) {
    const shot = await screenshot(page);
    if (check(shot)) return shot;
    if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what} on screen`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

module.exports = { serve, openGame, waitFor, notice, state, waitForState, screenshot, picture, waitForPicture, tapAt, sourceDir, webDir };
