// Runs the game on the page: the start overlay that unlocks sound, the screen scaled by
// whole factors, and the end message with "play again" once the game has left.
'use strict';

const screenBox = document.getElementById('screen');
const stage = document.getElementById('stage');
const startPanel = document.getElementById('start');
const endedPanel = document.getElementById('ended');

// What the page shows, for people and for the end-to-end test (web/e2e.mjs).
window.watchpost = { state: 'start', framesShown: 0, exitStatus: null, runs: 0 };

let canvas = null;
let scale = 1;

// The largest whole factor at which the 320x240 screen fits the space left.
function fit() {
  const top = screenBox.getBoundingClientRect().top + window.scrollY;
  const width = stage.clientWidth;
  const height = window.innerHeight - top - 12;
  scale = Math.max(1, Math.floor(Math.min(width / 320, height / 240)));
  screenBox.style.width = 320 * scale + 'px';
  screenBox.style.height = 240 * scale + 'px';
  if (canvas && canvas.classList.contains('shown')) {
    canvas.style.width = 320 * scale + 'px';
    canvas.style.height = 240 * scale + 'px';
  }
}

function showEnded(status, detail) {
  window.watchpost.state = 'ended';
  window.watchpost.exitStatus = status;
  document.getElementById('ended-message').textContent =
    status === 0 ? 'You have left Watchpost.' : 'Watchpost has stopped.';
  document.getElementById('ended-detail').textContent =
    status === 0 ? 'The game has ended.' : detail || 'It ended with status ' + status + '.';
  endedPanel.hidden = false;
  document.getElementById('again').focus();
}

function start() {
  startPanel.hidden = true;
  endedPanel.hidden = true;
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
    onExit: (status) => showEnded(status, lastError),
    onAbort: (what) => showEnded(-1, lastError || String(what)),
  }).then((game) => game.callMain([]));
}

// The first click or key release (a user gesture) starts the game, so the
// browser lets it play sound; a press would reach the title screen as a release.
function startOnce(event) {
  if (window.watchpost.state !== 'start') return;
  event.preventDefault();
  start();
}
startPanel.addEventListener('click', startOnce);
window.addEventListener('keyup', startOnce);
document.getElementById('again').addEventListener('click', (event) => {
  event.stopPropagation();
  start();
});
window.addEventListener('resize', fit);
fit();
