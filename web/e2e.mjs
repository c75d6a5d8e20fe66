// End-to-end test of the web build in headless Chromium. On the desktop page: the title is
// the native build's to the pixel (in RGB565), F12 downloads it as a 320x240 PNG of the same
// CRC, the page hidden shows the pause sign over it and a key takes it away, a key starts
// play, frames advance, a shot is heard through the AudioWorklet (no ScriptProcessorNode)
// as the shot clip's own values at the game's volume, the page hidden or losing the focus
// stops the frames and the sound until a key, x leaves the post and quits, the page says so
// and plays again. F11 and Alt+Enter at 1920x1080 and 1366x768: the game area full screen,
// the picture by the largest whole factor centred on black, every game pixel a k x k block;
// kept in local storage, so a reload starts full screen. On a phone (portrait, landscape) and
// a tablet, touched: the touch controls show beside or below the picture (upright, the
// picture the whole width), a tap starts the game, the pad pans as the arrow keys do, zoom
// and shoot are heard, two fingers pan and shoot at once, "Leave post" ends the game, and
// the touch game's journal and lines are kept for a native replay. Then the site as an app:
// its manifest and icons, a reload offline that still plays, and a rebuilt site that
// replaces the offline copy whole.
//
//   node web/e2e.mjs SITE_DIR FRAME_CRCS OUT_DIR SHOT_CLIP     (CTest's web.page runs it)
//
// FRAME_CRCS: the native runner's frame CRCs of a committed journal (--frame-crcs); its second
// line is the title screen's CRC-32. SHOT_CLIP: the data's twang.wav, the values the shot must
// be heard as. OUT_DIR gets the screenshots, and touch.wpj and touch.lines:
// the page's journal of the touch game and its lines, which the native runner must replay to the
// same lines (CTest's web.touch_native). playwright-core is found by node's module search, which
// NODE_PATH extends (the test points it at the copy in the per-machine cache); Chromium is
// WATCHPOST_CHROMIUM, else /usr/bin/chromium.
import { spawn, execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync, appendFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { createRequire } from 'node:module';
import { inflateSync } from 'node:zlib';

const { chromium } = createRequire(import.meta.url)('playwright-core');

const [builtSite, frameCrcs, outDir, shotClip] = process.argv.slice(2);
// The title after the logo alone: the native run's second frame.
const titleCrc = readFileSync(frameCrcs, 'utf8').split('\n')[1].trim();
mkdirSync(outDir, { recursive: true });
const started = Date.now();
const log = (what) => console.log(`[${((Date.now() - started) / 1000).toFixed(1)} s] ${what}`);
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// A copy of the site, so the test can rebuild it under a running server.
const site = `${outDir}/site`;
rmSync(site, { recursive: true, force: true });
cpSync(builtSite, site, { recursive: true });
const build = /const BUILD = "([^"]+)"/.exec(readFileSync(`${site}/sw.js`, 'utf8'))[1];
const version = build.slice(0, build.lastIndexOf('-'));

// The site over HTTP, as a person would get it, on one port for the whole
// test: the offline copy belongs to its address.
const port = await new Promise((resolve) => {
  const probe = createServer().listen(0, '127.0.0.1', () => {
    const { port: free } = probe.address();
    probe.close(() => resolve(free));
  });
});
const address = `http://localhost:${port}/`;
let server = null;
async function serve() {
  server = spawn(process.execPath, [new URL('serve.mjs', import.meta.url).pathname, site, String(port)],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => { if (/http:\/\/localhost:\d+\//.test(String(chunk))) resolve(); });
    server.on('exit', () => reject(new Error('the server did not start')));
  });
}
function stopServing() {
  server.removeAllListeners('exit');
  server.kill();
  server = null;
}
await serve();

const browser = await chromium.launch({
  executablePath: process.env.WATCHPOST_CHROMIUM || '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required'],
});

// Listens to what the page's AudioWorklet is given: the largest value of
// every chunk of the game's sound posted to it, so the test hears the shot
// without a sound device; with heard.kept an array, the chunks themselves.
// A ScriptProcessorNode made (SDL2's own audio) is counted, as a fault.
function listen() {
  window.heard = { buffers: 0, loud: 0, peak: 0, worklets: 0, scriptProcessors: 0, kept: null };
  for (const Context of [window.BaseAudioContext, window.AudioContext, window.webkitAudioContext]) {
    if (!Context || !Context.prototype.createScriptProcessor) continue;
    const create = Context.prototype.createScriptProcessor;
    Context.prototype.createScriptProcessor = function (...args) {
      window.heard.scriptProcessors++;
      return create.apply(this, args);
    };
  }
  const Worklet = window.AudioWorkletNode;
  window.AudioWorkletNode = class extends Worklet {
    constructor(...args) {
      super(...args);
      window.heard.worklets++;
      const post = this.port.postMessage.bind(this.port);
      this.port.postMessage = (message, transfer) => {
        if (message && message.samples) {
          let peak = 0;
          for (const v of message.samples) peak = Math.max(peak, Math.abs(v));
          peak /= 32768;
          window.heard.buffers++;
          if (peak > 0.001) window.heard.loud++;
          window.heard.peak = Math.max(window.heard.peak, peak);
          if (window.heard.kept) window.heard.kept.push(message.samples.slice());
        }
        return post(message, transfer);
      };
    }
  };
}

// A PNG's pixels as RGBA (8-bit RGB or RGBA, not interlaced): enough for the
// browser's screenshots and the game's own.
function decodePng(bytes) {
  let at = 8;
  let width = 0, height = 0, type = 0;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const kind = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) throw new Error('an unread kind of PNG');
      type = body[9];
    }
    if (kind === 'IDAT') data.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const channels = type === 6 ? 4 : 3;
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? rows[y * stride + i - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + i] : 0;
      const corner = y > 0 && i >= channels ? rows[(y - 1) * stride + i - channels] : 0;
      let value = line[i];
      if (filter === 1) value += left;
      if (filter === 2) value += up;
      if (filter === 3) value += (left + up) >> 1;
      if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        value += pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      rows[y * stride + i] = value & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4);
  for (let i = 0; i < width * height; i++) {
    rgba[4 * i] = rows[channels * i];
    rgba[4 * i + 1] = rows[channels * i + 1];
    rgba[4 * i + 2] = rows[channels * i + 2];
    rgba[4 * i + 3] = channels === 4 ? rows[channels * i + 3] : 255;
  }
  return { width, height, rgba };
}

// The CRC-32 of 320x240 RGBA pixels narrowed to the game's RGB565, as the
// game's runner takes a frame's (the page computes the same in the browser).
function rgb565Crc(rgba) {
  const table = new Int32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c;
  }
  let crc = -1;
  const add = (byte) => { crc = table[(crc ^ byte) & 0xff] ^ (crc >>> 8); };
  for (let i = 0; i < rgba.length; i += 4) {
    const v = ((rgba[i] >> 3) << 11) | ((rgba[i + 1] >> 2) << 5) | (rgba[i + 2] >> 3);
    add(v & 0xff);
    add(v >> 8);
  }
  return ((crc ^ -1) >>> 0).toString(16).padStart(8, '0');
}

// The page hidden (a tab switched away from) or shown again. Headless Chromium
// keeps every page visible, so the test does what a browser does to a hidden
// tab: the document says it is hidden, with the browser's own kind of event,
// heard by SDL and the page alike, and no display frame comes
// (requestAnimationFrame's callbacks are held until the page is shown). Gives
// where the canvas changed in the moment the page was hidden, the game having
// run as far as it could then: the box of the pixels that differ in RGB565.
const setHidden = async (page, hidden) => {
  const seen = await page.evaluate((now) => {
    const canvas = document.getElementById('canvas');
    const pixels = () => Array.from(canvas.getContext('2d').getImageData(0, 0, 320, 240).data);
    const before = canvas ? pixels() : null;
    if (now && !window.heldFrames) {
      window.heldFrames = [];
      window.shownFrames = window.requestAnimationFrame;
      window.requestAnimationFrame = (callback) => window.heldFrames.push(callback);
    }
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (now ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => now });
    document.dispatchEvent(new Event('visibilitychange', { bubbles: true }));
    const after = before ? pixels() : null;
    if (!now && window.heldFrames) {
      const held = window.heldFrames;
      window.heldFrames = null;
      window.requestAnimationFrame = window.shownFrames;
      for (const callback of held) window.requestAnimationFrame(callback);
    }
    return before ? { before, after } : null;
  }, hidden);
  return seen ? difference(seen.before, seen.after) : { count: 0, left: 320, top: 240, right: -1, bottom: -1 };
};
// The sign's place: something in the middle of the screen, and not all of it.
const inMiddle = (box) => box.count > 0 && Math.abs(box.left + box.right - 319) <= 2 &&
  Math.abs(box.top + box.bottom - 239) <= 2 && box.right - box.left < 200 && box.bottom - box.top < 100;
// The page losing the focus (the player clicked another window) or getting it back.
const setBlurred = (page, blurred) => page.evaluate((now) => {
  window.dispatchEvent(new FocusEvent(now ? 'blur' : 'focus'));
}, blurred);

// What a test needs of one page: its screen, its state, waiting, hearing.
async function opened(context) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.addInitScript(listen);
  // The canvas in RGB565 (the browser's conversion to RGBA may be a step off
  // in the low bits) and its CRC-32 the way the game's runner takes it.
  // The same function as the node side's, its source handed to the page.
  const screenCrc = () => page.evaluate(`(() => {
    const canvas = document.getElementById('canvas');
    if (!canvas || canvas.width !== 320 || canvas.height !== 240) return null;
    return (${rgb565Crc})(canvas.getContext('2d').getImageData(0, 0, 320, 240).data);
  })()`);
  const waitFor = async (what, test, seconds) => {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      if (await test()) return true;
      await page.waitForTimeout(50);
    }
    console.log(`  (waited ${seconds} s for ${what})`);
    return false;
  };
  const state = () => page.evaluate(() => ({ ...window.watchpost, journal: null, heard: { ...window.heard, kept: null } }));
  const canvasRgba = () => page.evaluate(() =>
    Array.from(document.getElementById('canvas').getContext('2d').getImageData(0, 0, 320, 240).data));
  // Which way the picture moved while a control is held: the shift of the
  // city between two frames shown one after the other that matches best (its
  // middle, clear of the HUD), as screen pixels; x > 0 is to the right.
  const shift = () => page.evaluate(async () => {
    const nextFrame = async () => {
      const shown = window.watchpost.framesShown;
      while (window.watchpost.framesShown === shown) await new Promise((resolve) => requestAnimationFrame(resolve));
    };
    const grab = () => {
      const rgba = document.getElementById('canvas').getContext('2d').getImageData(0, 0, 320, 240).data;
      const grey = new Float32Array(320 * 240);
      for (let i = 0; i < grey.length; i++) grey[i] = rgba[4 * i] * 0.3 + rgba[4 * i + 1] * 0.6 + rgba[4 * i + 2] * 0.1;
      return grey;
    };
    await nextFrame();
    const a = grab();
    await nextFrame();
    const b = grab();
    let best = { x: 0, y: 0, cost: Infinity };
    for (let y = -24; y <= 24; y++) {
      for (let x = -24; x <= 24; x++) {
        let cost = 0;
        for (let row = 64; row < 176; row += 3) {
          for (let col = 64; col < 256; col += 3) cost += Math.abs(b[(row + y) * 320 + col + x] - a[row * 320 + col]);
        }
        if (cost < best.cost) best = { x, y, cost };
      }
    }
    return { x: best.x, y: best.y };
  });
  // Waits until no sound has played for a moment, then gives the count.
  const quiet = async () => {
    let last = (await state()).heard.loud;
    await waitFor('quiet', async () => {
      await page.waitForTimeout(250);
      const now = (await state()).heard.loud;
      const still = now === last;
      last = now;
      return still;
    }, 5);
    return last;
  };
  const heardSince = (before, what) =>
    waitFor(what, async () => (await state()).heard.loud > before, 5);
  return { page, screenCrc, waitFor, state, shift, quiet, heardSince, canvasRgba };
}

// Where two 320x240 RGBA pictures differ in the game's RGB565: how many
// pixels, and the box around them.
function difference(a, b) {
  const box = { count: 0, left: 320, top: 240, right: -1, bottom: -1 };
  for (let i = 0; i < 320 * 240; i++) {
    const p = 4 * i;
    if ((a[p] >> 3) === (b[p] >> 3) && (a[p + 1] >> 2) === (b[p + 1] >> 2) && (a[p + 2] >> 3) === (b[p + 2] >> 3)) continue;
    const x = i % 320, y = Math.floor(i / 320);
    box.count++;
    box.left = Math.min(box.left, x);
    box.right = Math.max(box.right, x);
    box.top = Math.min(box.top, y);
    box.bottom = Math.max(box.bottom, y);
  }
  return box;
}

// The 16-bit values of a WAV file's data chunk.
function wavValues(bytes) {
  let at = 12;
  while (at + 8 <= bytes.length) {
    const size = bytes.readUInt32LE(at + 4);
    if (bytes.toString('latin1', at, at + 4) === 'data') {
      const values = [];
      for (let i = 0; i + 1 < size; i += 2) values.push(bytes.readInt16LE(at + 8 + i));
      return values;
    }
    at += 8 + size + (size & 1);
  }
  return [];
}

// Moves of the whole picture are told by their signs alone: the direction.
const sign = (v) => (v > 0 ? 1 : v < 0 ? -1 : 0);
const direction = (s) => `(${sign(s.x)}, ${sign(s.y)})`;
let arrowShift = null; // how the picture moves while the right arrow key is held

// The desktop page, with a keyboard and a mouse.
async function desktop() {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  const { page, screenCrc, waitFor, state, shift, canvasRgba } = await opened(context);
  const tap = async (key) => {
    await page.keyboard.down(key);
    await page.waitForTimeout(80);
    await page.keyboard.up(key);
  };

  await page.goto(address);
  check(await page.isVisible('#start'), 'the start overlay is shown');
  check(!(await page.isVisible('#pad')) && !(await page.isVisible('#shoot')) && !(await page.isVisible('#leave')) &&
    !(await page.isVisible('#touch-controls')), 'the desktop page shows no touch controls');
  await page.click('#start');
  log('started');

  let crc = null;
  const titled = await waitFor('the title', async () => (crc = await screenCrc()) === titleCrc, 60);
  check(titled, `the title screen is the native build's pixel for pixel (CRC ${crc}, native ${titleCrc})`);
  log('title');
  await page.screenshot({ path: `${outDir}/title.png` });

  // F12: the title as a download, the game's 320x240 frame pixel for pixel.
  const [download] = await Promise.all([
    page.waitForEvent('download', { timeout: 10000 }).catch(() => null),
    tap('F12'),
  ]);
  const shot = download ? decodePng(readFileSync(await download.path())) : null;
  const shotCrc = shot && shot.width === 320 && shot.height === 240 ? rgb565Crc(shot.rgba) : null;
  const shotName = download ? download.suggestedFilename() : 'none';
  check(/^watchpost-\d{8}-\d{6}(-\d+)?\.png$/.test(shotName) && shotCrc === titleCrc,
    `F12 offers the screen as a download (${shotName}): a ${shot ? `${shot.width}x${shot.height}` : 'no'} PNG ` +
    `whose pixels give the title's CRC (${shotCrc}, the title ${titleCrc})`);

  // The page hidden at the title: the sign over the title in the canvas, in
  // the middle and nowhere else, until a key; the key reaches no game.
  const titleFrames = (await state()).framesShown;
  await setHidden(page, true);
  let pausedCrc = null;
  const signed = await waitFor('the pause sign', async () => (pausedCrc = await screenCrc()) !== titleCrc, 10);
  const sign = shot ? difference(await canvasRgba(), shot.rgba) : null;
  const middle = sign && inMiddle(sign);
  await page.waitForTimeout(1000);
  await setHidden(page, false);
  await page.waitForTimeout(300);
  const stillPaused = (await screenCrc()) === pausedCrc;
  await tap('a');
  const unsigned = await waitFor('the sign gone', async () => (await screenCrc()) === titleCrc, 10);
  await page.waitForTimeout(300);
  check(signed && middle && stillPaused && unsigned && (await screenCrc()) === titleCrc,
    `the page hidden pauses: the sign over the title (${sign ? `${sign.count} pixels in ` +
    `${sign.left}..${sign.right} x ${sign.top}..${sign.bottom}` : 'no download to compare'}), there still once ` +
    `the page is shown again, gone on a key, which leaves the title as it was (${titleFrames} frames before)`);
  await page.waitForTimeout(700); // the title ignores releases in its first half second

  const before = await state();
  await tap('Enter');
  const playing = await waitFor('frames of play', async () => (await state()).framesShown > before.framesShown + 60, 30);
  const playCrc = await screenCrc();
  await page.waitForTimeout(500);
  check(playing && (await screenCrc()) !== playCrc, 'a key starts the game and its frames advance');
  log('playing');

  // In play, the page hidden or without the focus: the game stands still,
  // no frame shown and no sound made, until a key (shift: no control). Hidden,
  // with no display frames to come, the game pauses at once: the sign is
  // over the last frame the moment the page is hidden, not when it is back
  // with the time away owed to the game.
  const away = [
    ['hidden', () => setHidden(page, true), () => setHidden(page, false), true],
    ['losing the focus', () => setBlurred(page, true), () => setBlurred(page, false), false],
  ];
  for (const [how, leave, comeBack, atOnce] of away) {
    const changed = await leave();
    if (atOnce) {
      check(inMiddle(changed), `the page hidden in play: at once the sign over the last frame ` +
        `(${changed.count} pixels in ${changed.left}..${changed.right} x ${changed.top}..${changed.bottom})`);
    }
    await page.waitForTimeout(300);
    const still = await state();
    await page.waitForTimeout(1000);
    const later = await state();
    await comeBack();
    await page.waitForTimeout(300);
    const back = await state();
    await tap('Shift');
    const resumed = await waitFor('frames again', async () => (await state()).framesShown > back.framesShown + 10, 10);
    // Back from hidden, the one frame held meanwhile comes: the sign's own.
    const held = atOnce ? 1 : 0;
    check(later.framesShown === still.framesShown && back.framesShown === still.framesShown + held &&
      later.heard.buffers === still.heard.buffers && resumed,
    `the page ${how}: no frame shown (${still.framesShown}, ${later.framesShown} a second later, ${back.framesShown} ` +
    `once back, ${held} held) and no sound made (${later.heard.buffers - still.heard.buffers} chunks) until a key ` +
    `resumes the game`);
    await page.waitForTimeout(300);
  }

  // The reference for the touch pad: the picture while an arrow is held.
  await page.keyboard.down('ArrowRight');
  await page.waitForTimeout(300);
  arrowShift = await shift();
  await page.keyboard.up('ArrowRight');
  check(arrowShift.x !== 0, `a held right arrow moves the picture ${direction(arrowShift)}`);
  await page.waitForTimeout(400);

  const quietState = await state();
  await page.evaluate(() => { window.heard.kept = []; });
  await tap('Space');
  const shotHeard = await waitFor('the shot', async () => (await state()).heard.loud > quietState.heard.loud, 5);
  const afterShot = await state();
  check(shotHeard, `the shot is heard (${afterShot.heard.loud - quietState.heard.loud} loud buffers of ` +
    `${afterShot.heard.buffers - quietState.heard.buffers}, peak ${afterShot.heard.peak.toFixed(3)}; ` +
    `${quietState.heard.loud} loud before the shot)`);
  await page.waitForTimeout(1500);
  // What the worklet was given from the shot on is the clip's own values at
  // the game's volume (each divided by 8, toward zero), nothing lost or added.
  const given = await page.evaluate(() => {
    const all = [];
    for (const chunk of window.heard.kept) for (const v of chunk) all.push(v);
    window.heard.kept = null;
    return all;
  });
  const clip = wavValues(readFileSync(shotClip));
  const first = given.findIndex((v) => v !== 0);
  let differs = first < 0 || given.length - first < clip.length || clip.length === 0 ? 0 : -1;
  for (let k = 0; differs < 0 && k < clip.length; k++) if (given[first + k] !== Math.trunc(clip[k] / 8)) differs = k;
  check(differs < 0 && given.slice(first + clip.length).every((v) => v === 0),
    `the shot's sound is the clip's ${clip.length} values at the game's volume, as the worklet was given them ` +
    `(${given.length} values kept${differs >= 0 ? `; they part at value ${differs}` : ''})`);
  const sound = await state();
  check(sound.heard.worklets === 1 && sound.heard.scriptProcessors === 0,
    `the sound plays through ${sound.heard.worklets} AudioWorkletNode and ${sound.heard.scriptProcessors} ScriptProcessorNode`);
  await page.screenshot({ path: `${outDir}/play.png` });

  await tap('x');
  const verdict = await waitFor('the verdict', async () => {
    const s = await state();
    await page.waitForTimeout(300);
    return (await state()).framesShown === s.framesShown && s.state === 'running';
  }, 10);
  check(verdict, 'x leaves the post: the verdict screen waits');
  await page.screenshot({ path: `${outDir}/game-over.png` });
  await tap('x');
  const ended = await waitFor('the end', async () => (await state()).state === 'ended', 10);
  const end = await state();
  const message = ended ? await page.innerText('#ended') : '';
  check(ended && end.exitStatus === 0 && /has ended/.test(message) && await page.isVisible('#again'),
    `x on the verdict quits, and the page says so ("${message.replace(/\s+/g, ' ').trim()}")`);
  await page.screenshot({ path: `${outDir}/ended.png` });

  await page.click('#again');
  const again = await waitFor('the title again', async () => (await screenCrc()) === titleCrc, 60);
  check(again && (await state()).state === 'running', 'play again starts the game afresh, at the title');
  log('desktop done');
  await context.close();
}

// F11 and Alt+Enter on a desktop's screen: the game area full screen, the
// picture the largest whole factor k of the screen, centred on black, each of
// its pixels a k x k block of one colour in a screenshot of the page (the
// title's pixels); kept in local storage, so a reload starts full screen; the
// key again leaves it, and that is kept too.
async function fullScreens() {
  const cases = [
    { viewport: { width: 1920, height: 1080 }, key: 'F11', k: 4 },
    { viewport: { width: 1366, height: 768 }, key: 'Alt+Enter', k: 3 },
  ];
  for (const { viewport, key, k } of cases) {
    const context = await browser.newContext({ viewport });
    const { page, screenCrc, waitFor } = await opened(context);
    const isFull = () => page.evaluate(() => document.fullscreenElement === document.getElementById('stage'));
    const kept = () => page.evaluate(() => localStorage.getItem('watchpost-settings') || '');
    const titled = async () => {
      await page.click('#start');
      return waitFor('the title', async () => (await screenCrc()) === titleCrc, 60);
    };
    await page.goto(address);
    const atTitle = await titled();
    await page.keyboard.press(key);
    const full = await waitFor('full screen', isFull, 5);
    await page.waitForTimeout(300);
    const box = await page.locator('#canvas').boundingBox();
    const picture = decodePng(await page.screenshot());
    const left = (viewport.width - 320 * k) / 2, top = (viewport.height - 240 * k) / 2;
    let blocks = picture.width === viewport.width && picture.height === viewport.height;
    const title = Buffer.alloc(320 * 240 * 4);
    for (let y = 0; blocks && y < 240; y++) {
      for (let x = 0; blocks && x < 320; x++) {
        const at = (py, px) => picture.rgba.readUInt32BE(4 * ((top + py) * picture.width + left + px));
        const colour = at(y * k, x * k);
        for (let dy = 0; blocks && dy < k; dy++) for (let dx = 0; dx < k; dx++) if (at(y * k + dy, x * k + dx) !== colour) blocks = false;
        title.writeUInt32BE(colour, 4 * (y * 320 + x));
      }
    }
    const black = blocks && [[0, 0], [left - 1, top + 10], [left + 320 * k, top + 10], [viewport.width - 1, viewport.height - 1]]
      .every(([x, y]) => (picture.rgba.readUInt32BE(4 * (y * picture.width + x)) >>> 8) === 0);
    const placed = box && box.width === 320 * k && box.height === 240 * k && box.x === left && box.y === top;
    check(atTitle && full && placed && blocks && black && rgb565Crc(title) === titleCrc,
      `${key} at ${viewport.width}x${viewport.height}: the game area full screen, the picture ` +
      `${box ? `${box.width}x${box.height} at ${box.x},${box.y}` : 'missing'} (${k}x, centred on black), ` +
      `every game pixel a ${k}x${k} block of one colour${blocks ? ', together the title' : ''}`);
    const keptOn = await kept();
    await page.reload();
    const again = await titled();
    const startedFull = await waitFor('full screen at the start', isFull, 5);
    await page.keyboard.press(key);
    const left2 = await waitFor('the window again', async () => !(await isFull()), 5);
    await page.waitForTimeout(300);
    const keptOff = await kept();
    check(/^fullscreen = yes$/m.test(keptOn) && again && startedFull && left2 && /^fullscreen = no$/m.test(keptOff),
      `${key}: full screen is kept in local storage ("${keptOn.trim().replace(/\n/g, '; ')}"), a reload starts full ` +
      `screen, and ${key} again leaves it and keeps that ("${keptOff.trim().replace(/\n/g, '; ')}")`);
    await context.close();
  }
  log('full screens done');
}

// ?no-focus-pause: the player's choice to play on; the page losing the focus
// or hidden pauses nothing.
async function playsOn() {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  const { page, screenCrc, waitFor, state } = await opened(context);
  await page.goto(`${address}?no-focus-pause`);
  await page.click('#start');
  const titled = await waitFor('the title', async () => (await screenCrc()) === titleCrc, 60);
  await page.waitForTimeout(700);
  await page.keyboard.press('Enter');
  const before = await state();
  const playing = await waitFor('frames of play', async () => (await state()).framesShown > before.framesShown + 30, 30);
  await setBlurred(page, true);
  await page.waitForTimeout(300);
  const blurred = await state();
  const onBlurred = await waitFor('frames without the focus', async () => (await state()).framesShown > blurred.framesShown + 30, 10);
  check(titled && playing && onBlurred, '?no-focus-pause: the page losing the focus pauses nothing, the frames go on');
  await context.close();
}

// Fingers on the touch screen, by id; Chromium turns them into touch and
// pointer events as a phone's screen would.
function fingers(cdp) {
  const down = new Map();
  const send = (type) => cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: type === 'touchEnd' ? [] : [...down.values()] });
  return {
    async press(id, x, y) { down.set(id, { x, y, id }); await send('touchStart'); },
    async move(id, x, y) { down.set(id, { x, y, id }); await send('touchMove'); },
    // The protocol lifts all fingers at once: the others touch again at once.
    async lift(id) {
      down.delete(id);
      await send('touchEnd');
      if (down.size) await send('touchStart');
    },
  };
}

const centre = (box, dx = 0, dy = 0) => ({ x: box.x + box.width * (0.5 + dx), y: box.y + box.height * (0.5 + dy) });
const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

// One touch device: its controls, a touched start; the whole game on `full`.
async function touchDevice(name, viewport, full) {
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  const { page, screenCrc, waitFor, state, shift, quiet, heardSince } = await opened(context);
  const cdp = await context.newCDPSession(page);
  const finger = fingers(cdp);
  const tapAt = async (point) => {
    await finger.press(9, point.x, point.y);
    await page.waitForTimeout(60);
    await finger.lift(9);
  };
  await page.goto(full ? `${address}?record` : address);

  const boxes = {};
  for (const part of ['#screen', '#pad', '#buttons', '#shoot', '#leave']) boxes[part] = await page.locator(part).boundingBox();
  const shown = boxes['#pad'] && boxes['#shoot'] && boxes['#leave'] && await page.isVisible('#touch-controls');
  const clear = shown && ['#pad', '#buttons', '#leave'].every((part) => !overlap(boxes['#screen'], boxes[part]));
  const inView = shown && Object.values(boxes).every((b) => b.x >= 0 && b.x + b.width <= viewport.width &&
    b.y >= 0 && b.y + b.height <= viewport.height);
  check(shown && clear && inView, `${name} (${viewport.width}x${viewport.height}): the touch controls show, ` +
    `all in view and none over the ${boxes['#screen'].width}x${boxes['#screen'].height} picture`);

  await tapAt(centre(boxes['#screen']));
  const titled = await waitFor('the title', async () => (await screenCrc()) === titleCrc, 60);
  check(titled, `${name}: a tap starts the program, at the title`);
  // Upright, a phone's picture takes the whole width; a tablet's stays by whole factors.
  if (viewport.height > viewport.width) {
    const picture = await page.locator('#canvas').boundingBox();
    const phone = viewport.width < 600;
    check(phone ? Math.abs(picture.width - viewport.width) < 0.5 && Math.abs(picture.x) < 0.5
      : picture.width % 320 === 0 && picture.width >= 640,
    `${name}: held upright, the picture is ${picture.width.toFixed(1)}x${picture.height.toFixed(1)} at ` +
      `${picture.x.toFixed(1)} (${phone ? 'the whole width' : 'a whole factor'} of ${viewport.width})`);
  }
  await page.waitForTimeout(700);
  const before = await state();
  await tapAt(centre(boxes['#screen']));
  const playing = await waitFor('frames of play', async () => (await state()).framesShown > before.framesShown + 60, 30);
  const playCrc = await screenCrc();
  await page.waitForTimeout(300);
  check(playing && (await screenCrc()) !== playCrc, `${name}: a tap on the picture starts the game`);

  // The pad held right moves the picture as the right arrow does.
  const pad = boxes['#pad'];
  await finger.press(1, centre(pad, 0.35, 0).x, centre(pad).y);
  await page.waitForTimeout(300);
  const right = await shift();
  await finger.lift(1);
  check(arrowShift && sign(right.x) === sign(arrowShift.x) && right.y === 0,
    `${name}: the pad held right moves the picture ${direction(right)}, as the right arrow does ${direction(arrowShift)}`);
  await page.waitForTimeout(400);
  await page.screenshot({ path: `${outDir}/touch-${name}.png` });

  if (full) {
    // A diagonal: the finger slides from the left to the lower right (away
    // from the city's edges: the camera stops at them).
    await finger.press(1, centre(pad, -0.35, 0).x, centre(pad).y);
    await page.waitForTimeout(100);
    await finger.move(1, centre(pad, 0.3, 0.3).x, centre(pad, 0.3, 0.3).y);
    await page.waitForTimeout(300);
    const downRight = await shift();
    await finger.lift(1);
    check(sign(downRight.x) === sign(arrowShift.x) && sign(downRight.y) === sign(arrowShift.x),
      `${name}: the finger slid to the pad's lower right moves the picture ${direction(downRight)}, diagonally`);
    await page.waitForTimeout(400);

    for (const [label, code] of [['Zoom in', 12], ['Zoom out', 14]]) {
      const silent = await quiet();
      const frame = await screenCrc();
      await tapAt(centre(await page.locator(`#buttons [data-code="${code}"]`).boundingBox()));
      const heard = await heardSince(silent, label);
      check(heard && (await screenCrc()) !== frame, `${name}: ${label} is heard and changes the picture`);
    }

    // Two fingers: the left thumb pans while the right one shoots.
    const silent = await quiet();
    await finger.press(1, centre(pad, -0.35, 0).x, centre(pad).y);
    await page.waitForTimeout(250);
    const shoot = centre(boxes['#shoot']);
    await finger.press(2, shoot.x, shoot.y);
    const shot = await heardSince(silent, 'the shot');
    const left = await shift();
    await finger.lift(2);
    await finger.lift(1);
    check(shot && sign(left.x) === -sign(arrowShift.x),
      `${name}: two fingers at once: the shot is heard while the pad pans ${direction(left)}`);
    await page.waitForTimeout(1500);
    await page.screenshot({ path: `${outDir}/touch-${name}-play.png` });

    // Hidden (a call comes), back, then a touch on Shoot: it resumes the game,
    // and that touch is the pause's, not a shot (the rifle has cooled down
    // from the last one first: 3 s of game time).
    await page.waitForTimeout(2000);
    await setHidden(page, true);
    await page.waitForTimeout(500);
    await setHidden(page, false);
    await page.waitForTimeout(300);
    const paused = await state();
    const pausedQuiet = await quiet();
    await tapAt(centre(boxes['#shoot']));
    const resumed = await waitFor('frames again', async () => (await state()).framesShown > paused.framesShown + 20, 10);
    await page.waitForTimeout(700);
    const after = await state();
    check(resumed && after.heard.loud === pausedQuiet,
      `${name}: hidden, the game pauses; a touch on Shoot resumes it (frames ${paused.framesShown} then ` +
      `${after.framesShown}) and shoots nothing (${after.heard.loud - pausedQuiet} loud chunks)`);

    // Full screen, landscape: the controls still clear of the picture.
    await tapAt(centre(await page.locator('#fullscreen').boundingBox()));
    const full = await waitFor('full screen', () => page.evaluate(() => document.fullscreenElement != null), 5);
    const inFull = {};
    for (const part of ['#screen', '#pad', '#buttons', '#leave']) inFull[part] = await page.locator(part).boundingBox();
    const orientation = await page.evaluate(() => screen.orientation.type);
    check(full && /landscape/.test(orientation) && ['#pad', '#buttons', '#leave'].every((p) => !overlap(inFull['#screen'], inFull[p])),
      `${name}: full screen (${orientation}), the picture ${inFull['#screen'].width}x${inFull['#screen'].height} clear of the controls`);

    const leave = centre(inFull['#leave']);
    await tapAt(leave);
    const verdict = await waitFor('the verdict', async () => {
      const s = await state();
      await page.waitForTimeout(300);
      return (await state()).framesShown === s.framesShown && s.state === 'running';
    }, 10);
    check(verdict, `${name}: "Leave post" ends the game: the verdict screen waits`);
    await tapAt(leave);
    const ended = await waitFor('the end', async () => (await state()).state === 'ended', 10);
    const kept = await page.evaluate(() => ({
      journal: window.watchpost.journal ? Array.from(window.watchpost.journal) : null,
      lines: window.watchpost.lines,
    }));
    check(ended && kept.journal && kept.lines && await page.isVisible('#journal-link'),
      `${name}: "Leave post" again quits; the touch game's journal (${kept.journal ? kept.journal.length : 0} bytes) ` +
      `and lines (${kept.lines ? kept.lines.split('\n').length - 1 : 0}) are kept, with a link to save the journal`);
    if (kept.journal) writeFileSync(`${outDir}/touch.wpj`, Buffer.from(kept.journal));
    if (kept.lines) writeFileSync(`${outDir}/touch.lines`, kept.lines);
  }
  log(`${name} done`);
  await context.close();
}

// The site as an app: its manifest, and the offline copy.
async function installed() {
  const manifest = JSON.parse(readFileSync(`${site}/manifest.webmanifest`, 'utf8'));
  const html = readFileSync(`${site}/index.html`, 'utf8');
  const sizes = manifest.icons.map((icon) => {
    const png = readFileSync(`${site}/${icon.src}`);
    return `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}` === icon.sizes ? icon.sizes : `${icon.src} is not ${icon.sizes}`;
  });
  check(/rel="manifest" href="manifest.webmanifest"/.test(html) && manifest.name && manifest.short_name &&
    manifest.orientation === 'landscape' && manifest.background_color === '#101410' &&
    sizes.every((s) => /^\d+x\d+$/.test(s)) && manifest.icons.some((icon) => parseInt(icon.sizes, 10) >= 144),
  `the manifest parses, and its icons are PNGs of their sizes (${sizes.join(', ')})`);

  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  const { page, screenCrc, waitFor, state } = await opened(context);
  const caches = () => page.evaluate(async () => {
    const names = await caches.keys();
    const files = await Promise.all(names.map(async (n) => (await (await caches.open(n)).keys()).length));
    return names.map((n, i) => `${n} (${files[i]} files)`);
  });
  await page.goto(address);
  const kept = await waitFor('the offline copy', async () => {
    const names = await caches();
    return names.length === 1 && names[0].startsWith(`watchpost-${build} `) &&
      await page.evaluate(async () => (await navigator.serviceWorker.ready).active.state === 'activated');
  }, 30);
  check(kept, `the first visit keeps the site offline: ${(await caches()).join(', ')}`);

  // Offline: no server, no network.
  stopServing();
  await context.setOffline(true);
  await page.reload();
  await page.click('#start');
  const titled = await waitFor('the title', async () => (await screenCrc()) === titleCrc, 60);
  await page.waitForTimeout(700);
  const before = await state();
  await page.keyboard.press('Enter');
  const playing = await waitFor('frames of play', async () => (await state()).framesShown > before.framesShown + 60, 30);
  check(titled && playing, 'offline, with no server, a reload starts the game and plays it');
  await page.screenshot({ path: `${outDir}/offline.png` });

  // A rebuild: one file changes, the build gets a new name.
  appendFileSync(`${site}/page.css`, '/* rebuilt */\n');
  const rebuilt = execFileSync(process.execPath, [new URL('stamp-site.mjs', import.meta.url).pathname, site, version],
    { encoding: 'utf8' }).trim();
  await serve();
  await context.setOffline(false);
  await page.reload();
  const offered = await waitFor('the new version', async () => (await state()).update === 'ready' &&
    await page.isVisible('#update'), 30);
  const oldCss = await page.evaluate(async () => (await (await fetch('page.css')).text()).includes('rebuilt'));
  check(offered && !oldCss, 'a rebuilt site: the page says a new version is ready, and the old one keeps playing meanwhile');
  await page.screenshot({ path: `${outDir}/update.png` });
  await Promise.all([page.waitForEvent('load'), page.click('#update-now')]);
  const replaced = await waitFor('the new copy', async () => {
    const names = await caches();
    return names.length === 1 && names[0].startsWith(`watchpost-${rebuilt} `);
  }, 30);
  const newCss = await page.evaluate(async () => (await (await fetch('page.css')).text()).includes('rebuilt'));
  check(replaced && newCss, `taking it replaces the offline copy whole: ${(await caches()).join(', ')} (was ${build})`);
  log('offline done');
  await context.close();
}

try {
  await desktop();
  await fullScreens();
  await playsOn();
  await touchDevice('phone-landscape', { width: 844, height: 390 }, true);
  await touchDevice('phone-portrait', { width: 390, height: 844 }, false);
  await touchDevice('tablet', { width: 820, height: 1180 }, false);
  await installed();
} finally {
  await browser.close();
  if (server) server.kill();
}
console.log(failures === 0 ? 'web end-to-end test: passed' : `web end-to-end test: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
