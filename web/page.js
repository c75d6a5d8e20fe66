// Runs the game on the page: the start overlay that unlocks sound, the screen scaled to fit,
// the touch controls, full screen (the button, and the game's own F11 and Alt+Enter), the
// game's downloads (F12's screenshot), the pause when the page is hidden, the offline copy
// and its updates, and the end message with "play again" once the game has left.
'use strict';

const screenBox = document.getElementById('screen');
const stage = document.getElementById('stage');
const startPanel = document.getElementById('start');
const endedPanel = document.getElementById('ended');
const pad = document.getElementById('pad');
const buttons = document.getElementById('buttons');

// What the page shows, for people and for the end-to-end test (web/e2e.mjs).
window.watchpost = {
  state: 'start', framesShown: 0, exitStatus: null, runs: 0, touch: false, scale: 1,
  update: 'none', journal: null, lines: null, downloads: 0,
};

// ?record: the game writes its journal (and a line a game second), to be
// saved once it ends and replayed by the desktop build. ?no-focus-pause: the
// game plays on when the page is hidden or loses the focus.
const asked = new URLSearchParams(location.search);
const recording = asked.has('record');
const focusPause = !asked.has('no-focus-pause');

let canvas = null;
let game = null; // the running game's module, null when none runs
let scale = 1;

// The space the picture may take: the stage, less the touch controls beside
// it (landscape) or below it (portrait), less what lies above it; the whole
// screen when the game area alone is full screen.
function space() {
  if (document.fullscreenElement === stage) return { width: stage.clientWidth, height: stage.clientHeight };
  const full = document.fullscreenElement != null;
  const top = full ? screenBox.getBoundingClientRect().top : screenBox.getBoundingClientRect().top + window.scrollY;
  let width = stage.clientWidth;
  let height = window.innerHeight - top - (full ? 0 : 12);
  if (window.watchpost.touch) {
    const gap = 12;
    if (stage.classList.contains('beside')) {
      width -= pad.offsetWidth + buttons.offsetWidth + 2 * gap;
    } else {
      height -= Math.max(pad.offsetHeight, buttons.offsetHeight) + gap;
    }
  }
  return { width, height };
}

// Whole factors of the device's pixels when the 320x240 screen fits at
// least once, so every pixel of the game is the same size; otherwise as
// large as it fits, still with sharp pixels. A phone held upright is the
// exception: there a whole factor is one CSS pixel a game pixel at best (a
// third of the width lost), so the picture takes the whole width instead;
// at a phone's density the uneven pixels cannot be told apart.
function fit() {
  const landscape = window.innerWidth > window.innerHeight;
  const upright = window.watchpost.touch && !landscape && document.fullscreenElement !== stage;
  stage.classList.toggle('beside', window.watchpost.touch && landscape);
  document.body.classList.toggle('upright', upright);
  const { width, height } = space();
  const ratio = window.devicePixelRatio || 1;
  const most = Math.min(width / 320, height / 240);
  const whole = Math.floor(most * ratio);
  scale = whole >= 1 ? whole / ratio : Math.max(most, 0.25);
  if (upright && whole / ratio < 2) scale = Math.max(most, 0.25);
  window.watchpost.scale = scale;
  screenBox.style.width = 320 * scale + 'px';
  screenBox.style.height = 240 * scale + 'px';
  if (canvas && canvas.classList.contains('shown')) {
    canvas.style.width = 320 * scale + 'px';
    canvas.style.height = 240 * scale + 'px';
  }
}

// A touch device: coarse pointing, or the first touch on the page.
function becomeTouch() {
  if (window.watchpost.touch) return;
  window.watchpost.touch = true;
  document.body.classList.add('touch');
  fit();
}
if (window.matchMedia('(pointer: coarse)').matches) becomeTouch();
window.addEventListener('pointerdown', (event) => { if (event.pointerType === 'touch') becomeTouch(); },
  { capture: true });

// The handheld's buttons held by touches: several touches may hold the same
// button (two fingers on the pad), which the game sees as one press.
const holders = new Map();
function hold(code) {
  if (!game) return; // no game to tell (yet): its release will not reach one either
  const n = holders.get(code) || 0;
  holders.set(code, n + 1);
  if (n === 0) game._watchpost_touch(code, 1);
}
function letGo(code) {
  const n = holders.get(code) || 0;
  if (n === 0) return;
  holders.set(code, n - 1);
  if (n === 1 && game) game._watchpost_touch(code, 0);
}

// One touch's control for as long as it lasts: it keeps the element it
// began on even when it slides off (pointer capture). codeAt gives the
// button held (-1 none), or null for a touch the element leaves alone.
function track(element, codeAt) {
  const held = new Map(); // pointer id -> code it holds, -1 for none
  const update = (event) => {
    const code = codeAt(event);
    const was = held.get(event.pointerId);
    if (code === was) return;
    if (was >= 0) letGo(was);
    if (code >= 0) hold(code);
    held.set(event.pointerId, code);
    element.classList.toggle('held', [...held.values()].some((c) => c >= 0));
    element.dataset.direction = code;
  };
  const end = (event) => {
    const was = held.get(event.pointerId);
    if (was === undefined) return;
    held.delete(event.pointerId);
    if (was >= 0) letGo(was);
    element.classList.toggle('held', [...held.values()].some((c) => c >= 0));
  };
  element.addEventListener('pointerdown', (event) => {
    if (codeAt(event) === null) return;
    event.preventDefault();
    element.setPointerCapture(event.pointerId);
    update(event);
  });
  element.addEventListener('pointermove', (event) => { if (held.has(event.pointerId)) update(event); });
  element.addEventListener('pointerup', end);
  element.addEventListener('pointercancel', end);
  element.addEventListener('lostpointercapture', end);
  element.addEventListener('contextmenu', (event) => event.preventDefault());
}

// The pad: eight directions by the touch's angle from its centre, as the
// handheld's stick gives them (up 0, then counter-clockwise to up-right 7);
// its middle is rest.
const directionCodes = [6, 7, 0, 1, 2, 3, 4, 5]; // right, up-right, up, ... down-right
track(pad, (event) => {
  const box = pad.getBoundingClientRect();
  const dx = event.clientX - (box.left + box.width / 2);
  const dy = event.clientY - (box.top + box.height / 2);
  if (Math.hypot(dx, dy) < box.width * 0.12) return -1;
  const sector = Math.round(Math.atan2(-dy, dx) / (Math.PI / 4));
  return directionCodes[(sector + 8) % 8];
});
for (const button of document.querySelectorAll('#buttons button, #leave')) {
  track(button, () => Number(button.dataset.code));
}
// A tap on the picture: a button no control answers, which starts a game on
// the title and game-over screens (where a released key would).
track(screenBox, (event) => (event.target === screenBox || event.target === canvas ? 18 : null));

function readOut(module, path) {
  try {
    return module.FS.readFile(path);
  } catch {
    return null;
  }
}

function showEnded(status, detail) {
  window.watchpost.state = 'ended';
  window.watchpost.exitStatus = status;
  const ended = game;
  game = null;
  holders.clear();
  document.getElementById('ended-message').textContent =
    status === 0 ? 'You have left Watchpost.' : 'Watchpost has stopped.';
  document.getElementById('ended-detail').textContent =
    status === 0 ? 'The game has ended.' : detail || 'It ended with status ' + status + '.';
  if (recording && ended) {
    const journal = readOut(ended, '/session.wpj');
    const lines = readOut(ended, '/session.lines');
    window.watchpost.journal = journal;
    window.watchpost.lines = lines ? new TextDecoder().decode(lines) : null;
    if (journal) {
      const link = document.getElementById('journal-link');
      link.href = URL.createObjectURL(new Blob([journal], { type: 'application/octet-stream' }));
      document.getElementById('journal').hidden = false;
    }
  }
  endedPanel.hidden = false;
  document.getElementById('again').focus();
}

function start() {
  startPanel.hidden = true;
  endedPanel.hidden = true;
  document.getElementById('journal').hidden = true;
  window.watchpost.state = 'running';
  window.watchpost.runs++;
  // A fresh canvas for every run: the last one carries the size it was shown at.
  if (canvas) canvas.remove();
  canvas = document.createElement('canvas');
  canvas.id = 'canvas';
  canvas.tabIndex = -1;
  screenBox.appendChild(canvas);
  let lastError = '';
  createWatchpost({
    canvas: canvas,
    print: (line) => console.log(line),
    printErr: (line) => { console.warn(line); lastError = line; },
    onScreenReady: () => { canvas.classList.add('shown'); fit(); },
    onFrameShown: () => { window.watchpost.framesShown++; },
    toggleFullscreen: toggleGameFullscreen,
    isFullscreen: () => document.fullscreenElement != null,
    offerDownload,
    onExit: (status) => showEnded(status, lastError),
    onAbort: (what) => showEnded(-1, lastError || String(what)),
  }).then((module) => {
    game = module;
    // The page pauses when it is hidden or loses the focus, as the desktop
    // launchers do: a tab switched away from costs no VIP.
    const options = [focusPause ? '--focus-pause' : '--no-focus-pause'];
    if (recording) options.push('--record', '/session.wpj', '--lines', '/session.lines');
    module.callMain(options);
  });
}

// A file the game made (F12's screenshot) as a download.
function offerDownload(bytes, name) {
  const type = name.endsWith('.png') ? 'image/png' : 'application/octet-stream';
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type }));
  link.download = name;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
  window.watchpost.downloads++;
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// The kept settings' full screen, asked for with the click or key that
// starts the game: the browser grants full screen only to a player's
// gesture, which the game's own start-up, moments later, no longer is.
function keptFullscreen() {
  try {
    return /^\s*fullscreen\s*=\s*yes\s*$/m.test(localStorage.getItem('watchpost-settings') || '');
  } catch {
    return false;
  }
}

// The first click, tap or key release (a user gesture) starts the game, so
// the browser lets it play sound; a press would reach the title screen as a release.
function startOnce(event) {
  if (window.watchpost.state !== 'start') return;
  event.preventDefault();
  startKept();
}
// A game started by a player's gesture, in the full screen the settings keep.
function startKept() {
  if (keptFullscreen() && !document.fullscreenElement) enterFullscreen(gameArea());
  start();
}
startPanel.addEventListener('click', startOnce);
window.addEventListener('keyup', startOnce);
document.getElementById('again').addEventListener('click', (event) => {
  event.stopPropagation();
  startKept();
});

// Full screen: on a touch device the whole page, its controls too, turned to
// landscape where the browser allows it; with a keyboard the game area alone,
// the picture by whole factors centred on black, as on a desktop.
const fullButton = document.getElementById('fullscreen');
if (!document.fullscreenEnabled) fullButton.hidden = true;
const gameArea = () => (window.watchpost.touch ? document.documentElement : stage);
async function enterFullscreen(element) {
  try {
    await element.requestFullscreen({ navigationUI: 'hide' });
    if (window.watchpost.touch && screen.orientation && screen.orientation.lock) {
      await screen.orientation.lock('landscape').catch(() => {});
    }
  } catch {
    // Refused (an embedding frame, a browser without it): the page plays as it is.
  }
}
function leaveFullscreen() {
  return document.exitFullscreen().catch(() => {});
}
fullButton.addEventListener('click', () => {
  if (document.fullscreenElement) leaveFullscreen();
  else enterFullscreen(gameArea());
});
// The game's F11 and Alt+Enter (its host keys): true when the page asked
// the browser, which says yes or no later (fullscreenchange).
function toggleGameFullscreen() {
  if (!document.fullscreenEnabled) return false;
  if (document.fullscreenElement) leaveFullscreen();
  else enterFullscreen(gameArea());
  return true;
}
// The browser's own full screen on those keys would fight the game's, and
// its developer tools would cover the page on F12, the game's screenshot:
// kept from it where it lets the page (the keys still reach the game).
window.addEventListener('keydown', (event) => {
  if (event.key === 'F11' || event.key === 'F12' || (event.key === 'Enter' && event.altKey)) event.preventDefault();
}, true);
document.addEventListener('fullscreenchange', () => {
  const full = document.fullscreenElement != null;
  document.body.classList.toggle('full', full);
  fullButton.textContent = full ? 'Leave full screen' : 'Full screen';
  fit();
});

// The offline copy: a service worker keeps every file of one build. A newer
// build waits until the player takes it, then every page of the game reloads
// at once, so none runs old files with new ones.
if ('serviceWorker' in navigator && window.isSecureContext) {
  const banner = document.getElementById('update');
  let waiting = null;
  const offer = (worker) => {
    if (!navigator.serviceWorker.controller) return; // the first copy: nothing to replace
    waiting = worker;
    window.watchpost.update = 'ready';
    banner.hidden = false;
  };
  navigator.serviceWorker.register('sw.js').then((registration) => {
    if (registration.waiting) offer(registration.waiting);
    registration.addEventListener('updatefound', () => {
      const worker = registration.installing;
      worker.addEventListener('statechange', () => {
        if (worker.state === 'installed') offer(worker);
      });
    });
  }).catch((error) => console.warn(`no offline copy: ${error}`));
  // The new build took over because a player asked for it, here or in
  // another page of the game: every page reloads onto it.
  let reloading = false;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (reloading || window.watchpost.update === 'none') return;
    reloading = true;
    location.reload();
  });
  document.getElementById('update-now').addEventListener('click', () => {
    if (!waiting) return;
    window.watchpost.update = 'taken';
    waiting.postMessage('take-over');
  });
}

window.addEventListener('resize', fit);
fit();
