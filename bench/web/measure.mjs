// The browser build's start: what a first visit transfers (gzipped, as a
// server with compression sends it) before the menu shows, and how long the
// headless browser takes to show it. Goals: under 8 MB and under 2 s.
//
//   node bench/web/measure.mjs [runs]      (scripts/build-web first)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { launch, phonePage, serve, siteDir, ui } from '../../tests/web/harness.mjs';

const runs = Number(process.argv[2] || 3);
const gz = (file) => zlib.gzipSync(fs.readFileSync(path.join(siteDir, file)), { level: 9 }).length;
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

async function once(url) {
  const { browser, close } = await launch();
  try {
    const page = await phonePage(browser);
    const start = Date.now();
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const until = Date.now() + 60000;
    let menuAt = 0;
    while (Date.now() < until) {
      const u = await ui(page);
      if (u.scene === 'Menu' && u.texts.some((t) => t.text === 'Tutorial: First Steps')) { menuAt = Date.now(); break; }
      await new Promise((r) => setTimeout(r, 20));
    }
    if (!menuAt) throw new Error('the menu never showed');
    const firstFrame = await page.evaluate(() => Module.kavrinDrawnAt);
    // What was asked for before the program's first frame: everything the
    // menu needs (what the page fetches after it is not waited for).
    const asked = await page.evaluate(() => performance.getEntriesByType('resource')
      .filter((e) => e.startTime < Module.kavrinDrawnAt).map((e) => new URL(e.name).pathname.slice(1)));
    const beforeMenu = ['index.html', ...asked].filter((f, i, all) => all.indexOf(f) === i && fs.existsSync(path.join(siteDir, f)));
    return { menuMs: menuAt - start, firstFrameMs: firstFrame, files: beforeMenu };
  } finally {
    await close();
  }
}

const server = await serve();
try {
  const results = [];
  for (let i = 0; i < runs; i++) results.push(await once(server.url));
  const times = results.map((r) => r.menuMs).sort((a, b) => a - b);
  const files = results[0].files.sort();
  let total = 0;
  console.log('fetched before the menu (gzip -9 size):');
  for (const f of files) {
    const n = gz(f);
    total += n;
    console.log('  ' + f.padEnd(24) + mb(n).padStart(10));
  }
  console.log('transferred before the menu: ' + mb(total) + ' (goal: under 8 MB)');
  console.log('time to the menu: median ' + times[Math.floor(times.length / 2)] + ' ms of ' + runs +
              ' runs [' + times.join(', ') + '] (goal: under 2000 ms); first frame at ' +
              Math.round(results[0].firstFrameMs) + ' ms after navigation');
  const later = fs.readdirSync(siteDir).filter((f) => !files.includes(f) && f !== 'sw.js');
  console.log('loaded later: ' + later.map((f) => f + ' ' + mb(gz(f))).join(', '));
} finally {
  server.stop();
}
