// Adventure packs in the browser build: each sample, packed by the authors'
// tool, goes to a page whose built-in content has had that sample taken out
// (as an app built without it), by the "Add an adventure" file picker or by a
// drop on the page. It is checked and installed into the browser's storage,
// listed under its own heading, still there after a reload, plays (the
// tutorial to its End), and the menu's Remove takes it away again.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launch, phonePage, serve, sleep, sourceRoot, tap, typeCode, ui, waitFor } from './harness.mjs';

const tool = process.env.KAVRIN_TOOLS || path.join(sourceRoot, 'build', 'dev', 'tools', 'kavrin-tools', 'kavrin-tools');
const samples = ['Tuto', 'Ostravel', 'Vosk', 'Talmor', 'Bruvane'];
let server, browser, close, page, work;

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), 'kavrin-web-packs-'));
  for (const id of samples)
    execFileSync(tool, ['pack', id, '--author', 'The KAVRIN team', '--version', '1.0', '--out', path.join(work, id + '.kavrin'),
                        '--content', path.join(sourceRoot, 'assets', 'content'), '--resources', path.join(sourceRoot, 'assets', 'resources')]);
  server = await serve();
  ({ browser, close } = await launch());
  page = await phonePage(browser);
});

after(async () => {
  if (close) await close();
  if (server) server.stop();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// The page's own copy of the built-in content without `id`, from its start
// on (as a site built without it): returns the undo.
async function leaveOut(id) {
  const script = await page.evaluateOnNewDocument((id) => {
    window.kavrinBeforeStart = [(M) => {
      const FS = M.FS;
      const rm = (p) => {
        if (FS.isDir(FS.stat(p).mode)) {
          for (const n of FS.readdir(p)) if (n !== '.' && n !== '..') rm(p + '/' + n);
          FS.rmdir(p);
        } else {
          FS.unlink(p);
        }
      };
      rm('/assets/content/GameData/' + id);
      try { FS.unlink('/assets/content/Covers/' + id + '.jpg'); } catch (e) { /* none */ }
    }];
  }, id);
  return () => page.removeScriptToEvaluateOnNewDocument(script.identifier);
}

const installed = (id) => page.evaluate((id) => {
  try { return Module.FS.isDir(Module.FS.stat('/userdata/adventures/' + id).mode); } catch (e) { return false; }
}, id);

async function menuUp() {
  await page.waitForFunction(() => window.Module && Module.kavrinReady, { timeout: 60000 });
  return waitFor(page, 'the menu', (s) => s.scene === 'Menu' && s.controls.some((c) => c.name === 'Tab_Adventures' && c.reachable));
}

async function alertSays(what) {
  const u = await waitFor(page, what, (s) => s.controls.some((c) => c.name === 'Ok' && c.reachable) &&
                          s.texts.some((t) => t.name === 'Message' && t.text.length > 0));
  const text = u.texts.find((t) => t.name === 'Message').text;
  await tap(page, 'Ok', u);
  return text;
}

async function pick(file) {
  const u = await waitFor(page, 'Add an adventure', (s) => s.controls.some((c) => c.name === 'AddAdventure'));
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: 10000 }), tap(page, 'AddAdventure', u)]);
  await chooser.accept([file]);
}

async function drop(file) {
  const client = await page.createCDPSession();
  const [w, h] = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
  for (const type of ['dragEnter', 'dragOver', 'drop'])
    await client.send('Input.dispatchDragEvent', { type, x: w / 2, y: h / 2, data: { items: [], files: [file], dragOperationsMask: 1 } });
  await client.detach();
}

// The list scrolled until `name` can be tapped (a finger's drag up).
async function scrollTo(name) {
  for (let i = 0; i < 12; ++i) {
    const u = await ui(page);
    const [w, h] = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
    if (u.controls.some((c) => c.name === name && c.reachable && c.cy > 0 && c.cy < h - 40)) return u;
    await page.touchscreen.touchStart(w / 2, h * 0.8);
    await page.touchscreen.touchMove(w / 2, h * 0.45);
    await page.touchscreen.touchEnd();
    await sleep(500);
  }
  return ui(page);
}

// The tutorial from its first code to its End code, by taps.
async function playTutorial() {
  let u = await waitFor(page, 'the game screen', (s) => s.scene === 'Adventure' && s.controls.some((c) => c.name === 'Play' && c.reachable));
  await tap(page, 'Play', u);
  u = await waitFor(page, 'the game to start', (s) => s.controls.some((c) => c.name === 'Code' && c.reachable && c.interactable));
  await tap(page, 'Code', u);
  await typeCode(page, '0012');
  u = await waitFor(page, 'the first card', (s) => s.controls.some((c) => c.name === 'Take0' && c.reachable));
  await tap(page, 'Take0', u);
  u = await waitFor(page, 'the game', (s) => s.controls.some((c) => c.name === 'Machine' && c.reachable && c.interactable));
  await tap(page, 'Machine', u);
  await typeCode(page, '1');
  u = await waitFor(page, 'the machine\'s help', (s) => s.controls.some((c) => c.name === 'Ok' && c.reachable) &&
                    s.texts.some((t) => t.name === 'Message' && t.text.startsWith('Set every switch')));
  await sleep(300);
  await tap(page, 'Ok', u);
  u = await waitFor(page, 'the training machine', (s) => s.controls.some((c) => c.name === 'SwitchA' && c.reachable));
  for (const name of ['SwitchA', 'SwitchC', 'Step0', 'Step0', 'Step0', 'Step1']) {
    u = await waitFor(page, name, (s) => s.controls.some((c) => c.name === name && c.reachable));
    await tap(page, name, u);
    await sleep(200);
  }
  u = await waitFor(page, 'the machine\'s OK', (s) => s.controls.some((c) => c.name === 'Ok' && c.reachable));
  await tap(page, 'Ok', u);
  u = await waitFor(page, 'the machine solved', (s) => s.controls.some((c) => c.name === 'SolutionOk' && c.reachable));
  await sleep(300);
  await tap(page, 'SolutionOk', u);
  u = await waitFor(page, 'the game', (s) => s.controls.some((c) => c.name === 'Code' && c.reachable && c.interactable));
  await tap(page, 'Code', u);
  await typeCode(page, '4242');
  return waitFor(page, 'the End card', (s) => s.texts.some((t) => t.name === 'EndText' && t.text.startsWith('Congratulations!')));
}

const saved = () => page.evaluate(() => Module.kavrinSaved || 0);

async function reloadToMenu() {
  await page.reload({ waitUntil: 'load' });
  let u = await menuUp();
  await sleep(500);
  u = await ui(page);
  if (u.controls.some((c) => c.name === 'NewGame' && c.reachable)) {
    await tap(page, 'NewGame', u);
    u = await menuUp();
  }
  return u;
}

test('a pack cut short is refused with what is wrong, and nothing is kept', async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  const undo = await leaveOut('Talmor');
  await reloadToMenu();
  const whole = fs.readFileSync(path.join(work, 'Talmor.kavrin'));
  const cut = path.join(work, 'cut.kavrin');
  fs.writeFileSync(cut, whole.subarray(0, Math.floor(whole.length / 2)));
  await pick(cut);
  const said = await alertSays('the refusal');
  assert.match(said, /^This adventure pack is damaged or incomplete\.\n\nthe pack is damaged or cut short/, said);
  assert.equal(await installed('Talmor'), false);
  assert.deepEqual(await page.evaluate(() => Module.FS.readdir('/userdata/adventures').filter((n) => n !== '.' && n !== '..')), []);
  await undo();
});

test('each sample installs from a pack, stays after a reload, plays and is removed', async () => {
  await page.goto(server.url, { waitUntil: 'load' });
  for (const [i, id] of samples.entries()) {
    const undo = await leaveOut(id);
    let u = await reloadToMenu();
    assert.ok(!u.controls.some((c) => c.name === 'Adventure_' + id), id + ' is not built in here');
    const file = path.join(work, id + '.kavrin');
    const copies = await saved();
    if (i % 2 === 0) await pick(file); else await drop(file);
    const said = await alertSays(id + ' installed');
    assert.match(said, /, by The KAVRIN team, is installed/, id + ': ' + said);
    assert.ok(await installed(id), id + ' is in the browser storage');
    assert.deepEqual(await page.evaluate(() => Module.FS.readdir('/tmp/packs').filter((n) => n !== '.' && n !== '..')), [],
                     'the page\'s copy of the file is gone once read');
    u = await scrollTo('Adventure_' + id);
    assert.ok(u.texts.some((t) => t.text === 'Installed adventures'), 'under its own heading');
    // Kept in the browser's storage: there after a reload.
    await page.waitForFunction((n) => (Module.kavrinSaved || 0) > n, { timeout: 15000 }, copies);
    await reloadToMenu();
    u = await scrollTo('Adventure_' + id);
    await tap(page, 'Adventure_' + id, u);
    if (id === 'Tuto') {
      await playTutorial();
    } else {
      await waitFor(page, id + '\'s game screen', (s) => s.scene === 'Adventure' && s.controls.some((c) => c.name === 'Play' && c.reachable));
    }
    const missing = page.appLog.filter((l) => /cannot load|cannot read sound|Refused to read/i.test(l));
    assert.deepEqual(missing, [], id + ': every file of the adventure was found');
    await reloadToMenu();
    u = await scrollTo('Remove');
    await tap(page, 'Remove', u);
    u = await waitFor(page, 'the question', (s) => s.controls.some((c) => c.name === 'Choice1' && c.reachable));
    assert.ok(u.texts.some((t) => /^Remove .* from this device\?/.test(t.text)));
    await tap(page, 'Choice1', u);
    assert.match(await alertSays(id + ' removed'), / is removed\.$/);
    assert.equal(await installed(id), false, id + ' is gone from the storage');
    await undo();
  }
});
