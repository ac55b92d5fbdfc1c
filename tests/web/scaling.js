// The page's own window keys in headless Chromium, on screens where the two
// scalings differ: the picture as the screen suits at first -> a click near a
// card's edge marks that card -> P switches sharp (a whole number of device
// pixels a game pixel, drawn pixelated) and smooth (the limiting side filled,
// filtered), and a click near another card's edge still marks the right card
// -> the choice is remembered after a reload, and P takes it back -> F11 and
// Alt+Enter ask the browser for the whole screen, and Alt+Enter presses
// nothing in the game.
//
// usage: node scaling.js [--dist DIR] [--chromium PATH] [--shots DIR]
// Exit 0: passed; 1: failed.
'use strict';

const path = require('path');
const {session, clickGame, parseOptions, steps, shotOnFailure} = require('./browser');
const {root, WIDTH, CARD_W, CARD_H, cardX, PLAYER_ROW, MARKED_ROW, NO_EXCHANGE, EXCHANGE, DECK, displayOrder,
       showsFrame, showsButton, waitFor, titleShown} = require('./game');

const options = parseOptions('scaling.js', {dist: path.join(root, 'dist', 'web'), chromium: '/usr/bin/chromium', shots: null});

// Screens too small for the page's text beside the picture, with the switches
// beside it. `first`: the scaling the page takes before P; `sharp`: the whole
// number of device pixels a game pixel that fits. Smooth fills the height.
const SCREENS = [
  {name: '900 x 560 at 3 device pixels', first: 'sharp', sharp: 3, view: {width: 900, height: 560, deviceScaleFactor: 3}},
  {name: '1024 x 576 at 125 %', first: 'smooth', sharp: 1, view: {width: 1024, height: 576, deviceScaleFactor: 1.25}},
];
const other = (scaling) => (scaling === 'sharp' ? 'smooth' : 'sharp');

const dealt = displayOrder(DECK.slice(5, 10));
// The player's row with the cards of `marked` (indices) dropped down.
const rowMarked = (marked) => (shot) => {
  for (let k = 0; k < 5; ++k) {
    const y = marked.includes(k) ? MARKED_ROW : PLAYER_ROW;
    if (!showsFrame(shot, cardX(k), y, CARD_W, CARD_H, 'card_g.bmp', dealt[k])) return `card ${k + 1} is not at ${y}`;
  }
  return true;
};

const {say, run} = steps();

async function picture(page) {
  return page.evaluate(() => {
    const c = document.getElementById('game');
    const r = c.getBoundingClientRect();
    return {width: r.width, height: r.height, ratio: window.devicePixelRatio, rendering: getComputedStyle(c).imageRendering,
            stored: localStorage.getItem('tamoril.scaling')};
  });
}

// What is wrong with the picture for `scaling` on screen `s` (empty: nothing).
function checkPicture(s, scaling, got) {
  const wrong = [];
  const factor = got.width * got.ratio / WIDTH;
  if (scaling === 'sharp') {
    if (got.rendering !== 'pixelated') wrong.push(`drawn ${got.rendering}, not pixelated`);
    // The page's layout keeps sizes to 1/64 of a CSS pixel.
    if (Math.abs(got.width * got.ratio - s.sharp * WIDTH) > got.ratio / 64) wrong.push(`${factor} device pixels a game pixel, not ${s.sharp}`);
  } else {
    if (got.rendering !== 'auto') wrong.push(`drawn ${got.rendering}, not filtered`);
    if (Math.abs(got.height - s.view.height) > 1) wrong.push(`${got.height} high on a ${s.view.height} high screen`);
  }
  return wrong.length ? `${scaling}: ${wrong.join('; ')} (${JSON.stringify(got)})` : '';
}
async function expectPicture(page, s, scaling, stored) {
  const got = await picture(page);
  const wrong = checkPicture(s, scaling, got);
  if (wrong) throw new Error(wrong);
  if (got.stored !== stored) throw new Error(`the page keeps ${got.stored}, not ${stored}`);
}

// A click one game pixel inside the bottom right corner of card k: a press
// mapped at any other scale lands elsewhere.
const clickCardEdge = (page, k) => clickGame(page, cardX(k) + CARD_W - 2, PLAYER_ROW + CARD_H - 2);

async function main() {
  const {url, problems, open, close} = await session(options);
  let page = null;
  try {
    for (const s of SCREENS) {
      page = await open(s.name);
      await page.setViewport(s.view);
      say(`${s.name}: ${s.first} at first, a click marks the card it is on`);
      await page.goto(`${url}?lang=ja&deck=${DECK.join(',')}`, {waitUntil: 'load'});
      await page.evaluate(() => localStorage.removeItem('tamoril.scaling'));
      await page.reload({waitUntil: 'load'});
      await titleShown(page);
      await expectPicture(page, s, s.first, null);
      await clickGame(page, 300, 150);
      await waitFor(page, 'the keep-all button after the deal', (shot) => showsButton(shot, 0, NO_EXCHANGE));
      await clickCardEdge(page, 1);
      await waitFor(page, 'card 2 marked', rowMarked([1]));

      say(`${s.name}: P switches to ${other(s.first)}, a click still marks the card it is on`);
      await page.keyboard.press('p');
      await expectPicture(page, s, other(s.first), other(s.first));
      await clickCardEdge(page, 3);
      await waitFor(page, 'cards 2 and 4 marked', rowMarked([1, 3]));

      say(`${s.name}: remembered after a reload; P switches back`);
      await page.reload({waitUntil: 'load'});
      await titleShown(page);
      await expectPicture(page, s, other(s.first), other(s.first));
      await page.keyboard.press('p');
      await expectPicture(page, s, s.first, s.first);
      await page.reload({waitUntil: 'load'});
      await titleShown(page);
      await expectPicture(page, s, s.first, s.first);
      await page.close();
      page = null;
    }

    say('F11 and Alt+Enter ask for the whole screen; Alt+Enter presses nothing, Enter alone still does');
    page = await open('whole screen');
    await page.setViewport(SCREENS[0].view);
    await page.evaluateOnNewDocument(() => {
      window.fullscreenAsked = 0;
      const ask = Element.prototype.requestFullscreen;
      Element.prototype.requestFullscreen = function (...a) {
        window.fullscreenAsked += 1;
        return ask.apply(this, a);
      };
    });
    await page.goto(`${url}?lang=ja&deck=${DECK.join(',')}`, {waitUntil: 'load'});
    await titleShown(page);
    await page.focus('#game');
    await page.keyboard.press('F11');
    await page.waitForFunction(() => window.fullscreenAsked === 1, {timeout: 5000});
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement, {timeout: 5000});
    await page.evaluate(() => (document.fullscreenElement ? document.exitFullscreen() : null));
    await page.waitForFunction(() => document.fullscreenElement === null, {timeout: 5000});
    await clickGame(page, 300, 150);
    await waitFor(page, 'the keep-all button after the deal', (shot) => showsButton(shot, 0, NO_EXCHANGE));
    // The focus on a card: Enter would mark it.
    await page.keyboard.press('ArrowRight');
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await page.waitForFunction(() => window.fullscreenAsked === 2, {timeout: 5000});
    // Keys reach the game in order: once 5 has marked card 5, an Enter taken
    // with Alt would have shown already.
    await page.keyboard.press('5');
    await waitFor(page, 'only card 5 marked after Alt+Enter and 5', (shot) => {
      const row = rowMarked([4])(shot);
      return row === true && !showsButton(shot, 0, EXCHANGE) ? 'the exchange button not yet there' : row;
    });
    const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
    if (focused !== 'game') throw new Error(`the focus went to ${focused}`);
    await page.keyboard.press('Enter');
    await waitFor(page, 'Enter alone presses what has the focus', (shot) => rowMarked([4])(shot) !== true || 'nothing pressed');
    if (problems.length) throw new Error(problems.join('; '));
  } catch (e) {
    await shotOnFailure(page, options.shots, 'scaling-failure.png');
    throw e;
  } finally {
    await close();
  }
}

run(main, 'P switches sharp and smooth scaling, remembered, clicks land on the right card in both; F11 and Alt+Enter ask for the whole screen, Alt+Enter presses nothing');
