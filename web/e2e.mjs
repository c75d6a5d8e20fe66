// End-to-end test of the web build in headless Chromium. On the desktop page: the title is
// the native build's to the pixel (in RGB565), a key starts play, frames advance, a shot is
// heard, x leaves the post and quits, the page says so and plays again. On a phone (portrait,
// landscape) and a tablet, touched: the touch controls show beside or below the picture, a
// tap starts the game, the pad pans as the arrow keys do, zoom and shoot are heard, two
// fingers pan and shoot at once, "Leave post" ends the game, and the touch game's journal
// and lines are kept for a native replay. Then the site as an app: its manifest and icons,
// a reload offline that still plays, and a rebuilt site that replaces the offline copy whole.
//
//   node web/e2e.mjs SITE_DIR FRAME_CRCS OUT_DIR      (CTest's web.page runs it)
//
// FRAME_CRCS: the native runner's frame CRCs of a committed journal (--frame-crcs); its second
// line is the title screen's CRC-32. OUT_DIR gets the screenshots, and touch.wpj and touch.lines:
// the page's journal of the touch game and its lines, which the native runner must replay to the
// same lines (CTest's web.touch_native). playwright-core is found by node's module search, which
// NODE_PATH extends (the test points it at the copy in the per-machine cache); Chromium is
// WATCHPOST_CHROMIUM, else /usr/bin/chromium.
import { spawn, execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync, appendFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { createRequire } from 'node:module';

const { chromium } = createRequire(import.meta.url)('playwright-core');

const [builtSite, frameCrcs, outDir] = process.argv.slice(2);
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

// Listens to what Web Audio is given: the largest sample of every buffer
// SDL fills, so the test hears the shot without a sound device.
function listen() {
  window.heard = { buffers: 0, loud: 0, peak: 0 };
  const accessor = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    Object.defineProperty(node, 'onaudioprocess', {
      configurable: true,
      get() { return accessor.get.call(node); },
      set(handler) {
        accessor.set.call(node, (event) => {
          handler(event);
          let peak = 0;
          for (let c = 0; c < event.outputBuffer.numberOfChannels; c++) {
            for (const v of event.outputBuffer.getChannelData(c)) peak = Math.max(peak, Math.abs(v));
          }
          window.heard.buffers++;
          if (peak > 0.001) window.heard.loud++;
          window.heard.peak = Math.max(window.heard.peak, peak);
        });
      },
    });
    return node;
  };
}

// What a test needs of one page: its screen, its state, waiting, hearing.
async function opened(context) {
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.addInitScript(listen);
  // The canvas in RGB565 (the browser's conversion to RGBA may be a step off
  // in the low bits) and its CRC-32 the way the game's runner takes it.
  const screenCrc = () => page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    if (!canvas || canvas.width !== 320 || canvas.height !== 240) return null;
    const rgba = canvas.getContext('2d').getImageData(0, 0, 320, 240).data;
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
  });
  const waitFor = async (what, test, seconds) => {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      if (await test()) return true;
      await page.waitForTimeout(50);
    }
    console.log(`  (waited ${seconds} s for ${what})`);
    return false;
  };
  const state = () => page.evaluate(() => ({ ...window.watchpost, journal: null, heard: window.heard }));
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
  return { page, screenCrc, waitFor, state, shift, quiet, heardSince };
}

// Moves of the whole picture are told by their signs alone: the direction.
const sign = (v) => (v > 0 ? 1 : v < 0 ? -1 : 0);
const direction = (s) => `(${sign(s.x)}, ${sign(s.y)})`;
let arrowShift = null; // how the picture moves while the right arrow key is held

// The desktop page, with a keyboard and a mouse.
async function desktop() {
  const context = await browser.newContext({ viewport: { width: 1280, height: 860 } });
  const { page, screenCrc, waitFor, state, shift } = await opened(context);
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
  await page.waitForTimeout(700); // the title ignores releases in its first half second

  const before = await state();
  await tap('Enter');
  const playing = await waitFor('frames of play', async () => (await state()).framesShown > before.framesShown + 60, 30);
  const playCrc = await screenCrc();
  await page.waitForTimeout(500);
  check(playing && (await screenCrc()) !== playCrc, 'a key starts the game and its frames advance');
  log('playing');

  // The reference for the touch pad: the picture while an arrow is held.
  await page.keyboard.down('ArrowRight');
  await page.waitForTimeout(300);
  arrowShift = await shift();
  await page.keyboard.up('ArrowRight');
  check(arrowShift.x !== 0, `a held right arrow moves the picture ${direction(arrowShift)}`);
  await page.waitForTimeout(400);

  const quietState = await state();
  await tap('Space');
  const shotHeard = await waitFor('the shot', async () => (await state()).heard.loud > quietState.heard.loud, 5);
  const afterShot = await state();
  check(shotHeard, `the shot is heard (${afterShot.heard.loud - quietState.heard.loud} loud buffers of ` +
    `${afterShot.heard.buffers - quietState.heard.buffers}, peak ${afterShot.heard.peak.toFixed(3)}; ` +
    `${quietState.heard.loud} loud before the shot)`);
  await page.waitForTimeout(1500);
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
