// The browser build on phones, tablets and small or scaled desktop windows, in
// headless Chromium with each screen emulated (size, device pixels, touch):
//
//   on every screen the whole picture lies inside the screen, the page does
//   not scroll (nor zoom), the picture is at least as large as the largest
//   whole number of CSS pixels a game pixel that fits, the switches and the
//   page's text lie beside or below it, never on it, and the page's text is
//   in the game's language -> taps (or clicks) deal and mark a card where the
//   finger was -> on one phone, in landscape: every button by taps (keep,
//   swap, showdown, next, fold) and a quick second tap on keep that raises,
//   as a double click does, with the page never zoomed -> upright phones get
//   a word about turning them -> the page's text opens and folds, and the
//   picture makes room for it -> no page or console error.
//
// usage: node screens.js [--dist DIR] [--chromium PATH] [--shots DIR]
// Exit 0: passed; 1: failed.
'use strict';

const path = require('path');
const {session, gamePoint, clickGame, tapGame, parseOptions, steps, keepShot, shotOnFailure} = require('./browser');
const {
  root, L, WIDTH, HEIGHT, CARD_W, CARD_H, cardX, PLAYER_ROW, MARKED_ROW, button, NO_EXCHANGE, EXCHANGE,
  BET, FOLD, NEXT_ROUND, DECK, displayOrder, strip, showsFrame, sleep, waitFor, titleShown,
} = require('./game');

const options = parseOptions('screens.js', {dist: path.join(root, 'dist', 'web'), chromium: '/usr/bin/chromium', shots: null});

// The screens: CSS size, device pixels to a CSS pixel, touch. A desktop at
// 125 % display scaling is a 1280 x 720 screen seen as 1024 x 576 CSS pixels.
const SCREENS = [
  {name: 'phone upright', lang: 'ja', view: {width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true}},
  {name: 'phone sideways', lang: 'ja', everyButton: true,
   view: {width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true}},
  {name: 'tablet', lang: 'en', view: {width: 1180, height: 820, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true}},
  {name: '600 x 500 desktop window', lang: 'en', view: {width: 600, height: 500, deviceScaleFactor: 1}},
  {name: '1280 x 720 desktop at 125 %', lang: 'ja', view: {width: 1024, height: 576, deviceScaleFactor: 1.25}},
];

// The buttons of the edition shown (the English edition has its own pictures).
let buttons = 'button.bmp';
const showsButton = (shot, k, frame) => showsFrame(shot, button(k).x, button(k).y, L.kButtonSize, L.kButtonSize, buttons, frame);

const {say, run} = steps();

// Where the page put everything, in CSS pixels, and whether it scrolls.
async function look(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const e = document.getElementById(id);
      if (getComputedStyle(e).display === 'none') return null;
      const r = e.getBoundingClientRect();
      return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height};
    };
    // A try to scroll, as a swipe would.
    window.scrollTo(0, 10000);
    document.documentElement.scrollTop = 10000;
    document.body.scrollTop = 10000;
    const e = document.documentElement;
    return {
      game: box('game'), bar: box('bar'), hint: box('hint'), about: box('about'),
      scrolled: [window.scrollX, window.scrollY, e.scrollTop, document.body.scrollTop],
      size: [e.scrollWidth, e.scrollHeight, document.body.scrollWidth, document.body.scrollHeight],
      zoom: window.visualViewport ? window.visualViewport.scale : 1,
      lang: document.documentElement.lang,
      heading: document.querySelector('#about h2').textContent,
      canvasTouch: getComputedStyle(document.getElementById('game')).touchAction,
      pageTouch: getComputedStyle(document.documentElement).touchAction,
      overscroll: getComputedStyle(document.body).overscrollBehaviorY,
      select: getComputedStyle(document.body).userSelect,
      selection: String(window.getSelection()),
    };
  });
}

const overlaps = (a, b) => a && b && a.left < b.right - 0.01 && b.left < a.right - 0.01 && a.top < b.bottom - 0.01 && b.top < a.bottom - 0.01;
const inside = (a, w, h) => a.left >= -0.01 && a.top >= -0.01 && a.right <= w + 0.01 && a.bottom <= h + 0.01;

// `makingRoom`: the player opened the page's text, and the picture may shrink
// below the largest whole scale to make room for it.
function checkLayout(s, got, makingRoom = false) {
  const {width: w, height: h} = s.view;
  const wrong = [];
  if (!got.game) return ['no picture'];
  if (!inside(got.game, w, h)) wrong.push(`the picture ${JSON.stringify(got.game)} is not inside the ${w} x ${h} screen`);
  if (Math.abs(got.game.width / got.game.height - WIDTH / HEIGHT) > 0.01) wrong.push(`the picture is ${got.game.width} x ${got.game.height}, not the game's shape`);
  const whole = Math.floor(Math.min(w / WIDTH, h / HEIGHT));
  if (!makingRoom && got.game.width < whole * WIDTH - 0.01) wrong.push(`the picture is ${got.game.width} wide, smaller than ${whole} x ${WIDTH}`);
  if (got.size[0] > w || got.size[1] > h || got.size[2] > w || got.size[3] > h) wrong.push(`the page is larger than the screen: ${got.size}`);
  if (got.scrolled.some((v) => v !== 0)) wrong.push(`the page scrolled: ${got.scrolled}`);
  if (got.zoom !== 1) wrong.push(`the page is zoomed ${got.zoom} times`);
  for (const [name, b] of [['switches', got.bar], ['word about turning', got.hint], ["page's text", got.about]]) {
    if (!b) continue;
    if (!inside(b, w, h)) wrong.push(`the ${name} ${JSON.stringify(b)} leave the screen`);
    if (overlaps(b, got.game)) wrong.push(`the ${name} ${JSON.stringify(b)} lie on the picture ${JSON.stringify(got.game)}`);
  }
  if (overlaps(got.bar, got.about) || overlaps(got.hint, got.about) || overlaps(got.hint, got.bar)) wrong.push('the switches, the word about turning and the text overlap');
  if (got.canvasTouch !== 'none' || got.pageTouch !== 'none') wrong.push(`touch-action is ${got.canvasTouch} on the picture, ${got.pageTouch} on the page`);
  if (got.overscroll !== 'none') wrong.push(`overscroll-behavior is ${got.overscroll}`);
  if (got.select !== 'none') wrong.push(`the page's text can be selected (${got.select})`);
  if (got.selection) wrong.push(`text got selected: ${got.selection}`);
  const heading = {ja: '遊び方', en: 'How to play'}[s.lang];
  if (got.lang !== s.lang || got.heading !== heading) wrong.push(`the page speaks ${got.lang} ("${got.heading}"), not ${s.lang}`);
  return wrong;
}

// A coin stands at the player's second bet place: the player has put a coin in
// beyond the ante, that is, raised.
function raised(shot) {
  const c = strip('coin.bmp');
  const w = c.w / L.kCoinFrames;
  const x = L.kCoinStep + 272, y = 292;  // the second coin of the player's bet pile
  let table = 0;
  for (let j = 0; j < c.h; ++j) for (let i = 0; i < w; ++i) if (shot.rgb(x + i, y + j) === 0xFF0080) ++table;
  return table < w * c.h / 2;
}

// While the dog acts (his reaction to the result, his raise) the buttons are
// drawn but take no presses: a button is pressed until what it does shows.
async function pressUntil(page, press, k, what, check) {
  for (let attempt = 0; ; ++attempt) {
    await press(page, button(k).x + 28, button(k).y + 26);
    try {
      return await waitFor(page, what, check, 6000);
    } catch (e) {
      if (attempt === 10) throw e;
    }
  }
}
const nextRound = (page, press) => pressUntil(page, press, 0, 'the next deal', (shot) => showsButton(shot, 0, NO_EXCHANGE));

async function main() {
  const {url, problems, open, close} = await session(options);
  let page = null;
  try {
    for (const s of SCREENS) {
      say(`${s.name} (${s.view.width} x ${s.view.height}, ${s.view.deviceScaleFactor} device pixels a CSS pixel${s.view.hasTouch ? ', touch' : ''})`);
      buttons = s.lang === 'en' ? 'en/button.bmp' : 'button.bmp';
      page = await open(s.name);
      await page.setViewport(s.view);
      await page.goto(`${url}?lang=${s.lang}&deck=${DECK.join(',')}`, {waitUntil: 'load'});
      await titleShown(page);
      const got = await look(page);
      console.log(`   picture ${got.game.width.toFixed(1)} x ${got.game.height.toFixed(1)} at ${got.game.left.toFixed(1)}, ${got.game.top.toFixed(1)}` +
                  `${got.about ? ', text beside or below' : ', text folded'}${got.hint ? ', a word about turning' : ''}`);
      const wrong = checkLayout(s, got);
      if (wrong.length) throw new Error(wrong.join('; '));
      const upright = Boolean(s.view.hasTouch) && s.view.height > s.view.width;
      if (upright !== Boolean(got.hint)) throw new Error(upright ? 'no word about turning the phone' : `a word about turning, on a screen that needs none: ${JSON.stringify(got.hint)}`);

      const press = s.view.hasTouch ? tapGame : clickGame;
      await press(page, 300, 150);
      const dealt = displayOrder(DECK.slice(5, 10));
      await waitFor(page, 'the keep-all button after the deal', (shot) => showsButton(shot, 0, NO_EXCHANGE));
      await press(page, cardX(2) + 26, PLAYER_ROW + 20);
      await waitFor(page, 'card 2 marked', (shot) =>
        showsButton(shot, 0, EXCHANGE) && showsFrame(shot, cardX(2), MARKED_ROW, CARD_W, CARD_H, 'card_g.bmp', dealt[2]));

      if (s.everyButton) {
        const at = (k) => [button(k).x + 28, button(k).y + 26];
        await press(page, ...at(0));
        await waitFor(page, 'the betting buttons after the exchange', (shot) => showsButton(shot, 0, BET) && showsButton(shot, 2, FOLD));
        await press(page, ...at(1));
        await waitFor(page, 'the result after the showdown', (shot) => showsButton(shot, 0, NEXT_ROUND));
        await nextRound(page, press);
        await press(page, ...at(0));
        await waitFor(page, 'the betting buttons after keeping all', (shot) => showsButton(shot, 2, FOLD));
        await pressUntil(page, press, 2, 'the deal after the fold', (shot) => showsButton(shot, 0, NO_EXCHANGE));
        // A quick second tap on keep: keep, then raise, which took its place.
        const {x, y} = await gamePoint(page, ...at(0));
        await page.touchscreen.tap(x, y);
        await sleep(120);
        await page.touchscreen.tap(x, y);
        await waitFor(page, 'a raise from the second tap (a second coin in the bet, or the result)', (shot) =>
          raised(shot) || showsButton(shot, 0, NEXT_ROUND));
        const zoom = await page.evaluate(() => window.visualViewport.scale);
        if (zoom !== 1) throw new Error(`two quick taps zoomed the page ${zoom} times`);
        const after = await look(page);
        const wrong2 = checkLayout(s, after);
        if (wrong2.length) throw new Error(`after the taps: ${wrong2.join('; ')}`);
      }

      // The page's text: opened, the picture makes room (or uses the room
      // left); folded again, the picture is as before.
      await page.click('#about-toggle');
      const opened = await look(page);
      if (!opened.about) throw new Error('the page\'s text does not open');
      const wrong3 = checkLayout(s, opened, true);
      if (wrong3.length) throw new Error(`with the text open: ${wrong3.join('; ')}`);
      if (opened.game.width < got.game.width / 2) throw new Error(`with the text open the picture is ${opened.game.width} wide, less than half its size`);
      if (got.about) {
        // It was open: this folds it.
        if (opened.game.width < got.game.width - 0.01) throw new Error('folding the text made the picture smaller');
      } else {
        await page.click('#about-toggle');
        const folded = await look(page);
        if (folded.about || Math.abs(folded.game.width - got.game.width) > 0.01) throw new Error('folded again, the page is not as before');
      }
      await keepShot(page, options.shots, `${s.name.replace(/\W+/g, '-')}.png`);
      await page.close();
      page = null;
    }
    if (problems.length) throw new Error(problems.join('\n'));
  } catch (e) {
    await shotOnFailure(page, options.shots, 'screens-failed.png');
    throw e;
  } finally {
    await close();
  }
}

run(main, 'phones upright and sideways, a tablet, a small and a scaled desktop window: fit, taps, every button, the page\'s text');
