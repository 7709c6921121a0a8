// The phone in the players' hands: what the first visit sends and shows, a
// tap made while the adventures load, the screen kept awake during a game
// only, the storage the browser keeps, sharing the result, the installed
// app's window and icons, and the log's levels.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before, test } from 'node:test';

import { freshMenu, launch, phonePage, serve, siteDir, sleep, startGame, tap, typeCode, ui, waitFor } from './harness.mjs';
import { decodePng } from './png.mjs';

let server, browser, close;

before(async () => {
  server = await serve();
  ({ browser, close } = await launch());
});

after(async () => {
  if (close) await close();
  if (server) server.stop();
});

function get(file, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding === null ? {} : { 'Accept-Encoding': acceptEncoding };
    http.get(server.url + file, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('the server sends the compressed copy the browser takes, and the file itself to one that takes none', async () => {
  const unpack = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (b) => b };
  const cases = [
    // file, Accept-Encoding, encoding sent, type
    ['kavrin.wasm', 'gzip, deflate, br', 'br', 'application/wasm'],
    ['core.data', 'gzip', 'gzip', 'application/octet-stream'],
    ['kavrin.js', 'br;q=0, gzip', 'gzip', 'text/javascript'],
    ['app.js', null, undefined, 'text/javascript'],
    ['', 'br', 'br', 'text/html'],
    // Pictures are sent as they are: they do not shrink.
    ['icon-192.png', 'br, gzip', undefined, 'image/png'],
  ];
  for (const [file, accept, encoding, type] of cases) {
    const res = await get(file, accept);
    const what = (file || 'the page') + ' for "' + accept + '"';
    assert.equal(res.status, 200, what);
    assert.equal(res.headers['content-encoding'], encoding, what);
    assert.ok(res.headers['content-type'].startsWith(type), what + ': ' + res.headers['content-type']);
    assert.match(res.headers.vary || '', /Accept-Encoding/, what);
    assert.equal(Number(res.headers['content-length']), res.body.length, what);
    const plain = fs.readFileSync(path.join(siteDir, file || 'index.html'));
    assert.ok(unpack[encoding](res.body).equals(plain), what + ' unpacks to the file');
  }
  assert.equal((await get('no-such-file.js', 'br')).status, 404);
});

// A page whose browser speaks French, with the adventures' sounds held back
// until `release()` (a slow link), and stand-ins for the wake lock and the
// storage's persistence that record what the page asked.
// Its storage is its own: the language it picks stays with it.
async function frenchPhone({ holdMedia = false } = {}) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context, { width: 390, height: 844, scale: 1 });
  page.close = () => context.close();
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['fr-FR', 'fr'] });
    window.__wake = { requests: 0, held: null };
    Object.defineProperty(navigator, 'wakeLock', {
      value: {
        request: async () => {
          window.__wake.requests++;
          const lock = new EventTarget();
          lock.released = false;
          lock.release = async () => { lock.released = true; window.__wake.held = null; lock.dispatchEvent(new Event('release')); };
          window.__wake.held = lock;
          return lock;
        },
      },
    });
    window.__persist = { asked: 0, kept: false };
    Object.defineProperty(navigator, 'storage', {
      value: {
        persisted: async () => window.__persist.kept,
        persist: async () => { window.__persist.asked++; window.__persist.kept = true; return true; },
      },
    });
  });
  let release = () => {};
  if (holdMedia) {
    const held = new Promise((r) => { release = r; });
    await page.setRequestInterception(true);
    page.on('request', async (req) => {
      if (req.url().endsWith('/media.data')) await held;
      req.continue();
    });
  }
  return { page, release };
}

test('the first visit: a translated progress bar, the files compressed on the wire, and a tap made while the adventures load is acted on', async () => {
  const { page, release } = await frenchPhone({ holdMedia: true });
  try {
    await page.goto(server.url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module && Module.kavrinDrawnAt, { timeout: 30000 });
    const notes = await page.evaluate(() => ({
      start: document.querySelector('#status .note').textContent,
      gate: document.querySelector('#gate .note').textContent,
      gateShown: !document.getElementById('gate').hidden,
      startBar: document.querySelector('#status .bar').getAttribute('aria-valuenow'),
      gateBar: document.querySelector('#gate .bar').getAttribute('aria-valuenow'),
    }));
    assert.equal(notes.start, 'Chargement...');
    assert.equal(notes.startBar, '100', 'the bar filled before the menu');
    assert.ok(notes.gateShown, 'the adventures are loading');
    assert.equal(notes.gate, 'Chargement des aventures…');
    assert.equal(notes.gateBar, '0');

    // The wire carried the compressed copies (the page saw them unpacked).
    const wire = await page.evaluate(() => Object.fromEntries(performance.getEntriesByType('resource')
      .map((e) => [new URL(e.name).pathname.slice(1), [e.encodedBodySize, e.decodedBodySize]])));
    for (const f of ['kavrin.wasm', 'core.data', 'kavrin.js']) {
      const [sent, unpacked] = wire[f];
      assert.equal(unpacked, fs.statSync(path.join(siteDir, f)).size, f);
      assert.ok(sent < unpacked * 0.8, f + ' came compressed: ' + sent + ' of ' + unpacked);
    }

    // The player taps the tutorial while its sounds are still on their way.
    let u = await waitFor(page, 'the menu', (s) => s.scene === 'Menu' && s.controls.some((c) => c.name === 'Adventure_Tuto'));
    const tuto = u.controls.find((c) => c.name === 'Adventure_Tuto');
    await page.touchscreen.tap(tuto.cx, tuto.cy);
    await sleep(500);
    assert.equal((await ui(page)).scene, 'Menu', 'nothing happens before the sounds are in');
    release();
    u = await waitFor(page, 'the tapped adventure', (s) => s.scene === 'Adventure' && s.controls.some((c) => c.name === 'Play'));
    assert.ok(await page.evaluate(() => document.getElementById('gate').hidden));
    const given = await page.evaluate(() => Module.kavrinReplayedTap);
    assert.ok(given && Math.abs(given.x - tuto.cx) <= 1 && Math.abs(given.y - tuto.cy) <= 1, 'the held tap was given to the app: ' + JSON.stringify(given));
    assert.deepEqual(page.pageErrors, []);
  } finally {
    await page.close();
  }
});

test('the screen is kept awake on the game screen only, asked once, and again when the page is shown again; storage is asked to be kept at the first game', async () => {
  const { page } = await frenchPhone();
  try {
    await page.goto(server.url, { waitUntil: 'load' });
    let u = await freshMenu(page);
    // Taps on the menu: no lock, and nothing asked of the storage yet.
    await tap(page, 'ButtonSettings', u);
    u = await waitFor(page, 'the settings', (s) => s.texts.some((t) => t.name === 'StorageNote'));
    assert.equal(u.texts.find((t) => t.name === 'StorageNote').text,
                 'Ce navigateur peut effacer votre partie et vos réglages s\'il manque de place.');
    await tap(page, 'Close', u);
    await sleep(1200);
    assert.deepEqual(await page.evaluate(() => [window.__wake.requests, window.__persist.asked]), [0, 0]);

    u = await startGame(page, 'Tuto');
    await page.waitForFunction(() => window.__wake.held && window.__persist.kept, { timeout: 5000 });
    await tap(page, 'Code', u);
    await sleep(1200);
    assert.deepEqual(await page.evaluate(() => [window.__wake.requests, window.__persist.asked]), [1, 1], 'asked once each');

    // The page is hidden (the browser drops the lock), then shown again.
    const visibility = (state) => page.evaluate((st) => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => st });
      if (st === 'hidden' && window.__wake.held) window.__wake.held.release();
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
    await visibility('hidden');
    await sleep(700);
    assert.equal(await page.evaluate(() => window.__wake.requests), 1, 'not asked while hidden');
    await visibility('visible');
    await page.waitForFunction(() => window.__wake.held && window.__wake.requests === 2, { timeout: 5000 });

    // Back on the menu the screen may sleep.
    u = await ui(page);
    await page.keyboard.press('Escape');  // the code panel
    await sleep(300);
    u = await waitFor(page, 'the quit button', (s) => s.controls.some((c) => c.name === 'Quit' && c.reachable));
    await tap(page, 'Quit', u);
    u = await waitFor(page, 'the question', (s) => s.controls.some((c) => c.name === 'Choice1' && c.reachable));
    await tap(page, 'Choice1', u);
    await waitFor(page, 'the menu', (s) => s.scene === 'Menu');
    await page.waitForFunction(() => window.__wake.held === null, { timeout: 5000 });
    await sleep(700);
    assert.equal(await page.evaluate(() => window.__wake.requests), 2, 'nothing more asked on the menu');
    assert.equal(await page.evaluate(() => window.__persist.asked), 1, 'the storage was asked about once');
  } finally {
    await page.close();
  }
});

test('the settings say the browser keeps the storage once it granted it', async () => {
  const page = await phonePage(browser);
  try {
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(navigator, 'storage', { value: { persisted: async () => true, persist: async () => true } });
    });
    await page.goto(server.url, { waitUntil: 'load' });
    const u = await freshMenu(page);
    await tap(page, 'ButtonSettings', u);
    const s = await waitFor(page, 'the note', (x) => x.texts.some((t) => t.name === 'StorageNote' && t.text.startsWith('This browser keeps')));
    const note = s.texts.find((t) => t.name === 'StorageNote');
    const dialogControls = s.controls.filter((c) => ['PrivacyLink', 'TermsLink', 'ButtonLanguage'].includes(c.name));
    for (const c of dialogControls) {
      assert.ok(note.y + note.h <= c.y || note.y >= c.y + c.h, 'the note does not run into ' + c.name);
    }
  } finally {
    await page.close();
  }
});

test('sharing the result goes to the browser\'s share sheet, or downloads the picture, and never speaks of a folder', async () => {
  const page = await phonePage(browser);
  const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'kavrin-web-dl-'));
  try {
    await page.evaluateOnNewDocument(() => {
      // mode: 'take' (the sheet shares), 'cancel' (the player closes it),
      // 'refuse' (too long after the tap), 'none' (no sheet for files).
      window.__share = { mode: 'take', got: [] };
      navigator.canShare = (d) => window.__share.mode !== 'none' && !!(d && d.files && d.files.length);
      navigator.share = async (d) => {
        const f = d.files[0];
        window.__share.got.push({ name: f.name, type: f.type, size: f.size });
        if (window.__share.mode === 'cancel') throw new DOMException('closed', 'AbortError');
        if (window.__share.mode === 'refuse') throw new DOMException('no activation', 'NotAllowedError');
      };
    });
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
    await page.goto(server.url, { waitUntil: 'load' });
    let u = await startGame(page, 'Tuto');
    await tap(page, 'Code', u);
    await typeCode(page, '4242');
    u = await waitFor(page, 'the score button', (s) => s.controls.some((c) => c.name === 'ScoreButton' && c.reachable));
    await tap(page, 'ScoreButton', u);
    u = await waitFor(page, 'the victory screen', (s) => s.controls.some((c) => c.name === 'Share' && c.reachable));

    const cases = [
      ['take', /^The picture was shared\.$/, 1],
      ['cancel', /^$/, 1],
      ['refuse', /^The picture was downloaded as kavrin-[\d_-]+\.jpg\.$/, 1],
      ['none', /^The picture was downloaded as kavrin-[\d_-]+\.jpg\.$/, 0],
    ];
    for (const [mode, said, sheets] of cases) {
      await page.evaluate((m) => { window.__share.mode = m; window.__share.got = []; }, mode);
      u = await waitFor(page, 'the share button', (s) => s.controls.some((c) => c.name === 'Share' && c.reachable));
      await tap(page, 'Share', u);
      u = await waitFor(page, 'the words for "' + mode + '"', (s) => said.test((s.texts.find((t) => t.name === 'ShareInfo') || { text: '' }).text) &&
                        page.appLog.some((l) => l.startsWith('SharingDone:')), 10000);
      page.appLog = page.appLog.filter((l) => !l.startsWith('SharingDone:'));
      const got = await page.evaluate(() => window.__share.got);
      assert.equal(got.length, sheets, mode + ': the share sheet was offered ' + sheets + ' time(s)');
      if (sheets) {
        assert.equal(got[0].type, 'image/jpeg');
        assert.match(got[0].name, /^kavrin-.*\.jpg$/);
        assert.ok(got[0].size > 5000, mode + ': the picture is whole: ' + got[0].size);
      }
      assert.ok(!u.controls.some((c) => c.name === 'OpenFolder' && c.reachable), mode + ': no folder to open');
      assert.ok(!u.texts.some((t) => /folder/i.test(t.text)), mode + ': no word of a folder');
    }
    // The downloads are real JPEG files.
    const until = Date.now() + 10000;
    let files = [];
    while (Date.now() < until && (files = fs.readdirSync(downloads).filter((f) => f.endsWith('.jpg'))).length < 2) await sleep(200);
    assert.equal(files.length, 2, 'two downloads: ' + fs.readdirSync(downloads));
    for (const f of files) {
      const b = fs.readFileSync(path.join(downloads, f));
      assert.ok(b[0] === 0xff && b[1] === 0xd8 && b.length > 5000, f + ' is a JPEG picture');
    }
  } finally {
    await page.close();
    fs.rmSync(downloads, { recursive: true, force: true });
  }
});

test('installed, the app opens in its own window, with separate maskable icons whose picture keeps to the safe zone', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.display, 'standalone', 'the system bar stays');
  const purposes = manifest.icons.map((i) => i.purpose);
  assert.ok(purposes.every((p) => p === 'any' || p === 'maskable'), 'no icon is both: ' + purposes);
  for (const icon of manifest.icons) {
    const img = decodePng(fs.readFileSync(path.join(siteDir, icon.src)));
    assert.equal(img.width + 'x' + img.height, icon.sizes, icon.src);
    if (icon.purpose !== 'maskable') continue;
    const n = img.width;
    let transparent = 0, ringOutside = 0;
    for (let y = 0; y < n; y++) {
      for (let x = 0; x < n; x++) {
        const i = (y * n + x) * 4;
        const [r, g, b, a] = [img.data[i], img.data[i + 1], img.data[i + 2], img.data[i + 3]];
        if (a < 255) transparent++;
        // Outside the middle 80 % circle only the tile's dark shading.
        const d = Math.hypot(x + 0.5 - n / 2, y + 0.5 - n / 2) / n;
        if (d > 0.4 && (r > 110 || g > 80)) ringOutside++;
      }
    }
    assert.equal(transparent, 0, icon.src + ' has no transparent pixel');
    assert.equal(ringOutside, 0, icon.src + ' keeps its picture inside the safe zone');
  }
});

test('the canvas keeps out of the notch and the rounded corners, and the log keeps its levels', async () => {
  const page = await phonePage(browser, { width: 390, height: 844, scale: 3 });
  try {
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
    await page.goto(server.url, { waitUntil: 'load' });
    const u = await freshMenu(page);
    const box = await page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return [r.top, r.height];
    });
    assert.deepEqual(box, [47, 844 - 47 - 34]);
    const gear = u.controls.find((c) => c.name === 'ButtonSettings');
    assert.ok(gear.y >= 47, 'the settings button is below the notch: ' + gear.y);
    // Taps land where the controls are drawn, below the notch.
    await tap(page, 'ButtonSettings', u);
    await waitFor(page, 'the settings', (s) => s.controls.some((c) => c.name === 'SliderMusic' && c.reachable));
    const of = (text) => page.levels.filter(([, t]) => t.includes(text)).map(([type]) => type);
    assert.ok(of('Opening scene Menu').every((t) => t === 'info') && of('Opening scene Menu').length > 0, 'information');
    const warned = page.levels.filter(([type]) => type === 'warning').map(([, t]) => t);
    assert.ok(warned.every((t) => /^warning: |^kavrin: |deprecated/i.test(t)), 'only warnings warn: ' + warned.join(' / '));
  } finally {
    await page.close();
  }
});

// "mm:ss" in seconds.
const seconds = (t) => { const [m, s] = t.split(':').map(Number); return m * 60 + s; };

test('the countdown goes on while the page is hidden or frozen: 20 s away cost it 20 s', async () => {
  const page = await phonePage(browser);
  try {
    await page.goto(server.url, { waitUntil: 'load' });
    await startGame(page, 'Tuto');
    const cdp = await page.createCDPSession();
    // How the page goes away, and how it comes back. A locked phone hides
    // the page, then the browser freezes it (no timer, no frame) until it
    // is shown again.
    const hide = async () => {
      const other = await browser.newPage();
      await other.bringToFront();
      return async () => { await page.bringToFront(); await other.close(); };
    };
    const away = [
      ['hidden (another tab in front)', hide],
      ['hidden and frozen (a locked phone)', async () => {
        const show = await hide();
        await cdp.send('Page.setWebLifecycleState', { state: 'frozen' });
        return async () => { await cdp.send('Page.setWebLifecycleState', { state: 'active' }); await show(); };
      }],
    ];
    for (const [how, leave] of away) {
      const timer = async () => seconds((await ui(page)).texts.find((t) => t.name === 'Timer').text);
      const before = await timer();
      const wall = Date.now();
      const back = await leave();
      if (how.includes('hidden')) assert.equal(await page.evaluate(() => document.visibilityState), 'hidden', how);
      await sleep(20000);
      await back();
      await sleep(1500);
      const after = await timer();
      const elapsed = (Date.now() - wall) / 1000;
      const lost = before - after;
      assert.ok(lost >= 20 && lost <= elapsed + 1.5, how + ': the countdown lost ' + lost + ' s in ' + elapsed.toFixed(1) + ' s');
    }
    assert.deepEqual(page.pageErrors, []);
  } finally {
    await page.close();
  }
});
