// The page around the program: loading with a progress bar, storage, sound
// after the first tap, the screen kept awake during a game, motion sensors,
// sharing, the offline cache and the parts loaded later.
'use strict';

(function () {
  // Filled in when the site is laid out: the unpacked size of each file the
  // page loads itself, and the loading notes in every language of the app.
  const SITE = /*@SITE@*/ { sizes: {}, texts: {} } /*@END@*/;

  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');
  const gate = document.getElementById('gate');

  // --- the language of the page's own notes ------------------------------------
  // The one the player chose in the app once it is known, else the browser's.
  const BROWSER_LANGUAGES = { en: 'English', fr: 'French', de: 'German', nl: 'Dutch', ru: 'Russian', pl: 'Polish' };
  function browserLocale() {
    for (const tag of navigator.languages || [navigator.language || '']) {
      const t = String(tag).toLowerCase();
      const code = t.split('-')[0];
      if (code === 'zh') return /-(tw|hk|mo)\b|hant/.test(t) ? 'ChineseT' : 'Chinese';
      if (code === 'pt') return t === 'pt-br' ? 'Brazilian' : 'Portuguese';
      if (BROWSER_LANGUAGES[code]) return BROWSER_LANGUAGES[code];
    }
    return 'English';
  }
  function text(key) {
    const locale = storedLocale() || browserLocale();
    const table = SITE.texts[locale] || SITE.texts.English || {};
    return table[key] || (SITE.texts.English || {})[key] || '';
  }

  // --- progress ------------------------------------------------------------------
  // A note and a bar: `files` are the files it waits for, `done` bytes of each.
  function Progress(box, key) {
    const note = box.querySelector('.note');
    const bar = box.querySelector('.bar');
    const fill = box.querySelector('.fill');
    const done = {};
    let total = 0;
    return {
      expect(file) { total += SITE.sizes[file] || 0; done[file] = 0; },
      show() {
        const t = text(key);
        if (t) note.textContent = t;
        box.hidden = false;
      },
      add(file, n) {
        done[file] = Math.min((done[file] || 0) + n, SITE.sizes[file] || Infinity);
        const sum = Object.values(done).reduce((a, b) => a + b, 0);
        const fraction = total > 0 ? Math.min(1, sum / total) : 0;
        fill.style.width = (fraction * 100).toFixed(1) + '%';
        bar.setAttribute('aria-valuenow', String(Math.round(fraction * 100)));
      },
    };
  }
  const starting = Progress(status, 'ui_loading');
  const adventures = Progress(gate, 'ui_loading_adventures');

  // Reads a response's body as it arrives, counting the bytes (unpacked:
  // what a server compressed arrives already unpacked here).
  function counted(res, file, progress) {
    if (!res.ok) throw new Error(file + ': ' + res.status + ' ' + res.statusText);
    if (!res.body || !res.body.getReader) return res;
    const reader = res.body.getReader();
    const stream = new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) { controller.close(); return; }
        progress.add(file, value.byteLength);
        controller.enqueue(value);
      },
      cancel(why) { reader.cancel(why); },
    });
    // The program's code is compiled as it arrives, which needs its own type
    // whatever the server called it.
    const type = file.endsWith('.wasm') ? 'application/wasm' : (res.headers.get('Content-Type') || '');
    return new Response(stream, { headers: { 'Content-Type': type } });
  }
  function download(file, progress) {
    return fetch(file, { credentials: 'same-origin' }).then((res) => counted(res, file, progress));
  }

  // The packed files the page fetched itself, handed to their loaders.
  const packages = {};
  function loadPackage(name, progress) {
    return download(name + '.data', progress).then((res) => res.arrayBuffer()).then((buf) => {
      packages[name + '.data'] = buf;
      return loadScript(name + '.js');
    });
  }

  function failed(what, e) {
    console.error('kavrin: ' + what + ': ' + e);
    status.hidden = false;
    status.querySelector('.note').textContent = 'The app could not be loaded (' + e + '). Reload the page to try again.';
  }

  // --- sound ---------------------------------------------------------------------
  // Browsers start every audio context suspended until the player touches the
  // page: remember them all (sound out and the microphone's) and resume them then.
  const contexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Base = window[name];
    if (!Base) continue;
    const Tracked = function (...args) {
      const ctx = new Base(...args);
      contexts.push(ctx);
      return ctx;
    };
    Tracked.prototype = Base.prototype;
    window[name] = Tracked;
  }

  // Whether the player refused the microphone: the recogniser then gives way
  // to the touch answers.
  const md = navigator.mediaDevices;
  if (md && md.getUserMedia) {
    const ask = md.getUserMedia.bind(md);
    md.getUserMedia = (c) => ask(c).then((s) => { Module.kavrinMicrophone = 'granted'; return s; },
                                      (e) => { Module.kavrinMicrophone = 'refused'; throw e; });
  }
  if (navigator.permissions && navigator.permissions.query) {
    navigator.permissions.query({ name: 'microphone' }).then((st) => {
      const note = () => { if (st.state === 'denied') Module.kavrinMicrophone = 'refused'; };
      note();
      st.onchange = note;
    }).catch(() => {});
  }

  // --- storage -------------------------------------------------------------------
  // Saved files are copied into IndexedDB one pass at a time; a write during
  // a pass asks for one more pass after it.
  let syncing = false;
  let again = false;
  function persist() {
    if (!Module.FS || !mounted) return;
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) console.error('kavrin: saving to the browser storage failed: ' + err);
      else Module.kavrinSaved = (Module.kavrinSaved || 0) + 1;
      if (again) { again = false; persist(); }
    });
  }

  let mounted = false;
  function mountUserData() {
    const FS = Module.FS;
    try { FS.mkdir('/userdata'); } catch (e) { /* already there */ }
    try {
      FS.mount(Module.IDBFS, {}, '/userdata');
    } catch (e) {
      console.warn('kavrin: no browser storage, settings last this visit only: ' + e);
      return;
    }
    Module.addRunDependency('userdata');
    FS.syncfs(true, (err) => {
      if (err) console.warn('kavrin: the saved settings could not be read: ' + err);
      mounted = true;
      // A player who chose Chinese needs its face on the first screen: fetch
      // it before the start instead of after it.
      if (storedLocale().startsWith('Chinese')) {
        loadScript('fonts.js').then(() => Module.removeRunDependency('userdata'));
      } else {
        Module.removeRunDependency('userdata');
      }
    });
  }

  // Browsers may clear a site's storage when space runs short, unless asked
  // to keep it: asked at the first game (a page that was never played keeps
  // nothing worth asking for). The settings say what the browser answered.
  const storage = navigator.storage;
  let persistAsked = false;
  function notePersisted() {
    if (!storage || !storage.persisted) { Module.kavrinStorageKept = false; return; }
    storage.persisted().then((kept) => { Module.kavrinStorageKept = kept; }, () => { Module.kavrinStorageKept = false; });
  }
  function askToKeepStorage() {
    if (persistAsked || !storage || !storage.persist) return;
    persistAsked = true;
    storage.persisted().then((kept) => (kept ? true : storage.persist())).then((kept) => {
      Module.kavrinStorageKept = !!kept;
    }).catch((e) => console.info('kavrin: the browser gave no answer on keeping the storage: ' + e));
  }

  // --- the screen kept awake -------------------------------------------------
  // Only the game screen keeps the screen on (a countdown the players glance
  // at); one request at a time, taken again when the page is shown again,
  // since browsers drop the lock whenever the page is hidden.
  let wakeLock = null;
  let wakeAsking = false;
  let onGame = false;
  function wakeWanted() { return onGame && document.visibilityState === 'visible'; }
  function keepAwake() {
    if (!('wakeLock' in navigator) || wakeLock || wakeAsking || !wakeWanted()) return;
    wakeAsking = true;
    navigator.wakeLock.request('screen').then((lock) => {
      wakeAsking = false;
      wakeLock = lock;
      lock.addEventListener('release', () => { if (wakeLock === lock) wakeLock = null; });
      if (!wakeWanted()) letSleep();  // the game ended while the browser answered
    }, (e) => {
      wakeAsking = false;  // refused (battery saver): the game goes on
      console.info('kavrin: the screen may dim: ' + e);
    });
  }
  function letSleep() {
    const lock = wakeLock;
    wakeLock = null;
    if (lock) lock.release().catch(() => {});
  }
  function watchScreen() {
    const scene = Module.ccall('kavrin_web_scene', 'string', [], []);
    const nowOnGame = scene === 'Adventure';
    if (nowOnGame === onGame) return;
    onGame = nowOnGame;
    Module.kavrinScene = scene;
    if (onGame) { askToKeepStorage(); keepAwake(); } else letSleep();
  }

  // --- motion sensors ----------------------------------------------------------
  // They feed the engine's acceleration and attitude where granted.
  let sensorsOn = false;
  function startSensors() {
    if (sensorsOn || !Module.calledRun) return;
    sensorsOn = true;
    const motion = Module.cwrap('kavrin_web_motion', null, ['number', 'number', 'number']);
    const orientation = Module.cwrap('kavrin_web_orientation', null, ['number', 'number', 'number']);
    window.addEventListener('devicemotion', (e) => {
      const a = e.accelerationIncludingGravity;
      if (a && a.x !== null) motion(a.x, a.y, a.z);
    });
    window.addEventListener('deviceorientation', (e) => {
      if (e.alpha !== null) orientation(e.alpha, e.beta || 0, e.gamma || 0);
    });
  }

  let touched = false;
  function firstTouch() {
    for (const ctx of contexts) if (ctx.state === 'suspended') ctx.resume().catch(() => {});
    if (touched) return;
    touched = true;
    // iOS asks for the motion sensors inside a tap.
    const ask = window.DeviceOrientationEvent && DeviceOrientationEvent.requestPermission;
    if (ask) ask().then((r) => { if (r === 'granted') startSensors(); }).catch(() => {});
    else startSensors();
  }
  for (const ev of ['touchend', 'pointerup', 'mouseup', 'keydown']) {
    window.addEventListener(ev, firstTouch, { capture: true, passive: true });
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') keepAwake();
    else persist();  // the tab may be closed next
  });
  window.addEventListener('pagehide', persist);
  // No page zoom or scrolling on a pinch, a double tap or a long press.
  for (const ev of ['gesturestart', 'gesturechange', 'dblclick', 'contextmenu']) {
    document.addEventListener(ev, (e) => e.preventDefault());
  }
  document.addEventListener('touchmove', (e) => e.preventDefault(), { passive: false });

  function storedLocale() {
    if (!mounted) return '';
    try {
      const prefs = JSON.parse(Module.FS.readFile('/userdata/prefs.json', { encoding: 'utf8' }));
      return typeof prefs.locale === 'string' ? prefs.locale : '';
    } catch (e) {
      return '';  // no preferences yet, or unreadable: the program says so itself
    }
  }

  const scripts = {};
  function loadScript(src) {
    if (!scripts[src]) {
      scripts[src] = new Promise((resolve, reject) => {
        const s = document.createElement('script');
        s.src = src;
        s.async = true;
        s.onload = resolve;
        s.onerror = () => reject(new Error(src + ' could not be loaded'));
        document.body.appendChild(s);
      });
    }
    return scripts[src];
  }

  // --- sharing -------------------------------------------------------------------
  // The browser's own share sheet where it takes files; a download of the
  // picture otherwise (or when the sheet refuses, for instance once the tap
  // that asked is too long ago).
  function sharePicture(bytes, name, title, message, objectName) {
    const done = (report) => Module.ccall('kavrin_web_share_done', null, ['string', 'string'], [objectName, report]);
    const blob = new Blob([bytes], { type: 'image/jpeg' });
    let file = null;
    try { file = new File([blob], name, { type: 'image/jpeg' }); } catch (e) { /* no File constructor */ }
    const data = { files: file ? [file] : [] };
    if (title) data.title = title;
    if (message) data.text = message;
    const canShare = file && navigator.share && navigator.canShare && navigator.canShare({ files: [file] });
    if (!canShare) { done(downloadPicture(blob, name)); return; }
    navigator.share(data).then(() => done('shared'), (e) => {
      if (e && e.name === 'AbortError') done('cancelled');
      else done(downloadPicture(blob, name));
    });
  }
  function downloadPicture(blob, name) {
    try {
      const url = URL.createObjectURL(blob);
      const a = document.createElement('a');
      a.href = url;
      a.download = name;
      a.style.display = 'none';
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      return 'downloaded: ' + name;
    } catch (e) {
      return 'not saved: ' + e;
    }
  }

  // --- what comes after the first screen -----------------------------------------
  // The adventures' sounds at once (taps wait for them: the last one is kept
  // and given to the app when they are in), then the rest in the background.
  let ready = false;
  let heldTap = null;
  if (gate) {
    gate.addEventListener('pointerup', (e) => { heldTap = { x: e.clientX, y: e.clientY }; });
  }
  function openGate(why) {
    if (ready) return;
    ready = true;
    if (why) console.warn('kavrin: ' + why);
    if (gate) gate.hidden = true;
    Module.kavrinReady = true;
    if (heldTap) replayTap(heldTap);
    heldTap = null;
    loadScript('fonts.js').catch((e) => console.warn('kavrin: ' + e.message));
    loadScript('speech.js').catch((e) => console.warn('kavrin: ' + e.message));
  }
  function replayTap({ x, y }) {
    const tap = Module.cwrap('kavrin_web_tap', null, ['number', 'number', 'number']);
    tap(x, y, 1);
    // The lift a couple of frames later, as from a finger.
    requestAnimationFrame(() => requestAnimationFrame(() => tap(x, y, 0)));
    Module.kavrinReplayedTap = { x, y };
  }
  function loadLater() {
    const remove = Module.removeRunDependency;
    Module.removeRunDependency = (id) => {
      remove(id);
      if (id === 'datafile_media.data') openGate();
    };
    adventures.expect('media.data');
    adventures.show();
    // A lost connection must not hold the game back: it plays without the
    // sounds once nothing has arrived for a while.
    let stalled = null;
    const watch = () => {
      clearTimeout(stalled);
      stalled = setTimeout(() => openGate('the adventures\' sounds are late: playing without them'), 20000);
    };
    const add = adventures.add;
    adventures.add = (file, n) => { add(file, n); watch(); };
    watch();
    loadPackage('media', adventures).catch((e) => openGate('the adventures\' sounds could not be loaded: ' + e.message));
  }

  // --- the program ---------------------------------------------------------------
  // The program, its code and the menu's files load at once, with one bar;
  // the code is compiled as it arrives.
  starting.expect('kavrin.wasm');
  starting.expect('core.data');
  starting.show();
  // --- adventure packs -----------------------------------------------------------
  // A pack picked with "Add an adventure", or dropped on the page, is copied
  // into the program's files and handed to it; the app checks it and asks.
  function offerPack(file) {
    if (!Module.calledRun) return;
    file.arrayBuffer().then((bytes) => {
      const FS = Module.FS;
      try { FS.mkdir('/tmp/packs'); } catch (e) { /* already there */ }
      const name = String(file.name || 'pack.kavrin').replace(/[^A-Za-z0-9._-]/g, '_');
      const path = '/tmp/packs/' + Date.now() + '-' + name;
      FS.writeFile(path, new Uint8Array(bytes));
      Module.ccall('kavrin_web_open_file', null, ['string'], [path]);
    }, (e) => console.error('kavrin: the file could not be read: ' + e));
  }
  function pickPack() {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = '.kavrin,application/x-kavrin-adventure';
    input.addEventListener('change', () => {
      for (const f of input.files || []) offerPack(f);
    });
    input.click();
  }
  document.addEventListener('dragover', (e) => {
    if (e.dataTransfer && Array.from(e.dataTransfer.types || []).includes('Files')) {
      e.preventDefault();
      e.dataTransfer.dropEffect = 'copy';
    }
  });
  document.addEventListener('drop', (e) => {
    if (!e.dataTransfer || !e.dataTransfer.files || e.dataTransfer.files.length === 0) return;
    e.preventDefault();
    for (const f of e.dataTransfer.files) offerPack(f);
  });

  const wasm = download('kavrin.wasm', starting);
  const core = loadPackage('core', starting);

  window.Module = {
    canvas: canvas,
    preRun: [mountUserData],
    // Once every packed file is in place, before the program starts: what a
    // page embedding the app (or a test standing in for a site built without
    // an adventure) does to the files first.
    onRuntimeInitialized: () => {
      for (const f of window.kavrinBeforeStart || []) f(Module);
    },
    print: (t) => console.log(t),
    // The program marks its warnings and errors; the rest is information.
    printErr: (t) => {
      if (t.startsWith('error: ')) console.error(t);
      else if (t.startsWith('warning: ')) console.warn(t);
      else console.info(t);
    },
    locateFile: (path) => path,
    setStatus: () => {},  // the bar says it
    getPreloadedPackage: (name) => {
      const buf = packages[name];
      delete packages[name];
      return buf || null;
    },
    instantiateWasm: (imports, receive) => {
      // The menu's files must be unpacked before the program starts.
      const compiled = wasm.then((res) => (WebAssembly.instantiateStreaming
        ? WebAssembly.instantiateStreaming(res, imports)
        : res.arrayBuffer().then((b) => WebAssembly.instantiate(b, imports))));
      Promise.all([compiled, core]).then(([r]) => receive(r.instance, r.module),
                                           (e) => failed('the program', e));
      return {};
    },
    kavrinPersist: persist,
    kavrinShare: sharePicture,
    // An exported file (the history of plays): a download the page starts.
    kavrinDownload: (bytes, name, type) => downloadPicture(new Blob([bytes], { type }), name).startsWith('downloaded'),
    kavrinPickPack: pickPack,
    // The states of the page's audio contexts ("running" once sound may play).
    kavrinAudioStates: () => contexts.map((c) => c.state),
    kavrinSuspendAudioForTest: () => Promise.all(contexts.map((c) => c.suspend())),
    // Called by the program after it drew its first frame.
    kavrinFirstFrame: () => {
      status.hidden = true;
      Module.kavrinDrawnAt = performance.now();
      Module.kavrinLoadedBeforeStart = Object.keys(scripts).filter((s) => !['core.js', 'kavrin.js'].includes(s));
      startSensors();
      notePersisted();
      setInterval(watchScreen, 500);
      registerWorker();
      loadLater();
    },
    onAbort: (what) => { status.hidden = false; status.querySelector('.note').textContent = 'The app stopped: ' + what; },
  };
  core.catch((e) => failed('the menu\'s files', e));
  loadScript('kavrin.js').catch((e) => failed('the program', e));
  window.addEventListener('error', (e) => console.error('kavrin: ' + e.message));

  // The offline copy is made once the first screen is up, so that its
  // downloads do not compete with the first start.
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('kavrin: no offline copy: ' + e));
  }
})();
