// The group's story in the browser: the team name typed with the phone's own
// keyboard (a focused text box of the page), the finished game kept in the
// page's storage as the history, and its export as a download.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { freshMenu, launch, phonePage, serve, sleep, tap, typeCode, waitFor } from './harness.mjs';

let server, browser, close, page;
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'kavrin-downloads-'));

before(async () => {
  server = await serve();
  ({ browser, close } = await launch());
  page = await phonePage(browser);
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
});

after(async () => {
  if (close) await close();
  if (server) server.stop();
  fs.rmSync(downloads, { recursive: true, force: true });
});

test('the team name comes from the page keyboard, the game joins the history and the history downloads', async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  let u = await freshMenu(page);
  await tap(page, 'Adventure_Tuto', u);
  u = await waitFor(page, 'the team name field', (s) => s.scene === 'Adventure' && s.controls.some((c) => c.name === 'TeamName' && c.reachable));
  await tap(page, 'TeamName', u);
  await page.waitForFunction(() => document.activeElement && document.activeElement.id === 'kavrin-team', { timeout: 5000 });
  await page.keyboard.type('Les Hiboux');
  u = await waitFor(page, 'the name on the field', (s) => s.texts.some((t) => t.text.startsWith('Les Hiboux')));
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.activeElement && document.activeElement.id !== 'kavrin-team', { timeout: 5000 });

  await tap(page, 'Play', u);
  u = await waitFor(page, 'the game to start', (s) => s.controls.some((c) => c.name === 'Code' && c.reachable && c.interactable));
  assert.ok(!u.controls.some((c) => c.name === 'TeamName' && c.reachable), 'the field goes once the game runs');
  await tap(page, 'Code', u);
  await typeCode(page, '4242');
  u = await waitFor(page, 'the End card', (s) => s.controls.some((c) => c.name === 'ScoreButton' && c.reachable));
  const history = await page.evaluate(() => JSON.parse(Module.FS.readFile('/userdata/history.json', { encoding: 'utf8' })));
  assert.equal(history.games.length, 1);
  assert.equal(history.games[0].story.team, 'Les Hiboux');
  assert.equal(history.games[0].outcome, 'finished');

  await page.reload({ waitUntil: 'load' });
  u = await freshMenu(page);
  await tap(page, 'Tab_Our games', u);
  u = await waitFor(page, 'the history', (s) => s.controls.some((c) => c.name === 'ExportCsv' && c.reachable) &&
                    s.texts.some((t) => t.text.includes('Les Hiboux')));
  await tap(page, 'ExportCsv', u);
  u = await waitFor(page, 'the word of the download', (s) => s.texts.some((t) => t.text.startsWith('Downloaded as kavrin-history-')));
  const until = Date.now() + 10000;
  let files = [];
  while (Date.now() < until && !(files = fs.readdirSync(downloads)).some((f) => f.endsWith('.csv'))) await sleep(200);
  const csv = files.find((f) => f.endsWith('.csv'));
  assert.ok(csv, 'a CSV was downloaded: ' + files.join(', '));
  const text = fs.readFileSync(path.join(downloads, csv), 'utf8');
  assert.match(text, /,Tuto,Standard,finished,00:\d\d,,5,0,0,Les Hiboux\r\n$/);
});
