// The browser build in a real browser: the menu, a game played with taps,
// a preference kept across a reload, and the second visit with no network.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launch, newGame, phonePage, serve, siteDir, sleep, tap, ui, waitFor, waitForMenu } from './harness.mjs';
import { decodePng, meanColour } from './png.mjs';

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

async function screenshot() { return decodePng(Buffer.from(await page.screenshot({ type: 'png' }))); }
const isOrange = ([r, g, b]) => r > 170 && g > 90 && g < 200 && b < 110;

test('the menu shows, a tapped adventure plays and a code typed on the keypad shows its card', async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  let u = await waitForMenu(page);
  // The selected tab is drawn in the skin's orange, the page behind it is dark.
  const tab = u.controls.find((c) => c.name === 'Tab_Adventures');
  const shot = await screenshot();
  assert.equal(shot.width, 400, 'the canvas fills the page');
  assert.ok(isOrange(meanColour(shot, tab)), 'the selected tab is orange: ' + meanColour(shot, tab));
  assert.deepEqual(await page.evaluate(() => Module.kavrinLoadedBeforeStart), [], 'the Chinese face and the speech model come later');
  assert.ok(meanColour(shot, { x: 0, y: 760, w: 400, h: 40 }).every((v) => v < 80), 'the page below the list is dark');

  // Phones hold sound back until the player touches the page: a suspended
  // context (as there) runs again with the first tap.
  const states = await page.evaluate(() => Module.kavrinAudioStates());
  assert.ok(states.length > 0, 'the app opened its sound output');
  await page.evaluate(() => Module.kavrinSuspendAudioForTest());
  assert.ok((await page.evaluate(() => Module.kavrinAudioStates())).every((st) => st === 'suspended'));
  await tap(page, 'Adventure_Tuto', u);
  await page.waitForFunction(() => Module.kavrinAudioStates().every((st) => st === 'running'), { timeout: 5000 });
  u = await waitFor(page, 'the game screen', (s) => s.scene === 'Adventure' && s.controls.some((c) => c.name === 'Play' && c.reachable));
  await tap(page, 'Play', u);
  u = await waitFor(page, 'the game to start', (s) => s.controls.some((c) => c.name === 'Code' && c.reachable && c.interactable));
  await tap(page, 'Code', u);
  for (const key of ['Key0', 'Key0', 'Key1', 'Key2']) {
    u = await waitFor(page, 'the keypad', (s) => s.controls.some((c) => c.name === key && c.reachable));
    await tap(page, key, u);
    await sleep(150);
  }
  u = await waitFor(page, 'the typed digits', (s) => s.texts.some((t) => t.name === 'Digits' && t.text === '0012'));
  await tap(page, 'Ok', u);
  u = await waitFor(page, 'the code card', (s) => s.texts.some((t) => t.text === '0012' && t.name === 'Number'));
  assert.ok(u.texts.some((t) => t.text.includes('Take card 15.')), 'the card names the card to take');
  // The card to take is drawn as a light card on the dark card.
  await sleep(600);
  const card = u.controls.find((c) => c.name === 'Take0');
  assert.ok(card, 'a card to take is shown');
  const [r, g, b] = meanColour(await screenshot(), card);
  assert.ok(r > 150 && g > 110 && b < r, 'the card to take is drawn light: ' + [r, g, b]);
  // The adventure's music came in the pack loaded after the first screen.
  const missing = page.appLog.filter((l) => /cannot load|cannot read sound/i.test(l));
  assert.deepEqual(missing, [], 'every sound of the game was there');
});

test('the game in progress is offered again after a reload, and a new game forgets it', async () => {
  const saveSize = () => page.evaluate(() => {
    try { return Module.FS.stat('/userdata/game-save.json').size; } catch (e) { return 0; }
  });
  // The game of the test before is running: it is saved every few seconds.
  const until = Date.now() + 15000;
  while ((await saveSize()) === 0 && Date.now() < until) await sleep(200);
  assert.ok((await saveSize()) > 0, 'the running game was saved');
  const copies = await page.evaluate(() => Module.kavrinSaved || 0);
  await page.waitForFunction((n) => (Module.kavrinSaved || 0) > n, { timeout: 15000 }, copies);

  await page.reload({ waitUntil: 'load' });
  let u = await waitFor(page, 'the offer to resume', (s) => s.scene === 'Menu' &&
                        s.controls.some((c) => c.name === 'NewGame' && c.reachable));
  const offer = u.texts.find((t) => t.text.startsWith('Resume Tutorial: First Steps?'));
  assert.ok(offer, 'the offer names the adventure: ' + u.texts.map((t) => t.text).join(' | '));
  assert.match(offer.text, /2\d:\d\d left/, 'and the time that was left');

  const copied = await page.evaluate(() => Module.kavrinSaved || 0);
  await newGame(page, u);
  await waitForMenu(page);
  assert.equal(await saveSize(), 0, 'the saved game is gone');
  await page.waitForFunction((n) => (Module.kavrinSaved || 0) > n, { timeout: 10000 }, copied);
  await page.reload({ waitUntil: 'load' });
  u = await waitForMenu(page);
  await sleep(500);
  u = await ui(page);
  assert.ok(!u.controls.some((c) => c.name === 'NewGame' && c.reachable), 'no offer once a new game was chosen');
});

test('a preference changed in the settings is still there after a reload', async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  let u = await waitForMenu(page);
  await tap(page, 'ButtonSettings', u);
  u = await waitFor(page, 'the settings', (s) => s.controls.some((c) => c.name === 'ToggleTimer' && c.reachable));
  const before = u.controls.find((c) => c.name === 'ToggleTimer').isOn;
  const saved = await page.evaluate(() => Module.kavrinSaved || 0);
  await tap(page, 'ToggleTimer', u);
  u = await waitFor(page, 'the switch to change', (s) => s.controls.some((c) => c.name === 'ToggleTimer' && c.isOn === !before));
  await page.waitForFunction((n) => (Module.kavrinSaved || 0) > n, { timeout: 10000 }, saved);

  await page.reload({ waitUntil: 'load' });
  u = await waitForMenu(page);
  await tap(page, 'ButtonSettings', u);
  u = await waitFor(page, 'the settings', (s) => s.controls.some((c) => c.name === 'ToggleTimer' && c.reachable));
  assert.equal(u.controls.find((c) => c.name === 'ToggleTimer').isOn, !before, 'the switch kept its new state');
  const prefs = await page.evaluate(() => Module.FS.readFile('/userdata/prefs.json', { encoding: 'utf8' }));
  assert.ok(JSON.parse(prefs), 'the stored preferences are whole');
});

test('the second visit works with no network, and the speech model is cached once fetched', async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  await waitForMenu(page);
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, { timeout: 20000 });
  // The model comes after the first screen; the recogniser finds it in its folder.
  await page.waitForFunction(() => {
    try { return Module.FS.stat('/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict').size > 0; } catch (e) { return false; }
  }, { timeout: 30000 });
  const cached = await page.evaluate(async () => (await caches.keys()).length && !!(await caches.match('speech.data')));
  assert.ok(cached, 'the speech model is in the offline cache');
  // The server sent it compressed; the cache holds it unpacked, whole.
  const held = await page.evaluate(async () => (await (await caches.match('kavrin.wasm')).arrayBuffer()).byteLength);
  assert.equal(held, fs.statSync(path.join(siteDir, 'kavrin.wasm')).size, 'the offline program is whole');

  await page.setOfflineMode(true);
  try {
    await page.reload({ waitUntil: 'load' });
    const u = await waitForMenu(page);
    assert.equal(u.scene, 'Menu', 'the menu shows offline');
    await page.waitForFunction(() => {
      try { return Module.FS.stat('/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict').size > 0; } catch (e) { return false; }
    }, { timeout: 30000 });
  } finally {
    await page.setOfflineMode(false);
  }
  assert.deepEqual((await ui(page)).scene, 'Menu');
});

test('the page fills the screen in landscape too, with nothing to scroll', async () => {
  await page.setViewport({ width: 800, height: 400, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const u = await waitFor(page, 'the menu laid out for landscape', (s) => s.scene === 'Menu' &&
                          s.controls.some((c) => c.name === 'ButtonSettings' && c.cx > 600 && c.cy < 100));
  const page_ = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { w: r.width, h: r.height, pw: c.width, ph: c.height, scrollW: document.documentElement.scrollWidth,
             scrollH: document.documentElement.scrollHeight };
  });
  assert.deepEqual([page_.w, page_.h], [800, 400], 'the canvas covers the page');
  assert.deepEqual([page_.pw, page_.ph], [1600, 800], 'at the device\'s pixel ratio');
  assert.ok(page_.scrollW <= 800 && page_.scrollH <= 400, 'nothing scrolls');
  assert.ok(u.controls.some((c) => c.name === 'Adventure_Tuto' && c.reachable), 'the menu answers taps');
  await page.setViewport({ width: 400, height: 800, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
});

// Sets the stored language, as if chosen on an earlier visit.
function storeLocale(locale) {
  return page.evaluate((l) => new Promise((done) => {
    const prefs = JSON.parse(Module.FS.readFile('/userdata/prefs.json', { encoding: 'utf8' }));
    prefs.locale = l;
    Module.FS.writeFile('/userdata/prefs.json', JSON.stringify(prefs));
    Module.FS.syncfs(false, done);
  }), locale);
}

test('a player who chose Chinese gets its face before the first screen', async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  await waitForMenu(page);
  await storeLocale('Chinese');
  await page.reload({ waitUntil: 'load' });
  const u = await waitFor(page, 'the Chinese menu', (s) => s.scene === 'Menu' &&
                          s.controls.some((c) => c.name === 'Adventure_Tuto' && c.reachable) &&
                          s.texts.some((t) => /[\u4e00-\u9fff]/.test(t.text)));
  assert.deepEqual(await page.evaluate(() => Module.kavrinLoadedBeforeStart), ['fonts.js']);
  // The tab's caption is drawn in the Chinese face: light strokes on the orange tab.
  const tab = u.controls.find((c) => c.name === 'Tab_Adventures');
  const img = await screenshot();
  let dark = 0;
  for (let y = Math.round(tab.y); y < tab.y + tab.h; y++) {
    for (let x = Math.round(tab.x); x < tab.x + tab.w; x++) {
      const i = (y * img.width + x) * 4;
      if (img.data[i] < 120 && img.data[i + 1] < 120) dark++;
    }
  }
  assert.ok(dark > 30, 'the caption has strokes: ' + dark);
  await storeLocale('English');
});

test('the motion sensors feed the engine in its own axes', async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  await waitForMenu(page);
  const cases = [
    // browser: m/s^2 with gravity, and z-x-y angles; engine: g, face up is (0, 0, -1)
    { motion: [0, 0, 9.81], orientation: [0, 0, 0], g: [0, 0, -1], q: [0, 0, 0, -1] },
    { motion: [0, 9.81, 0], orientation: [0, 90, 0], g: [0, -1, 0], q: [Math.SQRT1_2, 0, 0, -Math.SQRT1_2] },
    { motion: [-9.81, 0, 0], orientation: [90, 0, 0], g: [1, 0, 0], q: [0, 0, -Math.SQRT1_2, -Math.SQRT1_2] },
  ];
  for (const c of cases) {
    await page.evaluate(([ax, ay, az], [alpha, beta, gamma]) => {
      window.dispatchEvent(new DeviceMotionEvent('devicemotion', { accelerationIncludingGravity: { x: ax, y: ay, z: az } }));
      window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', { alpha, beta, gamma }));
    }, c.motion, c.orientation);
    const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 1e-3);
    const u = await waitFor(page, 'the sensors of ' + JSON.stringify(c), (s) => near(s.acceleration, c.g) && near(s.attitude, c.q), 5000);
    assert.ok(near(u.attitude, c.q));
  }
});

// espeak-ng speech at 16 kHz between stretches of faint noise, as 16-bit samples.
function spoken(text) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kavrin-web-speech-'));
  try {
    const wav = path.join(dir, 'x.wav'), raw = path.join(dir, 'x.raw');
    execFileSync('espeak-ng', ['-v', 'en-us', '-w', wav, text]);
    execFileSync('sox', [wav, '-r', '16000', '-c', '1', '-b', '16', '-e', 'signed-integer', raw]);
    const b = fs.readFileSync(raw);
    const speech = new Int16Array(b.buffer, b.byteOffset, b.length >> 1);
    const out = new Int16Array(8000 + speech.length + 24000);
    out.set(speech, 8000);
    let seed = 12345;
    for (let i = 0; i < out.length; i++) {
      seed = (Math.imul(seed, 1664525) + 1013904223) >>> 0;
      out[i] = Math.max(-32768, Math.min(32767, out[i] + (seed >>> 27) - 16));
    }
    return out;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const canSpeak = (() => {
  try { execFileSync('sh', ['-c', 'command -v espeak-ng && command -v sox'], { stdio: 'ignore' }); return true; } catch (e) { return false; }
})();

test('the recogniser in the page hears an expected phrase and nothing else', { skip: !canSpeak && 'needs espeak-ng and sox' }, async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  await waitFor(page, 'the start', (s) => s.scene === 'Menu');
  await page.waitForFunction(() => {
    try { return Module.FS.stat('/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict').size > 0; } catch (e) { return false; }
  }, { timeout: 30000 });
  const phrases = 'north star\npolar star';
  for (const [said, heard] of [['polar star', 'polar star'], ['good morning everybody', '']]) {
    const clip = spoken(said);
    const bytes = [...new Uint8Array(clip.buffer)];
    const got = await page.evaluate((b, n, p) => Module.ccall('kavrin_web_recognise', 'string', ['array', 'number', 'string'],
                                                               [new Uint8Array(b), n, p]), bytes, clip.length, phrases);
    assert.equal(got, heard, 'said "' + said + '"');
  }
});
