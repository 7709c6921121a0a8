// Headless Chromium screens for the table view's test: opens COUNT pages at
// URL, then answers one line per command read from stdin:
//   sample            -> {"pages":[{remaining, shown, connected, status, wall, ...}]}
//   shot FILE W H     -> a screenshot of the first page at W x H, then {"ok":true}
//   quit
// Launched by tests/tableview (C++), which drives the game and compares.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';

import puppeteer from 'puppeteer-core';

const [url, countText] = process.argv.slice(2);
const count = parseInt(countText || '1', 10);
const chromium = process.env.KAVRIN_CHROMIUM || '/usr/bin/chromium';
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kavrin-tableview-'));
const args = ['--headless=new', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', '--no-first-run', '--user-data-dir=' + profile];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

const out = (o) => process.stdout.write(JSON.stringify(o) + '\n');
let browser;
async function main() {
  browser = await puppeteer.launch({ executablePath: chromium, headless: 'new', args, userDataDir: profile });
  const pages = [];
  for (let i = 0; i < count; i++) {
    const p = await browser.newPage();
    p.log = [];
    p.on('console', (m) => p.log.push(m.text()));
    p.on('pageerror', (e) => p.log.push('page error: ' + e.message));
    await p.goto(url);
    pages.push(p);
  }
  for (const p of pages) await p.waitForFunction(() => window.tableView && window.tableView.connected(), { timeout: 20000 });
  out({ ready: true });
  const rl = readline.createInterface({ input: process.stdin });
  for await (const line of rl) {
    const [cmd, ...rest] = line.trim().split(' ');
    if (cmd === 'quit') break;
    if (cmd === 'sample') {
      const res = [];
      for (const p of pages) {
        res.push(await p.evaluate(() => {
          const t = (id) => document.getElementById(id).textContent;
          const v = (id) => !document.getElementById(id).hidden;
          return {
            wall: performance.timeOrigin + performance.now(),
            remaining: window.tableView.remaining(), shown: window.tableView.shown(),
            connected: window.tableView.connected(), status: window.tableView.status(),
            pill: t('state'), note: t('clockNote'), alert: document.getElementById('clock').classList.contains('alert'),
            card: v('card') ? { number: t('cardNumber'), text: t('cardText'), take: t('cardTake'), wrong: document.getElementById('card').classList.contains('wrong') } : null,
            hint: v('hint') ? { title: t('hintTitle'), text: t('hintText') } : null,
            banner: v('banner') ? t('bannerTitle') + ' ' + t('bannerNote') : '',
            stars: document.querySelectorAll('#stars span:not(.off)').length,
          };
        }));
        res[res.length - 1].log = p.log.splice(0);
      }
      out({ pages: res });
    } else if (cmd === 'shot') {
      const [file, w, h] = rest;
      await pages[0].setViewport({ width: parseInt(w, 10), height: parseInt(h, 10) });
      await new Promise((r) => setTimeout(r, 300));
      await pages[0].screenshot({ path: file });
      out({ ok: true });
    } else {
      out({ error: 'unknown command ' + cmd });
    }
  }
}
main().catch((e) => out({ error: String(e && e.stack || e) })).finally(async () => {
  if (browser) await browser.close().catch(() => {});
  fs.rmSync(profile, { recursive: true, force: true });
  process.exit(0);
});
