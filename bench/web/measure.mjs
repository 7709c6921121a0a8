// The browser build's first visit: the bytes on the wire before the menu
// shows (as scripts/serve-web sends them, compressed copies included), and
// how long the headless browser takes to show the menu on an open link, at
// 10 Mbit/s and at 1.6 Mbit/s (a slow mobile link, with its 150 ms round
// trip). Goals: under 4 MB before the menu; under 2 s on an open link.
//
//   node bench/web/measure.mjs [runs]      (scripts/build-web first)
import { launch, phonePage, serve, ui } from '../../tests/web/harness.mjs';

const runs = Number(process.argv[2] || 3);
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

const links = [
  { name: 'open link', conditions: null },
  { name: '10 Mbit/s', conditions: { offline: false, latency: 40, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 } },
  { name: '1.6 Mbit/s', conditions: { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 } },
];

// One first visit: a new browser profile (nothing cached), every response's
// bytes on the wire counted until the menu shows its adventures.
async function once(url, conditions) {
  const { browser, close } = await launch();
  try {
    const page = await phonePage(browser);
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    if (conditions) await cdp.send('Network.emulateNetworkConditions', conditions);
    const wire = new Map();  // request id -> { file, asked (ms since the epoch), encoding, bytes }
    cdp.on('Network.requestWillBeSent', (e) => {
      wire.set(e.requestId, { file: new URL(e.request.url).pathname.slice(1) || 'index.html', asked: e.wallTime * 1000,
                              encoding: '', bytes: 0, partial: 0 });
    });
    cdp.on('Network.responseReceived', (e) => {
      const w = wire.get(e.requestId);
      if (w) w.encoding = e.response.headers['Content-Encoding'] || e.response.headers['content-encoding'] || '';
    });
    cdp.on('Network.dataReceived', (e) => { const w = wire.get(e.requestId); if (w) w.partial += e.encodedDataLength; });
    cdp.on('Network.loadingFinished', (e) => { const w = wire.get(e.requestId); if (w) w.bytes = e.encodedDataLength; });
    const start = Date.now();
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const until = Date.now() + 180000;
    let menuAt = 0;
    while (Date.now() < until) {
      const u = await ui(page);
      if (u.scene === 'Menu' && u.texts.some((t) => t.text === 'Tutorial: First Steps')) { menuAt = Date.now(); break; }
      await new Promise((r) => setTimeout(r, 20));
    }
    if (!menuAt) throw new Error('the menu never showed');
    // What the menu needed: everything asked for before the program's first
    // frame, whole. What the page asks for after it (the adventures' sounds,
    // the offline copy) is not waited for; it is shown apart, as far as it got.
    const drawnAt = await page.evaluate(() => performance.timeOrigin + Module.kavrinDrawnAt);
    await new Promise((r) => setTimeout(r, 200));  // the last loadingFinished events
    const all = [...wire.values()].map((w) => ({ ...w, bytes: w.bytes || w.partial }));
    return { menuMs: menuAt - start, files: all.filter((w) => w.asked <= drawnAt), later: all.filter((w) => w.asked > drawnAt) };
  } finally {
    await close();
  }
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await serve();
try {
  for (const link of links) {
    const results = [];
    const n = link.conditions ? 1 : runs;  // the throttled runs are long and repeatable
    for (let i = 0; i < n; i++) results.push(await once(server.url, link.conditions));
    const times = results.map((r) => r.menuMs);
    if (!link.conditions) {
      let total = 0;
      console.log('on the wire before the menu (first visit):');
      for (const f of results[0].files.sort((a, b) => b.bytes - a.bytes)) {
        total += f.bytes;
        console.log('  ' + f.file.padEnd(24) + mb(f.bytes).padStart(10) + (f.encoding ? '  ' + f.encoding : ''));
      }
      console.log('transferred before the menu: ' + mb(total) + ' (goal: under 4 MB)');
      const later = results[0].later.reduce((a, f) => a + f.bytes, 0);
      console.log('asked for after the first frame, on the wire by the time the menu showed: ' + mb(later) +
                  ' (' + [...new Set(results[0].later.map((f) => f.file))].join(', ') + ')');
    }
    console.log('time to the menu, ' + link.name + ': median ' + median(times) + ' ms of ' + n + ' run(s) [' + times.join(', ') + ']');
  }
} finally {
  server.stop();
}
