// The speaking machine with the microphone allowed: Chromium's fake
// microphone plays a spoken call sign over and over, as a player would say
// it into the phone.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launch, phonePage, serve, sleep, speechModelIn, startGame, tap, typeCode, ui, waitFor } from './harness.mjs';

const canSpeak = (() => {
  try { execFileSync('sh', ['-c', 'command -v espeak-ng && command -v sox'], { stdio: 'ignore' }); return true; } catch (e) { return false; }
})();

// The phrase between a second of silence before and three after, as a 48 kHz
// mono wave file (what the fake microphone plays, looped).
function spokenWav(dir, text) {
  const said = path.join(dir, 'said.wav'), out = path.join(dir, 'microphone.wav');
  execFileSync('espeak-ng', ['-v', 'en-us', '-w', said, text]);
  execFileSync('sox', [said, '-r', '48000', '-c', '1', '-b', '16', out, 'pad', '1', '3']);
  return out;
}

let dir, server, browser, close, page;

before(async () => {
  if (!canSpeak) return;
  dir = fs.mkdtempSync(path.join(os.tmpdir(), 'kavrin-web-mic-'));
  const wav = spokenWav(dir, 'polar star');
  server = await serve();
  ({ browser, close } = await launch(['--use-fake-ui-for-media-stream', '--use-fake-device-for-media-stream',
                                       '--use-file-for-fake-audio-capture=' + wav]));
  page = await phonePage(browser);
});

after(async () => {
  if (close) await close();
  if (server) server.stop();
  if (dir) fs.rmSync(dir, { recursive: true, force: true });
});

async function openMicrophone() {
  await page.goto(server.url, { waitUntil: 'load' });
  let u = await startGame(page, 'Vosk');
  await page.waitForFunction(speechModelIn, { timeout: 60000 });
  await tap(page, 'Machine', u);
  await typeCode(page, '95');
  u = await waitFor(page, 'the microphone', (s) => s.texts.some((t) => t.name === 'Heard'));
  return u;
}

test('a granted microphone hears the call sign and solves the machine, with no page error',
  { skip: !canSpeak && 'needs espeak-ng and sox' }, async () => {
    let u = await openMicrophone();
    assert.ok(u.controls.some((c) => c.name === 'TouchAnswers' && c.reachable), 'the touch answers are offered while it listens');
    u = await waitFor(page, 'the machine solved by voice', (s) => s.texts.some((t) => t.name === 'Heard' && /polar star/.test(t.text)) &&
                      !s.controls.some((c) => c.name === 'TouchAnswers' && c.reachable), 40000);
    assert.equal(await page.evaluate(() => Module.kavrinMicrophone), 'granted');
    assert.ok(!u.controls.some((c) => c.name === 'Answer1' && c.reachable), 'solved by voice, not by the touch answers');
    assert.deepEqual(page.pageErrors, [], 'no page error');
    assert.deepEqual(page.appLog.filter((l) => /ReferenceError|speech: /.test(l)), []);
  });

test('the touch answers open from the machine while it listens', { skip: !canSpeak && 'needs espeak-ng and sox' }, async () => {
  let u = await openMicrophone();
  await tap(page, 'TouchAnswers', u);
  u = await waitFor(page, 'the touch answers', (s) => ['Answer1', 'Answer2', 'Answer3'].every((n) => s.controls.some((c) => c.name === n && c.reachable)));
  await sleep(200);
  assert.deepEqual(page.pageErrors, []);
  assert.ok((await ui(page)).scene === 'Adventure');
});
