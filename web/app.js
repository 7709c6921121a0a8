// The page around the program: storage, sound after the first tap, the screen
// kept awake, motion sensors, the offline cache and the parts loaded later.
'use strict';

(function () {
  const status = document.getElementById('status');
  const canvas = document.getElementById('canvas');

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
      if (err) console.warn('kavrin: saving to the browser storage failed: ' + err);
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
        loadScript('fonts.js', () => Module.removeRunDependency('userdata'));
      } else {
        Module.removeRunDependency('userdata');
      }
    });
  }

  // The screen stays on during a game where the browser offers a wake lock;
  // the lock is dropped when the page is hidden, so it is asked for again.
  let wakeLock = null;
  async function keepAwake() {
    if (!('wakeLock' in navigator) || wakeLock || document.visibilityState !== 'visible') return;
    try {
      wakeLock = await navigator.wakeLock.request('screen');
      wakeLock.addEventListener('release', () => { wakeLock = null; });
    } catch (e) { /* refused (battery saver): the game goes on */ }
  }

  // Motion sensors feed the engine's acceleration and attitude where granted.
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
    keepAwake();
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
    try {
      const prefs = JSON.parse(Module.FS.readFile('/userdata/prefs.json', { encoding: 'utf8' }));
      return typeof prefs.locale === 'string' ? prefs.locale : '';
    } catch (e) {
      return '';  // no preferences yet, or unreadable: the program says so itself
    }
  }

  const loaded = new Set();
  function loadScript(src, done) {
    if (loaded.has(src)) { if (done) done(); return; }
    loaded.add(src);
    const s = document.createElement('script');
    s.src = src;
    s.async = true;
    if (done) { s.onload = done; s.onerror = done; }
    document.body.appendChild(s);
  }

  // What the menu does not need comes after the first frame, in the background.
  function loadLater() {
    for (const src of ['fonts.js', 'speech.js']) loadScript(src);
  }

  window.Module = {
    canvas: canvas,
    preRun: [mountUserData],
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    locateFile: (path) => path,
    setStatus: (t) => { if (status && t) status.textContent = t; },
    kavrinPersist: persist,
    // The states of the page's audio contexts ("running" once sound may play).
    kavrinAudioStates: () => contexts.map((c) => c.state),
    kavrinSuspendAudioForTest: () => Promise.all(contexts.map((c) => c.suspend())),
    // Called by the program after it drew its first frame.
    kavrinFirstFrame: () => {
      if (status) status.style.display = 'none';
      Module.kavrinDrawnAt = performance.now();
      Module.kavrinLoadedBeforeStart = [...loaded];
      startSensors();
      registerWorker();
      setTimeout(loadLater, 500);
    },
    onAbort: (what) => { if (status) { status.style.display = ''; status.textContent = 'The app stopped: ' + what; } },
  };
  window.addEventListener('error', (e) => console.warn('kavrin: ' + e.message));

  // The offline copy is made once the first screen is up, so that its
  // downloads do not compete with the first start.
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('kavrin: no offline copy: ' + e));
  }
})();
