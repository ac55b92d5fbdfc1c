// The deck switch of the browser build, in headless Chromium: the classic
// faces by default -> the C key draws the dealt cards again at once in four
// colours, the switch beside the picture shows pressed and the live region
// says it -> the switch itself turns them back to the classic faces and again
// to four colours -> the browser remembers the choice: after a reload the deal
// comes in four colours and the switch is pressed -> the switch has its name
// for screen readers in both languages, outside the picture.
//
// usage: node deck.js [--dist DIR] [--assets DIR] [--chromium PATH] [--shots DIR]
// Exit 0: passed; 1: failed.
'use strict';

const path = require('path');
const {session, clickGame, parseOptions, steps, shotOnFailure} = require('./browser');
const {hear, said} = require('./live');
const {setAssets, CARD_W, CARD_H, cardX, PLAYER_ROW, NO_EXCHANGE, DECK, displayOrder, showsFrame, showsButton,
       waitFor, titleShown} = require('./game');

const root = path.resolve(__dirname, '..', '..');
const options = parseOptions('deck.js', {
  dist: path.join(root, 'dist', 'web'),
  assets: path.join(root, 'assets', 'generated'),
  chromium: '/usr/bin/chromium',
  shots: null,
});
setAssets(options.assets);

const CLASSIC = 'card_g.bmp', FOUR = 'four-colour/card_g.bmp';
const dealt = displayOrder(DECK.slice(5, 10));
// The player's row shows the dealt cards from `faces`; the check names the first card that does not.
const rowFrom = (faces) => (shot) => {
  for (let k = 0; k < 5; ++k)
    if (!showsFrame(shot, cardX(k), PLAYER_ROW, CARD_W, CARD_H, faces, dealt[k])) return `card ${k + 1} is not ${faces} frame ${dealt[k]}`;
  return true;
};
// The dealt hand holds a diamond and a club: the two decks differ on it.
if (!dealt.some((c) => Math.floor(c / 13) === 2) || !dealt.some((c) => Math.floor(c / 13) === 3))
  throw new Error('the test deck deals no diamond or no club');

const {say, run} = steps();

async function switchState(page) {
  return page.evaluate(() => {
    const b = document.getElementById('deck');
    const r = b.getBoundingClientRect(), c = document.getElementById('game').getBoundingClientRect();
    const outside = r.top >= c.bottom || r.left >= c.right || r.right <= c.left || r.bottom <= c.top;
    return {pressed: b.getAttribute('aria-pressed'), name: b.getAttribute('aria-label'), outside,
            stored: localStorage.getItem('tamoril.fourColour')};
  });
}

async function deal(page) {
  await titleShown(page);
  await clickGame(page, 300, 150);
  await waitFor(page, 'the keep-all button after the deal', (s) => showsButton(s, 0, NO_EXCHANGE));
}

async function main() {
  const {url, problems, open, close} = await session(options);
  let page = null;
  try {
    page = await open('deck');
    await hear(page);
    say('the classic faces by default, the switch outside the picture and not pressed');
    await page.goto(`${url}?lang=ja&deck=${DECK.join(',')}`, {waitUntil: 'load'});
    await deal(page);
    await waitFor(page, 'the classic faces', rowFrom(CLASSIC));
    let s = await switchState(page);
    if (s.pressed !== 'false' || s.name !== '4色のカード' || !s.outside) throw new Error(`the switch: ${JSON.stringify(s)}`);

    say('the C key: the dealt cards in four colours at once, the switch pressed, the change said');
    await page.keyboard.press('c');
    await waitFor(page, 'the four-colour faces', rowFrom(FOUR), 5000);
    s = await switchState(page);
    if (s.pressed !== 'true' || s.stored !== '1') throw new Error(`after C the switch: ${JSON.stringify(s)}`);
    const lines = await said(page);
    if (!lines.includes('4色のカード：ダイヤは青、クラブは緑。')) throw new Error(`the live region said ${lines.slice(-3)}`);

    say('the switch: back to the classic faces, then four colours again');
    await page.click('#deck');
    await waitFor(page, 'the classic faces again', rowFrom(CLASSIC), 5000);
    s = await switchState(page);
    if (s.pressed !== 'false' || s.stored !== '0') throw new Error(`after the switch: ${JSON.stringify(s)}`);
    await page.click('#deck');
    await waitFor(page, 'the four-colour faces again', rowFrom(FOUR), 5000);

    say('remembered: after a reload the deal comes in four colours');
    await page.reload({waitUntil: 'load'});
    await deal(page);
    await waitFor(page, 'the four-colour faces after the reload', rowFrom(FOUR));
    s = await switchState(page);
    if (s.pressed !== 'true') throw new Error(`after the reload the switch: ${JSON.stringify(s)}`);

    say('the English page names the switch in English');
    await page.goto(`${url}?lang=en`, {waitUntil: 'load'});
    await page.waitForFunction(() => window.Module && Module.tamorilSwitchDeck, {timeout: 30000});
    s = await switchState(page);
    if (s.name !== 'Four-colour cards' || s.pressed !== 'true') throw new Error(`the English switch: ${JSON.stringify(s)}`);
    if (problems.length) throw new Error(problems.join('; '));
  } catch (e) {
    await shotOnFailure(page, options.shots, 'deck-failure.png');
    throw e;
  } finally {
    await close();
  }
}

run(main, 'classic by default, C and the switch recolour the dealt cards at once, remembered after a reload, named in both languages');
