// Turning the phone (or the tablet) on every kind of screen: after the turn
// every control sits where a fresh start at the new size puts it, within a
// pixel, and turning back puts it where it was.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { freshMenu, launch, phonePage, serve, sleep, startGame, tap, typeCode, ui, waitFor } from './harness.mjs';


const devices = [
  { name: 'phone', a: { width: 390, height: 844, scale: 3 }, b: { width: 844, height: 390, scale: 3 } },
  { name: 'tablet', a: { width: 820, height: 1180, scale: 2 }, b: { width: 1180, height: 820, scale: 2 } },
];

// Each state reached as the players reach it; resolves once it is on screen.
const states = {
  menu: (page) => freshMenu(page),
  settings: async (page) => {
    await tap(page, 'ButtonSettings', await freshMenu(page));
    return waitFor(page, 'the settings', (s) => s.controls.some((c) => c.name === 'SliderMusic' && c.reachable));
  },
  game: (page) => startGame(page, 'Tuto'),
  keypad: async (page) => {
    await tap(page, 'Code', await startGame(page, 'Tuto'));
    return waitFor(page, 'the keypad', (s) => s.controls.some((c) => c.name === 'Key0' && c.reachable));
  },
  machine: async (page) => {
    await tap(page, 'Machine', await startGame(page, 'Tuto'));
    await typeCode(page, '1');
    // The training machine opens on its instructions.
    return waitFor(page, 'the machine', (s) => s.texts.some((t) => t.name === 'Instructions') &&
                   s.controls.some((c) => c.name === 'Ok' && c.reachable));
  },
  'result card': async (page) => {
    await tap(page, 'Code', await startGame(page, 'Tuto'));
    await typeCode(page, '0012');
    return waitFor(page, 'the code card', (s) => s.texts.some((t) => t.text === '0012' && t.name === 'Number'));
  },
};

let server, browser, close;

before(async () => {
  server = await serve();
  ({ browser, close } = await launch());
});

after(async () => {
  if (close) await close();
  if (server) server.stop();
});

const view = ({ width, height, scale }) => ({ width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: true });

// Every control's box, by name (and rank among controls of that name).
async function boxes(page) {
  await sleep(800);  // a turn's layout, and any tween it starts, settle
  const seen = {};
  const out = {};
  for (const c of (await ui(page)).controls) {
    const n = (seen[c.name] = (seen[c.name] || 0) + 1);
    out[c.name + '#' + n] = [c.x, c.y, c.w, c.h];
  }
  return out;
}

function sameBoxes(got, want, what) {
  assert.deepEqual(Object.keys(got).sort(), Object.keys(want).sort(), what + ': the same controls');
  const off = Object.keys(want).filter((k) => got[k].some((v, i) => Math.abs(v - want[k][i]) > 1))
    .map((k) => k + ' at ' + got[k].map(Math.round) + ', fresh ' + want[k].map(Math.round));
  assert.deepEqual(off, [], what + ': every control where a fresh start puts it');
}

async function fresh(size, reach) {
  const context = await browser.createBrowserContext();
  const page = await phonePage(context, size);
  await page.goto(server.url, { waitUntil: 'load' });
  await reach(page);
  return { page, context };
}

for (const d of devices) {
  for (const [state, reach] of Object.entries(states)) {
    test(d.name + ', ' + state + ': turned and turned back', async () => {
      const b = await fresh(d.b, reach);
      const freshB = await boxes(b.page);
      await b.context.close();

      const a = await fresh(d.a, reach);
      try {
        const freshA = await boxes(a.page);
        await a.page.setViewport(view(d.b));
        sameBoxes(await boxes(a.page), freshB, d.name + ' ' + state + ' turned to ' + d.b.width + 'x' + d.b.height);
        await a.page.setViewport(view(d.a));
        sameBoxes(await boxes(a.page), freshA, d.name + ' ' + state + ' turned back');
        assert.deepEqual(a.page.pageErrors, []);
      } finally {
        await a.context.close();
      }
    });
  }
}
