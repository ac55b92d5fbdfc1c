// Plays the browser build of Tamoril in real headless Chromium (Debian's
// /usr/bin/chromium, driven through the DevTools protocol by puppeteer-core),
// as a person plays it, and reads the game's picture back from the page's
// canvas, pixel for pixel against the game's own pictures:
//
//   the page (title, favicon, no scroll bars, picture at a whole scale, mute
//   switch outside it) -> the title picture (the Japanese edition, lang=ja),
//   and the screen shows what the canvas holds ->
//   a click deals the given deck and opens the audio (none before it) -> mark
//   two cards, exchange -> showdown -> the result screen shows both hands as
//   the card strip's frames for that deck -> the mute switch (M key) is
//   remembered and the audio rests -> a reload comes back to the title -> a
//   switch to another tab (the page hidden) and back, and the game goes on,
//   on the screen as in the canvas -> a browser in
//   English gets the English pictures, and on a screen of two device pixels
//   to a CSS pixel presses still land on exact game pixels -> a deck
//   parameter that is no deck, and a browser without WebAssembly, each show
//   one line instead of the game -> no error in the console at any time.
//
// The page is served from dist/web on 127.0.0.1 only, by this script.
// Waits are generous (30 s each): the test checks pixels, not timing.
//
// usage: node play.js [--dist DIR] [--assets DIR] [--chromium PATH] [--shots DIR]
// Exit 0: passed; 1: failed.
'use strict';

const fs = require('fs');
const path = require('path');
const {serve, launch, clickGame: clickAt} = require('./browser');

const here = __dirname;
const root = path.resolve(here, '..', '..');
const options = {
  dist: path.join(root, 'dist', 'web'),
  assets: path.join(root, 'assets', 'generated'),
  chromium: '/usr/bin/chromium',
  shots: null,
};
for (let i = 2; i < process.argv.length; i += 2) {
  const name = process.argv[i].replace(/^--/, '');
  if (!(name in options) || i + 1 >= process.argv.length) {
    console.error('usage: node play.js [--dist DIR] [--assets DIR] [--chromium PATH] [--shots DIR]');
    process.exit(2);
  }
  options[name] = path.resolve(process.argv[i + 1]);
}

// ---------------------------------------------------------------- the game's facts

// Places and sizes come from the game's own layout header (its `kName = number`
// constants), pictures from the game's own strips.
const L = {};
for (const m of fs.readFileSync(path.join(root, 'game', 'TableLayout.h'), 'utf8').matchAll(/\b(k[A-Z]\w*)\s*=\s*(-?\d+)\b/g))
  L[m[1]] = Number(m[2]);
for (const name of ['kClientWidth', 'kClientHeight', 'kCardPressLeft', 'kCardPressTop', 'kCardWidth', 'kCardLeft', 'kCardStep', 'kCpuRowY', 'kPlayerRowY',
                    'kMarkedRowY', 'kButtonY', 'kButton1X', 'kButton2X', 'kButton3X', 'kButtonSize', 'kPlateX',
                    'kCpuResultY', 'kPlayerResultY', 'kLogo1X', 'kPromptBY', 'kButtonNextRound']) {
  if (!(name in L)) throw new Error(`game/TableLayout.h has no ${name}`);
}
const WIDTH = L.kClientWidth, HEIGHT = L.kClientHeight;
const CARD_W = L.kCardWidth, CARD_H = L.kCardHeight;
const cardX = (k) => L.kCardLeft + L.kCardStep * k;
const CPU_ROW = L.kCpuRowY, PLAYER_ROW = L.kPlayerRowY, MARKED_ROW = L.kMarkedRowY;
const BUTTONS = [L.kButton1X, L.kButton2X, L.kButton3X];
const button = (k) => ({x: BUTTONS[k], y: L.kButtonY});
const NO_EXCHANGE = L.kButtonNoExchange, EXCHANGE = L.kButtonExchange, BET = L.kButtonBet;
const SHOWDOWN = L.kButtonShowdown, FOLD = L.kButtonFold, NEXT_ROUND = L.kButtonNextRound;

// The deck dealt by the test: the opponent (positions 0-4) holds four aces and
// the king of spades, the player (5-9) five odd cards with no pair, and the
// exchange hands out 10 and 11. The opponent wins without its reserve hand.
const SPADES = 0, HEARTS = 1, DIAMONDS = 2, CLUBS = 3;
const card = (suit, rank) => suit * 13 + rank;  // rank index: 0 ace, 1 two ... 12 king
const first = [
  card(SPADES, 0), card(HEARTS, 0), card(DIAMONDS, 0), card(CLUBS, 0), card(SPADES, 12),
  card(HEARTS, 1), card(DIAMONDS, 3), card(CLUBS, 5), card(SPADES, 7), card(HEARTS, 9),
  card(SPADES, 4), card(DIAMONDS, 10),
];
const DECK = first.concat([...Array(52).keys()].filter((c) => !first.includes(c)));
// Display order: rank index ascending (ace first), ties by suit.
const displayOrder = (cards) => [...cards].sort((a, b) => (a % 13) - (b % 13) || Math.floor(a / 13) - Math.floor(b / 13));
const MARKED = [0, 1];  // the player's columns exchanged
function expectedHands() {
  const cpu = displayOrder(DECK.slice(0, 5));
  const player = displayOrder(DECK.slice(5, 10));
  let next = 9;
  for (const k of MARKED) player[k] = DECK[++next];
  return {cpu, player: displayOrder(player)};
}

// ---------------------------------------------------------------- pictures

// An uncompressed BMP (1, 4, 8, 24 or 32 bits) as {w, h, rgb(x, y)} with 0xRRGGBB.
function readBmp(file) {
  const d = fs.readFileSync(file);
  if (d.toString('latin1', 0, 2) !== 'BM') throw new Error(`${file}: not a BMP file`);
  const offset = d.readUInt32LE(10), infoSize = d.readUInt32LE(14);
  const w = d.readInt32LE(18), rawH = d.readInt32LE(22), bpp = d.readUInt16LE(28);
  if (d.readUInt32LE(30) !== 0) throw new Error(`${file}: compressed BMP`);
  const h = Math.abs(rawH);
  let colours = d.readUInt32LE(46);
  if (bpp <= 8 && colours === 0) colours = 1 << bpp;
  const palette = [];
  for (let i = 0; i < colours; ++i) {
    const p = 14 + infoSize + 4 * i;
    palette.push((d[p + 2] << 16) | (d[p + 1] << 8) | d[p]);
  }
  const stride = Math.floor((w * bpp + 31) / 32) * 4;
  const rgb = (x, y) => {
    const row = offset + (rawH > 0 ? h - 1 - y : y) * stride;
    if (bpp === 24 || bpp === 32) {
      const p = row + x * (bpp / 8);
      return (d[p + 2] << 16) | (d[p + 1] << 8) | d[p];
    }
    const bit = x * bpp;
    const byte = d[row + (bit >> 3)];
    const index = (byte >> (8 - bpp - (bit & 7))) & ((1 << bpp) - 1);
    return palette[index];
  };
  return {w, h, rgb};
}

const strips = {};
const strip = (name) => (strips[name] = strips[name] || readBmp(path.join(options.assets, name)));

// The page's canvas as {rgb(x, y)}.
async function grab(page) {
  const base64 = await page.evaluate(() => {
    const c = document.getElementById('game');
    const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = '';
    for (let i = 0; i < data.length; i += 0x8000) s += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(s);
  });
  const d = Buffer.from(base64, 'base64');
  if (d.length !== WIDTH * HEIGHT * 4) throw new Error(`the canvas holds ${d.length / 4} pixels, not ${WIDTH} x ${HEIGHT}`);
  return {
    rgb: (x, y) => {
      const p = (y * WIDTH + x) * 4;
      return (d[p] << 16) | (d[p + 1] << 8) | d[p + 2];
    },
  };
}

// How many game pixels the screen shows other than the canvas holds: the
// page's screenshot, decoded in the page, against the canvas read just before
// and just after it. The coins turn while the screenshot is taken, so pixels
// that changed meanwhile are not compared, and a screenshot with a difference
// is taken again. The canvas is drawn with a low-latency context, which
// reaches the screen by its own path: this checks that it does.
async function screenDifference(page) {
  let last = '';
  for (let attempt = 0; attempt < 10; ++attempt) {
    await page.evaluate(() => {
      const c = document.getElementById('game');
      window.tamorilCanvasBefore = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    });
    const png = await page.screenshot({encoding: 'base64'});
    last = await page.evaluate(async (png) => {
      const c = document.getElementById('game');
      const game = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      const old = window.tamorilCanvasBefore;
      const bytes = Uint8Array.from(atob(png), (ch) => ch.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
      const o = new OffscreenCanvas(bitmap.width, bitmap.height);
      const octx = o.getContext('2d');
      octx.drawImage(bitmap, 0, 0);
      const screen = octx.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const r = c.getBoundingClientRect();
      const sx = r.width / c.width, sy = r.height / c.height;
      let differ = 0, compared = 0, first = '';
      for (let y = 0; y < c.height; ++y) {
        for (let x = 0; x < c.width; ++x) {
          const q = (y * c.width + x) * 4;
          if (game[q] !== old[q] || game[q + 1] !== old[q + 1] || game[q + 2] !== old[q + 2]) continue;
          ++compared;
          const p = (Math.floor(r.top + (y + 0.5) * sy) * bitmap.width + Math.floor(r.left + (x + 0.5) * sx)) * 4;
          if (screen[p] !== game[q] || screen[p + 1] !== game[q + 1] || screen[p + 2] !== game[q + 2]) {
            if (!differ) first = `(${x}, ${y}) shows ${[screen[p], screen[p + 1], screen[p + 2]]}, the canvas holds ${[game[q], game[q + 1], game[q + 2]]}`;
            ++differ;
          }
        }
      }
      if (compared < c.width * c.height * 0.9) return `only ${compared} pixels held still long enough to compare`;
      return differ ? `${differ} of ${compared} pixels differ, first ${first}` : '';
    }, png);
    if (!last) return '';
  }
  return last;
}

const hex = (v) => v.toString(16).toUpperCase().padStart(6, '0');

// How many pixels of the area at (x, y) differ from frame `frame` of the strip.
function frameDifference(shot, x, y, w, h, stripName, frame) {
  const s = strip(stripName);
  let differ = 0;
  for (let j = 0; j < h; ++j)
    for (let i = 0; i < w; ++i) if (shot.rgb(x + i, y + j) !== s.rgb(frame * w + i, j)) ++differ;
  return differ;
}
const showsFrame = (shot, x, y, w, h, stripName, frame) => frameDifference(shot, x, y, w, h, stripName, frame) === 0;
const showsButton = (shot, place, frame) =>
  showsFrame(shot, button(place).x, button(place).y, L.kButtonSize, L.kButtonSize, 'button.bmp', frame);

// The title: the stored title picture (start.bmp) wherever neither logo nor the
// click prompt is drawn, checked on a grid of points, and crimson logo letters.
function titleCovered() {
  const at = (x, y, name) => ({x, y, w: strip(name).w, h: strip(name).h});
  return [at(L.kLogo1X, L.kLogo1Y, 'logo1a.bmp'), at(L.kLogo2X, L.kLogo2Y, 'logo2a.bmp'),
          at(L.kPromptAX, L.kPromptAY, 'clickA.bmp'), at(L.kPromptBX, L.kPromptBY, 'clickA.bmp')];
}
const CRIMSON = 0xE1075B;
function titleDifference(shot) {
  const start = strip('start.bmp');
  const covered = titleCovered();
  const wrong = [];
  for (let y = 2; y < HEIGHT; y += 9) {
    for (let x = 3; x < WIDTH; x += 11) {
      if (covered.some((r) => x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h)) continue;
      const want = start.rgb(x, y), got = shot.rgb(x, y);
      if (want !== got) wrong.push(`(${x}, ${y}) ${hex(got)} not ${hex(want)}`);
    }
  }
  let crimson = 0;
  for (const r of covered.slice(0, 2))
    for (let y = r.y; y < r.y + r.h; ++y) for (let x = r.x; x < r.x + r.w; ++x) if (shot.rgb(x, y) === CRIMSON) ++crimson;
  if (crimson < 1000) wrong.push(`only ${crimson} crimson logo pixels`);
  return wrong;
}

// ---------------------------------------------------------------- driving the page

let step = '';
const say = (text) => { step = text; console.log(`== ${text}`); };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `check(shot)` on fresh canvas reads until it returns true, for at most 30 s.
async function waitFor(page, what, check) {
  const deadline = Date.now() + 30000;
  let last;
  for (;;) {
    const shot = await grab(page);
    last = check(shot);
    if (last === true) return shot;
    if (Date.now() > deadline) throw new Error(`${what} (waited 30 s)${typeof last === 'string' ? ': ' + last : ''}`);
    await sleep(100);
  }
}

const clickGame = (page, x, y) => clickAt(page, x, y, WIDTH, HEIGHT);

function rowCards(shot, y) {
  const found = [];
  for (let k = 0; k < 5; ++k) {
    let which = -1;
    for (let c = 0; c < 52 && which < 0; ++c) if (showsFrame(shot, cardX(k), y, CARD_W, CARD_H, 'card_g.bmp', c)) which = c;
    found.push(which);
  }
  return found;
}

async function titleShown(page) {
  return waitFor(page, 'the title picture', (shot) => {
    const wrong = titleDifference(shot);
    return wrong.length === 0 ? true : `${wrong.length} wrong: ${wrong.slice(0, 3).join('; ')}`;
  });
}

async function main() {
  for (const f of ['index.html', 'tamoril.js', 'tamoril.wasm'])
    if (!fs.existsSync(path.join(options.dist, f))) throw new Error(`${options.dist}/${f} is missing: run scripts/build-web.sh`);
  const server = await serve(options.dist);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const chromium = await launch({chromium: options.chromium});
  const browser = chromium.browser;
  const problems = [];
  const watch = (page, name) => {
    page.on('console', (m) => { if (m.type() === 'error') problems.push(`${name}: console error: ${m.text()}`); });
    page.on('pageerror', (e) => problems.push(`${name}: page error: ${e.message}`));
    page.on('requestfailed', (r) => problems.push(`${name}: request failed: ${r.url()}`));
  };
  const shotOnFailure = async (page) => {
    if (!options.shots) return;
    fs.mkdirSync(options.shots, {recursive: true});
    await page.screenshot({path: path.join(options.shots, 'failed.png')}).catch(() => {});
  };

  const page = await browser.newPage();
  watch(page, 'game');
  try {
    say('the page loads: title, icon, whole scale, no scroll bars');
    await page.goto(`${url}?lang=ja&deck=${DECK.join(',')}`, {waitUntil: 'load'});
    await titleShown(page);
    const look = await page.evaluate(() => {
      const c = document.getElementById('game').getBoundingClientRect();
      const m = document.getElementById('mute').getBoundingClientRect();
      const icon = document.querySelector('link[rel~="icon"]');
      const e = document.documentElement;
      return {
        title: document.title, icon: icon ? icon.href.slice(0, 40) : '',
        canvas: [c.left, c.top, c.width, c.height], mute: [m.left, m.top, m.width, m.height],
        scroll: [e.scrollWidth, e.scrollHeight, window.innerWidth, window.innerHeight],
        smoothing: getComputedStyle(document.getElementById('game')).imageRendering,
        status: getComputedStyle(document.getElementById('status')).display,
      };
    });
    if (look.title !== 'Tamoril') throw new Error(`the page title is "${look.title}"`);
    if (!look.icon.startsWith('data:image/x-icon;base64,AAABAAEA')) throw new Error(`the favicon is not the game's icon: ${look.icon}`);
    // 1400 x 1000 CSS pixels at one device pixel each: twice 632 x 453 fits, three times does not.
    if (look.canvas[2] !== 2 * WIDTH || look.canvas[3] !== 2 * HEIGHT) throw new Error(`the picture is ${look.canvas[2]} x ${look.canvas[3]}, not twice the game's size`);
    if (Math.abs(look.canvas[0] + look.canvas[2] / 2 - 700) > 1) throw new Error(`the picture is not centred: ${look.canvas}`);
    if (look.scroll[0] > look.scroll[2] || look.scroll[1] > look.scroll[3]) throw new Error(`the page scrolls: ${look.scroll}`);
    if (look.smoothing !== 'pixelated') throw new Error(`the picture is drawn with ${look.smoothing}, not pixelated`);
    if (look.status !== 'none') throw new Error('the loading line is still shown');
    const [cl, ct, cw, ch] = look.canvas, [ml, mt, mw, mh] = look.mute;
    if (!(mt >= ct + ch || ml >= cl + cw || ml + mw <= cl || mt + mh <= ct)) throw new Error(`the mute switch lies on the picture: ${look.mute}`);
    const onScreen = await screenDifference(page);
    if (onScreen) throw new Error(`the screen does not show the canvas: ${onScreen}`);

    say('a click on the title deals the given deck, and opens the sound');
    const audioState = (p) => p.evaluate(() => {
      const ctx = window.Module && Module.SDL2 && Module.SDL2.audioContext;
      return ctx ? ctx.state : 'none';
    });
    if ((await audioState(page)) !== 'none') throw new Error('the page opened its audio before the first press');
    const want = expectedHands();
    await clickGame(page, 300, 150);
    let shot = await waitFor(page, 'the keep-all button after the deal', (s) => showsButton(s, 0, NO_EXCHANGE));
    const audio = await audioState(page);
    if (audio !== 'running' && audio !== 'suspended') throw new Error(`after the first press the audio is ${audio}`);
    const dealt = rowCards(shot, PLAYER_ROW);
    const dealtWant = displayOrder(DECK.slice(5, 10));
    if (dealt.join() !== dealtWant.join()) throw new Error(`the player was dealt ${dealt}, not ${dealtWant}`);
    for (let k = 0; k < 5; ++k)
      if (!showsFrame(shot, cardX(k), CPU_ROW, CARD_W, CARD_H, 'ura.bmp', 0)) throw new Error(`the opponent's card ${k} is not face down`);

    say(`mark columns ${MARKED.join(' and ')} and exchange`);
    for (const k of MARKED) await clickGame(page, cardX(k) + 26, PLAYER_ROW + 20);
    await waitFor(page, 'the two marked cards lowered and the exchange button', (s) =>
      showsButton(s, 0, EXCHANGE) && MARKED.every((k) => showsFrame(s, cardX(k), MARKED_ROW, CARD_W, CARD_H, 'card_g.bmp', dealtWant[k])));
    await clickGame(page, button(0).x + 28, button(0).y + 26);
    await waitFor(page, 'the bet, showdown and fold buttons', (s) =>
      showsButton(s, 0, BET) && showsButton(s, 1, SHOWDOWN) && showsButton(s, 2, FOLD));

    say('showdown');
    await clickGame(page, button(1).x + 28, button(1).y + 26);
    shot = await waitFor(page, 'the result screen (name plates, next-round button)', (s) =>
      showsFrame(s, L.kPlateX, L.kCpuResultY, strip('player.bmp').w / 2, strip('player.bmp').h, 'player.bmp', 0) &&
      showsFrame(s, L.kPlateX, L.kPlayerResultY, strip('player.bmp').w / 2, strip('player.bmp').h, 'player.bmp', 1) &&
      showsButton(s, 0, NEXT_ROUND));
    const cpu = rowCards(shot, CPU_ROW), player = rowCards(shot, PLAYER_ROW);
    console.log(`   opponent's cards ${cpu.join(' ')}, player's cards ${player.join(' ')}`);
    if (cpu.join() !== want.cpu.join()) throw new Error(`the opponent's row shows ${cpu}, not ${want.cpu}`);
    if (player.join() !== want.player.join()) throw new Error(`the player's row shows ${player}, not ${want.player}`);

    say('the M key mutes, and the page remembers it');
    await page.keyboard.press('m');
    const stored = await page.evaluate(() => [localStorage.getItem('tamoril.muted'),
      document.getElementById('mute').getAttribute('aria-pressed')]);
    if (stored.join() !== '1,true') throw new Error(`after M: stored ${stored[0]}, switch ${stored[1]}`);
    for (let i = 0; i < 50 && (await audioState(page)) !== 'suspended'; ++i) await sleep(100);
    if ((await audioState(page)) !== 'suspended') throw new Error('muted, the audio still runs after 5 s');

    say('a reload comes back to the title, still muted');
    await page.reload({waitUntil: 'load'});
    await titleShown(page);
    const after = await page.evaluate(() => document.getElementById('mute').getAttribute('aria-pressed'));
    if (after !== 'true') throw new Error('the mute switch was forgotten by the reload');
    await page.click('#mute');
    const unmuted = await page.evaluate(() => localStorage.getItem('tamoril.muted'));
    if (unmuted !== '0') throw new Error(`the mute switch stored ${unmuted} after a click that unmutes`);

    say('a switch to another tab and back: the game goes on');
    await clickGame(page, 300, 150);
    await page.evaluate(() => {
      window.tamorilVisibility = [];
      document.addEventListener('visibilitychange', () => window.tamorilVisibility.push(document.visibilityState));
    });
    const other = await browser.newPage();
    watch(other, 'other tab');
    await other.goto('about:blank');
    await other.bringToFront();
    await sleep(2000);
    const hidden = await page.evaluate(() => document.visibilityState);
    if (hidden !== 'hidden') throw new Error(`behind the other tab the page is ${hidden}, not hidden: the switch was not made`);
    await page.bringToFront();
    await other.close();
    const seen = await page.evaluate(() => window.tamorilVisibility.join());
    if (seen !== 'hidden,visible') throw new Error(`the page went through "${seen}", not hidden then visible`);
    await waitFor(page, 'the keep-all button after the deal, back from the other tab', (s) => showsButton(s, 0, NO_EXCHANGE));
    const afterSwitch = await screenDifference(page);
    if (afterSwitch) throw new Error(`back from the other tab, the screen is not the canvas: ${afterSwitch}`);
    await clickGame(page, button(0).x + 28, button(0).y + 26);
    await waitFor(page, 'the betting buttons', (s) => showsButton(s, 0, BET));
    if (options.shots) {
      fs.mkdirSync(options.shots, {recursive: true});
      await page.screenshot({path: path.join(options.shots, 'betting.png')});
    }
    await sleep(500);

    say('the English edition for a browser in English, on a screen of two device pixels to a CSS pixel');
    const english = await browser.newPage();
    watch(english, 'English');
    // 2000 x 1528 device pixels for the picture: three times the game's size fits, four times does not.
    await english.setViewport({width: 1000, height: 800, deviceScaleFactor: 2});
    const language = await english.evaluate(() => navigator.language);
    await english.goto(/^ja\b/i.test(language) ? `${url}?lang=en` : url, {waitUntil: 'load'});
    await titleShown(english);
    const size = await english.evaluate(() => document.getElementById('game').getBoundingClientRect().width);
    if (size !== WIDTH * 3 / 2) throw new Error(`at two device pixels a CSS pixel the picture is ${size} CSS pixels wide, not ${WIDTH * 3 / 2}`);
    await clickGame(english, 300, 150);
    const enButton = (frame) => (s) => showsFrame(s, button(0).x, button(0).y, L.kButtonSize, L.kButtonSize, 'en/button.bmp', frame);
    let shotEn = await waitFor(english, 'the English keep-all button after the deal', enButton(NO_EXCHANGE));
    // Presses land on exact game pixels: the card press box begins just right of x = kCardPressLeft.
    const firstCard = rowCards(shotEn, PLAYER_ROW)[0];
    await clickGame(english, L.kCardPressLeft, L.kCardPressTop + 1);
    await sleep(1000);
    if (!enButton(NO_EXCHANGE)(await grab(english))) throw new Error(`a press on game pixel x ${L.kCardPressLeft} marked a card`);
    await clickGame(english, L.kCardPressLeft + 1, L.kCardPressTop + 1);
    await waitFor(english, `card 0 marked by a press on game pixel x ${L.kCardPressLeft + 1}`, (s) =>
      enButton(EXCHANGE)(s) && showsFrame(s, cardX(0), MARKED_ROW, CARD_W, CARD_H, 'card_g.bmp', firstCard));
    await english.close();

    say('a deck parameter that is no deck: one line says so, and no game starts');
    const bad = await browser.newPage();
    watch(bad, 'bad deck');
    await bad.goto(`${url}?deck=${DECK.slice(0, 51).join(',')},${DECK[0]}`, {waitUntil: 'load'});
    await bad.waitForFunction(() => document.getElementById('status').classList.contains('error'), {timeout: 30000});
    const line = await bad.evaluate(() => [document.getElementById('status').textContent,
      getComputedStyle(document.getElementById('game')).visibility]);
    if (!/comes twice/.test(line[0]) || line[1] !== 'hidden') throw new Error(`a repeated card shows "${line[0]}", picture ${line[1]}`);
    await bad.close();

    say('a browser without WebAssembly: one line says so');
    const old = await browser.newPage();
    watch(old, 'no WebAssembly');
    await old.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await old.goto(url, {waitUntil: 'load'});
    const oldLine = await old.evaluate(() => [document.getElementById('status').textContent,
      document.getElementById('status').className]);
    if (!/WebAssembly/.test(oldLine[0]) || oldLine[1] !== 'error') throw new Error(`without WebAssembly the page shows "${oldLine[0]}"`);
    await old.close();
    if (problems.length) throw new Error(problems.join('\n'));
  } catch (e) {
    await shotOnFailure(page);
    throw e;
  } finally {
    await chromium.close();
    server.close();
  }
}

main().then(() => {
  console.log('PASS: page, title, deal of the given deck, exchange, showdown, result rows, mute, reload, tab switch');
}, (e) => {
  console.error(`FAIL at "${step}": ${e.message}`);
  process.exit(1);
});
