// What the browser test and the browser figures (bench/web_cpu.js) share: a
// static file server for dist/web on 127.0.0.1 only, headless Chromium started
// the way this machine needs it, and a press on a game pixel.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm'};

// Serves the files of `dir` (nothing outside it) on 127.0.0.1 at a free port.
function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://127.0.0.1').pathname);
    } catch (e) {
      name = '';
    }
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, {'Content-Type': 'text/plain'});
      res.end('not found');
      return;
    }
    res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Debian's Chromium, headless, with a fresh profile and the flags this machine
// needs (no sandbox as root; no GPU; no connections of its own, which the
// closed network refuses). Resolves to {browser, close()}; close() also
// removes the profile.
async function launch(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tamoril-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: options.chromium || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    defaultViewport: {width: 1400, height: 1000, deviceScaleFactor: 1},
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// A press at the middle of game pixel (x, y) of the page's picture, in page
// coordinates (fractional where the scale asks for it).
async function clickGame(page, x, y, width = 632, height = 453) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('game').getBoundingClientRect();
    return {left: r.left, top: r.top, width: r.width, height: r.height};
  });
  await page.mouse.click(box.left + (x + 0.5) * box.width / width, box.top + (y + 0.5) * box.height / height);
}

module.exports = {serve, launch, clickGame};
