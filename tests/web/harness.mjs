// Runs the browser build the way a phone would: the site served on 127.0.0.1,
// the machine's own Chromium (headless, WebGL2 in software), touch input.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const sourceRoot = path.resolve(here, '..', '..');
export const siteDir = process.env.KAVRIN_WEB_SITE || path.join(sourceRoot, 'build', 'web', 'site');
export const chromium = process.env.KAVRIN_CHROMIUM || '/usr/bin/chromium';

// Starts scripts/web-server.py on a free port; resolves to { url, stop }.
export function serve(dir = siteDir) {
  return new Promise((resolve, reject) => {
    const python = fs.existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
    const child = spawn(python, [path.join(sourceRoot, 'scripts', 'web-server.py'), '--dir', dir, '--port', '0', '--quiet'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (m) resolve({ url: m[0], stop: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error('the web server ended (' + code + '): ' + out)));
  });
}

// `args`: more Chromium switches (a fake microphone, say).
export async function launch(args = []) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kavrin-web-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--no-first-run', '--disable-background-networking', '--disable-extensions', ...args],
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

// A phone-sized page with touch; the log lines of the app are kept (and
// apart, with their levels, the page's errors).
export async function phonePage(browser, { width = 400, height = 800, scale = 1 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: true, hasTouch: true });
  page.appLog = [];
  page.levels = [];
  page.pageErrors = [];
  page.on('console', (m) => { page.appLog.push(m.text()); page.levels.push([m.type(), m.text()]); });
  page.on('pageerror', (e) => { page.appLog.push('page error: ' + e.message); page.pageErrors.push(e.message); });
  return page;
}

// Types `digits` on the open keypad, then OK.
export async function typeCode(page, digits) {
  for (const d of digits) {
    const key = 'Key' + d;
    const u = await waitFor(page, 'the keypad', (s) => s.controls.some((c) => c.name === key && c.reachable));
    await tap(page, key, u);
    await sleep(150);
  }
  const u = await waitFor(page, 'the typed digits', (s) => s.texts.some((t) => t.name === 'Digits' && t.text === digits));
  await tap(page, 'Ok', u);
}

// "New game" on the offer to resume asks first: the same button, now "Yes",
// lets the game in progress go.
export async function newGame(page, u) {
  await tap(page, 'NewGame', u);
  u = await waitFor(page, 'the question before a new game', (s) =>
    s.texts.some((t) => t.text.startsWith('Start again?')) && s.controls.some((c) => c.name === 'NewGame' && c.reachable));
  await tap(page, 'NewGame', u);
}

// The menu, in whatever language, once taps reach it; a game left running
// earlier (the offer to resume it) is let go first.
export async function freshMenu(page) {
  await page.waitForFunction(() => window.Module && Module.kavrinReady, { timeout: 60000 });
  let u = await waitFor(page, 'the menu or the offer to resume', (s) => s.scene === 'Menu' &&
                        s.controls.some((c) => (c.name === 'Adventure_Tuto' || c.name === 'NewGame') && c.reachable));
  if (u.controls.some((c) => c.name === 'NewGame' && c.reachable)) {
    await newGame(page, u);
    u = await waitFor(page, 'the menu', (s) => s.scene === 'Menu' && s.controls.some((c) => c.name === 'Adventure_Tuto' && c.reachable));
  }
  await sleep(300);  // the list settles
  return ui(page);
}

// From the menu into a started game of `adventure` (its id: "Tuto", "Vosk"...).
export async function startGame(page, adventure) {
  let u = await freshMenu(page);
  await tap(page, 'Adventure_' + adventure, u);
  u = await waitFor(page, 'the game screen', (s) => s.scene === 'Adventure' && s.controls.some((c) => c.name === 'Play' && c.reachable));
  await tap(page, 'Play', u);
  return waitFor(page, 'the game to start', (s) => s.controls.some((c) => c.name === 'Code' && c.reachable && c.interactable));
}

export const speechModelIn = () => {
  try { return Module.FS.stat('/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict').size > 0; } catch (e) { return false; }
};

// What the players see, from the app's own dump.
export async function ui(page) {
  const text = await page.evaluate(() => (window.Module && Module.calledRun ? Module.ccall('kavrin_web_ui', 'string', [], []) : ''));
  return text ? JSON.parse(text) : { scene: '', texts: [], controls: [] };
}

export async function waitFor(page, what, predicate, timeout = 30000) {
  const until = Date.now() + timeout;
  let last = null;
  while (Date.now() < until) {
    last = await ui(page);
    if (predicate(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  const shown = last ? last.texts.map((t) => t.name + '=' + JSON.stringify(t.text)).slice(0, 40).join(' ') : '';
  throw new Error('timed out waiting for ' + what + '; last scene "' + (last && last.scene) + '", texts: ' + shown + '\n' +
                  page.appLog.slice(-15).join('\n'));
}

// The menu, once its list shows the adventures' own titles (they replace the
// ids a frame or two after the list appears).
export async function waitForMenu(page, timeout) {
  // Taps wait for the adventures' sounds on a first visit.
  await page.waitForFunction(() => window.Module && Module.kavrinReady, { timeout: timeout || 30000 });
  return waitFor(page, 'the menu', (u) => u.scene === 'Menu' &&
                 u.controls.some((c) => c.name === 'Adventure_Tuto' && c.reachable) &&
                 u.texts.some((t) => t.text === 'Tutorial: First Steps'), timeout);
}

// A finger tap on the control named `name` (it must be the topmost thing
// there, and on the page: a screen still laying itself out is waited for).
export async function tap(page, name, state) {
  const [w, h] = await page.evaluate(() => [window.innerWidth, window.innerHeight]);
  const onPage = (x) => x.name === name && x.reachable && x.cx >= 0 && x.cy >= 0 && x.cx < w && x.cy < h;
  let u = state || (await ui(page));
  for (const until = Date.now() + 5000; !u.controls.some(onPage) && Date.now() < until;) {
    await sleep(100);
    u = await ui(page);
  }
  const c = u.controls.find(onPage);
  if (!c) {
    throw new Error('no tappable "' + name + '" on the page; there are: ' +
                    u.controls.map((x) => x.name + (x.reachable ? '' : ' (covered)') + ' at ' + Math.round(x.cx) + ',' + Math.round(x.cy)).join(', '));
  }
  await page.touchscreen.tap(c.cx, c.cy);
  return c;
}

export function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }
