// The table view's page: joins the game's live feed with the join code,
// counts the countdown by itself between the host's messages (re-synced on
// each one) and shows the last card, a hint the players put on the table,
// time over and the victory. It sends the host nothing but its presence.
'use strict';
(function () {
  // Words for the moments before the host's own have arrived.
  const fallback = {
    tv_title: 'KAVRIN', tv_waiting: 'Waiting for the game to start…', tv_paused: 'Paused', tv_playing: 'Playing',
    tv_reconnecting: 'Reconnecting…', tv_connecting: 'Connecting…', tv_join_title: 'Join the table',
    tv_join_prompt: 'Type the join code shown in the game’s settings, under “Show on another screen”.',
    tv_join_button: 'Join', tv_wrong_code: 'That code is not the one shown in the game.',
    tv_slow_down: 'Too many wrong codes. Wait a moment, then try again.', tv_full: 'The table already has all the screens it can take.',
    tv_time_over: 'Time is up!', tv_victory: 'Victory!', tv_take: 'Take', tv_discard: 'Discard',
    tv_hidden: 'The countdown is hidden', tv_stopped: 'The game stopped showing the table. Waiting for it…',
    tv_playing_time: 'Playing time: {0}', tv_game_over: 'The game is over', tv_overtime: 'Overtime',
  };
  let texts = Object.assign({}, fallback);
  const $ = (id) => document.getElementById(id);
  const T = (k) => texts[k] || fallback[k] || '';

  let code = '';
  let ws = null;
  let state = null;
  let connected = false;
  let stopped = false;
  let retries = 0;
  let retryTimer = 0;
  let renderTimer = 0;
  let watchdog = 0;
  let lastMessage = 0;
  const samples = []; // host clock minus page clock, per message: the largest is the least delayed

  const pageNow = () => performance.now() / 1000;
  function hostNow() {
    if (!samples.length) return null;
    let off = -Infinity;
    for (const s of samples) off = Math.max(off, s.off);
    return pageNow() + off;
  }
  function sample(now) {
    const p = pageNow();
    samples.push({ off: now - p, at: p });
    // A minute of samples: enough to skip a late message, short enough to
    // follow two clocks that run at slightly different speeds.
    while (samples.length > 1 && samples[0].at < p - 60) samples.shift();
    lastMessage = p;
  }

  // Seconds left now (below zero in overtime), or null without a countdown.
  function remaining() {
    const c = state && state.clock;
    if (!c) return null;
    if (!c.running) return c.remaining;
    const h = hostNow();
    if (h === null) return c.remaining;
    return c.remaining - c.rate * (h - c.at);
  }
  function timeText(t) {
    const s = Math.trunc(Math.abs(t));
    const m = Math.trunc(s / 60);
    const r = s % 60;
    return (m < 10 ? '0' : '') + m + ':' + (r < 10 ? '0' : '') + r;
  }
  function format(text, arg) { return text.split('{0}').join(arg); }

  function chips(el, label, list) {
    el.hidden = !list || !list.length;
    if (el.hidden) return;
    el.querySelector('.label').textContent = label;
    const box = el.querySelector('.chips');
    box.textContent = '';
    for (const c of list) {
      const s = document.createElement('span');
      s.className = 'chip';
      s.textContent = c;
      box.appendChild(s);
    }
  }

  function render() {
    clearTimeout(renderTimer);
    document.documentElement.lang = texts.lang || 'en';
    const app = $('app');
    const g = state && state.game;
    const c = state && state.clock;
    $('title').textContent = (g && g.title) || T('tv_title');
    document.title = (g && g.title) ? g.title + ' · KAVRIN' : 'KAVRIN';

    const pill = $('state');
    pill.className = 'pill';
    if (!connected) {
      pill.textContent = T('tv_reconnecting');
    } else if (!g) {
      pill.textContent = T('tv_waiting');
    } else if (state.victory) {
      pill.textContent = T('tv_game_over');
    } else if (c && c.running) {
      pill.textContent = T('tv_playing');
      pill.classList.add('playing');
    } else {
      pill.textContent = T('tv_paused');
      pill.classList.add('paused');
    }

    const clock = $('clock');
    const t = remaining();
    clock.className = '';
    // Without the host, the count goes on as a best guess, dimmed.
    if (!connected && c) clock.classList.add('stale');
    let note = '';
    if (!g || t === null) {
      $('time').textContent = '--:--';
      note = connected ? T('tv_waiting') : '';
    } else if (c.hidden) {
      clock.classList.add('hidden');
      $('time').textContent = T('tv_hidden');
    } else {
      $('time').textContent = timeText(t);
      const h = hostNow();
      // A clock without a time limit counts the time used: never short, never over.
      if ((!c.countsUp && t < 360) || (h !== null && h < c.alertUntil)) clock.classList.add('alert');
      if (!c.running) clock.classList.add('paused');
      if (t <= 0 && !c.countsUp) note = T('tv_overtime');
      else if (!c.running && !state.victory) note = T('tv_paused');
    }
    $('clockNote').textContent = note;

    const card = state && state.card;
    $('card').hidden = !card;
    if (card) {
      $('card').classList.toggle('wrong', !!card.wrong);
      $('cardNumber').textContent = card.number || '';
      $('cardNumber').hidden = !card.number;
      $('cardText').textContent = card.text || '';
      chips($('cardTake'), T('tv_take'), card.take);
      chips($('cardDiscard'), T('tv_discard'), card.discard);
    }
    const hint = state && state.hint;
    $('hint').hidden = !hint;
    if (hint) {
      $('hintTitle').textContent = hint.title || '';
      $('hintText').textContent = hint.text || '';
      $('hintCode').textContent = hint.code || '';
      chips($('hintTake'), T('tv_take'), hint.take);
    }
    document.querySelector('main').classList.toggle('solo', !card && !hint);

    const banner = $('banner');
    const v = state && state.victory;
    banner.hidden = !(v || (state && state.timeOver && g));
    banner.className = '';
    if (v) {
      $('bannerTitle').textContent = T('tv_victory');
      const stars = $('stars');
      stars.textContent = '';
      for (let i = 0; i < 5; i++) {
        const s = document.createElement('span');
        s.textContent = '★';
        if (i >= v.stars) s.className = 'off';
        stars.appendChild(s);
      }
      $('bannerNote').textContent = format(T('tv_playing_time'), v.time || '');
    } else if (!banner.hidden) {
      banner.className = 'timeover';
      $('bannerTitle').textContent = T('tv_time_over');
      $('stars').textContent = '';
      $('bannerNote').textContent = '';
      // Time over sits above the countdown, not over it: play goes on.
      $('clock').prepend(banner);
    }

    const status = $('status');
    status.hidden = connected || !code;
    status.textContent = stopped ? T('tv_stopped') : T(retries ? 'tv_reconnecting' : 'tv_connecting');
    app.className = connected ? 'live' : 'waiting';

    // The next change of the shown second, a little after it.
    if (t !== null && c && c.running && !c.hidden) {
      const a = Math.abs(t);
      const part = a - Math.floor(a);
      const next = (t > 0 ? part : 1 - part) / c.rate;
      renderTimer = setTimeout(render, Math.max(20, next * 1000 + 15));
    } else if (c && c.running) {
      renderTimer = setTimeout(render, 1000);
    }
  }

  function showJoin(problem) {
    $('join').hidden = false;
    $('joinTitle').textContent = T('tv_join_title');
    $('joinPrompt').textContent = T('tv_join_prompt');
    $('joinButton').textContent = T('tv_join_button');
    $('joinProblem').textContent = problem || '';
    $('joinCode').value = code;
    $('joinCode').focus();
    render();
  }

  function later(seconds) {
    clearTimeout(retryTimer);
    retryTimer = setTimeout(join, seconds * 1000);
  }

  // Asks whether the code opens the table (a refused WebSocket says
  // nothing about why), then opens the feed.
  async function join() {
    clearTimeout(retryTimer);
    if (!code) return showJoin('');
    let res;
    try {
      res = await fetch('/live?code=' + encodeURIComponent(code), { cache: 'no-store' });
    } catch (e) {
      retries++;
      render();
      return later(Math.min(5, 0.5 * 2 ** Math.min(retries, 4)));
    }
    if (res.status === 403 || res.status === 401) {
      sessionStorage.removeItem('kavrin-table-code');
      return showJoin(code ? T('tv_wrong_code') : '');
    }
    if (res.status === 429) {
      const wait = parseInt(res.headers.get('Retry-After') || '5', 10);
      showJoin(T('tv_slow_down'));
      $('joinButton').disabled = true;
      setTimeout(() => { $('joinButton').disabled = false; }, wait * 1000);
      return;
    }
    if (res.status === 503) {
      showJoin(T('tv_full'));
      return later(30);
    }
    if (!res.ok) {
      retries++;
      render();
      return later(5);
    }
    loadTexts();
    open();
  }

  function open() {
    if (ws) ws.close();
    const socket = new WebSocket('ws://' + location.host + '/live?code=' + encodeURIComponent(code));
    ws = socket;
    socket.onopen = () => {
      if (ws !== socket) return;
      connected = true;
      stopped = false;
      retries = 0;
      samples.length = 0;
      lastMessage = pageNow();
      $('join').hidden = true;
      sessionStorage.setItem('kavrin-table-code', code);
      clearInterval(watchdog);
      // No word from the host for three heartbeats: the link is gone even
      // if nobody said so (a Wi-Fi that dropped).
      watchdog = setInterval(() => {
        if (pageNow() - lastMessage > 15 && ws === socket) socket.close();
      }, 1000);
      render();
    };
    socket.onmessage = (e) => {
      if (ws !== socket) return;
      let m;
      try { m = JSON.parse(e.data); } catch (err) { return; }
      if (typeof m.now === 'number') sample(m.now);
      if (m.t === 'state' && m.state && typeof m.state === 'object') {
        state = m.state;
        if (state.texts) texts = Object.assign({}, fallback, state.texts);
        render();
      } else if (m.t === 'bye') {
        stopped = m.reason === 'stopped';
        if (m.reason === 'code') {
          code = '';
          sessionStorage.removeItem('kavrin-table-code');
        }
      }
    };
    socket.onclose = () => {
      if (ws !== socket) return;
      ws = null;
      connected = false;
      clearInterval(watchdog);
      retries++;
      render();
      if (!code) return showJoin('');
      later(stopped ? 5 : Math.min(5, 0.25 * 2 ** Math.min(retries, 5)));
    };
  }

  async function loadTexts() {
    try {
      const r = await fetch('/texts.json', { cache: 'no-store' });
      if (r.ok) texts = Object.assign({}, fallback, await r.json());
    } catch (e) { /* the built-in words stay */ }
    render();
  }

  $('join').addEventListener('submit', (e) => {
    e.preventDefault();
    code = $('joinCode').value.replace(/[\s-]/g, '').toUpperCase();
    $('joinProblem').textContent = '';
    join();
  });

  // What a test or a curious user can ask the page.
  window.tableView = {
    remaining,
    shown: () => $('time').textContent,
    connected: () => connected,
    state: () => state,
    status: () => ($('status').hidden ? '' : $('status').textContent),
    joinShown: () => !$('join').hidden,
    joinProblem: () => $('joinProblem').textContent,
  };

  code = (location.hash || '').replace(/^#/, '').replace(/[\s-]/g, '').toUpperCase() ||
         sessionStorage.getItem('kavrin-table-code') || '';
  // The code leaves the address bar: someone reading over a shoulder, or a
  // photo of the TV, does not carry it away.
  if (location.hash) history.replaceState(null, '', location.pathname);
  loadTexts().then(join);
})();
