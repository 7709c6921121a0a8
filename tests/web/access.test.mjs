// Everyone at the table, in the browser build: the table's time chosen with
// taps before play (Relaxed stretches the countdown and its penalties,
// Untimed counts the time used), the words of a story sound in the caption
// band while it plays, the three volumes reaching the sounds as they play,
// and the larger text and high contrast of the settings, all of it kept.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { freshMenu, launch, newGame, phonePage, serve, sleep, tap, typeCode, ui, waitFor } from './harness.mjs';
import { decodePng } from './png.mjs';

let server, browser, close, page;

before(async () => {
  server = await serve();
  ({ browser, close } = await launch());
  page = await phonePage(browser);
});

after(async () => {
  if (close) await close();
  if (server) server.stop();
});

const textOf = (u, name) => (u.texts.find((t) => t.name === name) || {}).text;
const control = (u, name) => u.controls.find((c) => c.name === name && c.reachable);
// "41:57" as seconds ("" or anything else: NaN).
const seconds = (clock) => {
  const m = /^(\d+):(\d\d)$/.exec(clock || '');
  return m ? Number(m[1]) * 60 + Number(m[2]) : NaN;
};
const saved = () => page.evaluate(() => Module.kavrinSaved || 0);

// The tutorial's game screen, its time chosen on the sheet under Play.
async function tutorialIn(mode) {
  let u = await freshMenu(page);
  await tap(page, 'Adventure_Tuto', u);
  u = await waitFor(page, 'the game screen', (s) => s.scene === 'Adventure' && control(s, 'Play') && control(s, 'TimeMode'));
  await tap(page, 'TimeMode', u);
  u = await waitFor(page, 'the sheet of the modes', (s) => control(s, 'Mode_' + mode));
  assert.ok(u.texts.some((t) => t.text === 'How much time?'), 'the sheet asks');
  await tap(page, 'Mode_' + mode, u);
  u = await waitFor(page, 'the mode chosen', (s) => s.texts.some((t) => t.text === 'Time: ' + mode));
  await sleep(200);
  await tap(page, 'Ok', u);
  return waitFor(page, 'the sheet closed', (s) => control(s, 'Play') && !control(s, 'Mode_' + mode));
}

async function play(u) {
  await tap(page, 'Play', u);
  return waitFor(page, 'the game to start', (s) => s.controls.some((c) => c.name === 'Code' && c.reachable && c.interactable));
}

async function code(u, digits) {
  await tap(page, 'Code', u);
  await typeCode(page, digits);
  return waitFor(page, 'the card of ' + digits, (s) => s.texts.some((t) => t.name === 'Number' && t.text === digits) &&
                 control(s, 'Close'));
}

async function closeCard(u) {
  await sleep(300);
  await tap(page, 'Close', u);
  return waitFor(page, 'the game screen again', (s) => s.controls.some((c) => c.name === 'Code' && c.reachable && c.interactable));
}

test('Relaxed, chosen with taps before play, gives 1.5 times the countdown and the penalty; the resume offer names it', async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  let u = await tutorialIn('Relaxed');
  assert.equal(textOf(u, 'Timer'), '45:00', 'the tutorial\'s 30 minutes, 1.5 times');
  u = await play(u);
  u = await waitFor(page, 'the countdown to run', (s) => seconds(textOf(s, 'Timer')) < 45 * 60);
  assert.ok(!control(u, 'TimeMode'), 'the time is fixed once the game runs');

  // A trap of 2 minutes takes 3 from a relaxed table, and says so beside the countdown.
  u = await code(u, '8800');
  u = await waitFor(page, 'the penalty beside the countdown', (s) => textOf(s, 'PenaltyMark') === '\u22123:00');
  const left = seconds(textOf(u, 'Timer'));
  assert.ok(left > 41 * 60 && left <= 42 * 60, 'three minutes went: ' + textOf(u, 'Timer'));
  await closeCard(u);

  const copies = await saved();
  await page.waitForFunction((n) => (Module.kavrinSaved || 0) > n, { timeout: 15000 }, copies);
  await page.reload({ waitUntil: 'load' });
  u = await waitFor(page, 'the offer to resume', (s) => s.scene === 'Menu' && control(s, 'NewGame'));
  const offer = u.texts.find((t) => t.text.startsWith('Resume Tutorial'));
  assert.ok(offer, 'the offer: ' + u.texts.map((t) => t.text).join(' | '));
  assert.match(offer.text, /4\d:\d\d left\nTime: Relaxed$/, 'the time left, and the mode');
  await newGame(page, u);
  await waitFor(page, 'the menu, the game let go', (s) => s.scene === 'Menu' && control(s, 'Adventure_Tuto') && !control(s, 'NewGame'));
});

test('Untimed counts the time used up from zero, and a penalty adds to it', async () => {
  let u = await tutorialIn('Untimed');
  assert.equal(textOf(u, 'Timer'), '00:00');
  u = await play(u);
  u = await waitFor(page, 'the clock to count up', (s) => seconds(textOf(s, 'Timer')) >= 2);
  u = await code(u, '8800');
  u = await waitFor(page, 'the penalty beside the clock', (s) => textOf(s, 'PenaltyMark') === '+2:00');
  assert.ok(seconds(textOf(u, 'Timer')) >= 2 * 60 + 2, 'the two minutes are in the time used: ' + textOf(u, 'Timer'));
  await closeCard(u);
});

test('a story sound\'s words show in the caption band while it plays and go after it', async () => {
  const words = 'A cheerful voice: \u201cHello, and welcome! Together, find the codes and escape before the time runs out.\u201d';
  let u = await ui(page);
  assert.ok(!u.texts.some((t) => t.text === words), 'nothing to read before the sound');
  u = await code(u, '2000');
  u = await waitFor(page, 'the caption', (s) => s.texts.some((t) => t.text === words));
  assert.ok(u.sounds.some((s) => s.clip === 'tuto_hello'), 'while its sound plays: ' + JSON.stringify(u.sounds));
  // Over every panel: the card under it is still there, and its Close still takes a tap.
  assert.ok(control(u, 'Close'), 'the band lets the presses through');
  const start = Date.now();
  u = await waitFor(page, 'the caption to go', (s) => !s.texts.some((t) => t.text === words), 20000);
  assert.ok(!u.sounds.some((s) => s.clip === 'tuto_hello'), 'gone with its sound');
  assert.ok(Date.now() - start > 3000, 'up while the seven seconds of the voice played');
  await closeCard(u);
});

// A tap at that part of a slider's length.
async function tapSlider(name, part) {
  const c = control(await ui(page), name);
  assert.ok(c, 'no ' + name + ' to tap');
  await page.touchscreen.tap(c.x + 1 + (c.w - 2) * part, c.cy);
}

test('the three volumes reach the sounds at once, without stopping one, and are kept', async () => {
  // The music back after the voice, at its full level.
  const music = (s) => s.sounds.find((x) => x.clip === 'tuto_theme');
  let u = await waitFor(page, 'the music', (s) => music(s) && music(s).gain > 0);
  await sleep(1500);
  u = await ui(page);
  const full = music(u).gain;
  await tap(page, 'ButtonSettings', u);
  u = await waitFor(page, 'the settings', (s) => control(s, 'SliderMusic') && control(s, 'SliderStory') && control(s, 'SliderInterface'));
  assert.deepEqual(['SliderMusic', 'SliderStory', 'SliderInterface'].map((n) => control(u, n).value), [100, 100, 100]);
  await tapSlider('SliderMusic', 0.3);
  u = await waitFor(page, 'the music at 30 %', (s) => control(s, 'SliderMusic').value === 30 &&
                    music(s) && Math.abs(music(s).gain - 0.3 * full) < 0.01, 5000);
  await tapSlider('SliderStory', 0.5);
  await tapSlider('SliderInterface', 0.7);
  u = await waitFor(page, 'the other two', (s) => control(s, 'SliderStory').value === 50 && control(s, 'SliderInterface').value === 70);
  // At 0 the music plays on, unheard.
  const copies = await saved();
  await tapSlider('SliderMusic', 0);
  u = await waitFor(page, 'the music at 0', (s) => control(s, 'SliderMusic').value === 0 && music(s) && music(s).gain === 0, 5000);
  await page.waitForFunction((n) => (Module.kavrinSaved || 0) > n, { timeout: 10000 }, copies);
  const prefs = JSON.parse(await page.evaluate(() => Module.FS.readFile('/userdata/prefs.json', { encoding: 'utf8' })));
  assert.deepEqual([prefs.volume_music, prefs.volume_story, prefs.volume_interface, prefs.music], [0, 50, 70, 0],
                   'kept as percents; the old music switch reads off');
  await tapSlider('SliderMusic', 1);
  await waitFor(page, 'the music back', (s) => music(s) && Math.abs(music(s).gain - full) < 0.01, 5000);
  await tap(page, 'Close');
  await waitFor(page, 'the settings closed', (s) => !control(s, 'SliderMusic'));
});

// The contrast of a box's pixels: its lightest against its darkest.
function contrastIn(img, box) {
  const lum = (i) => {
    const c = [0, 1, 2].map((k) => {
      const v = img.data[i + k] / 255;
      return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
  };
  let lo = 1, hi = 0;
  for (let y = Math.max(0, Math.round(box.y)); y < Math.min(img.height, box.y + box.h); y++) {
    for (let x = Math.max(0, Math.round(box.x)); x < Math.min(img.width, box.x + box.w); x++) {
      const l = lum((y * img.width + x) * 4);
      lo = Math.min(lo, l);
      hi = Math.max(hi, l);
    }
  }
  return (hi + 0.05) / (lo + 0.05);
}

test('the largest text and high contrast show at once on the screen and are kept', async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  let u = await freshMenu(page);
  await tap(page, 'ButtonSettings', u);
  u = await waitFor(page, 'the settings', (s) => control(s, 'TextSize160') && control(s, 'ToggleContrast'));
  await sleep(300);
  const before = await ui(page);
  const shot = async () => decodePng(Buffer.from(await page.screenshot({ type: 'png' })));
  const label = (s) => s.texts.find((t) => t.text === 'Text size');
  const plain = contrastIn(await shot(), label(before));

  await tap(page, 'TextSize160', before);
  u = await waitFor(page, 'the text to grow', (s) => s.texts.some((t) => t.text === 'Text size' && t.size > label(before).size));
  await sleep(300);
  u = await ui(page);
  const sizes = new Map(before.texts.map((t) => [t.name + '|' + t.text, t.size]));
  const grown = u.texts.filter((t) => sizes.has(t.name + '|' + t.text) && t.size > sizes.get(t.name + '|' + t.text));
  const shrunk = u.texts.filter((t) => sizes.has(t.name + '|' + t.text) && t.size < sizes.get(t.name + '|' + t.text));
  assert.ok(grown.length >= 5, 'the settings\' words grew: ' + grown.map((t) => t.text).join(' | '));
  assert.deepEqual(shrunk.map((t) => t.text), [], 'none shrank');

  const copies = await saved();
  await tap(page, 'ToggleContrast', u);
  u = await waitFor(page, 'the contrast switch on', (s) => s.controls.some((c) => c.name === 'ToggleContrast' && c.isOn));
  await sleep(500);
  const strong = contrastIn(await shot(), label(await ui(page)));
  assert.ok(strong >= 4.5 && strong > plain, 'the words stand out more: ' + plain.toFixed(2) + ' then ' + strong.toFixed(2));

  await page.waitForFunction((n) => (Module.kavrinSaved || 0) > n, { timeout: 10000 }, copies);
  await page.reload({ waitUntil: 'load' });
  u = await freshMenu(page);
  await tap(page, 'ButtonSettings', u);
  u = await waitFor(page, 'the settings again', (s) => s.controls.some((c) => c.name === 'ToggleContrast' && c.reachable && c.isOn));
  assert.ok(label(u).size > label(before).size, 'the text size kept');
});
