// End-to-end test of the web build in headless Chromium: the page starts the game, the
// title is the native build's to the pixel (in RGB565), a key starts play, frames advance,
// a shot is heard, x leaves the post and quits, the page says so and plays again.
//
//   node web/e2e.mjs SITE_DIR TITLE_CRC OUT_DIR
//
// TITLE_CRC: the CRC-32 the native runner gives the title screen (--frame-crcs, 2nd line).
import { chromium } from 'playwright-core';
import { spawn } from 'node:child_process';
import { mkdirSync } from 'node:fs';

const [site, titleCrc, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const started = Date.now();
const log = (what) => console.log(`[${((Date.now() - started) / 1000).toFixed(1)} s] ${what}`);
let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// The site over HTTP, as a person would get it.
const server = spawn(process.execPath, [new URL('serve.mjs', import.meta.url).pathname, site, '0'],
  { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve, reject) => {
  server.stdout.on('data', (chunk) => {
    const m = /http:\/\/localhost:\d+\//.exec(String(chunk));
    if (m) resolve(m[0]);
  });
  server.on('exit', () => reject(new Error('the server did not start')));
});

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required'],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 860 } });
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  // Listens to what Web Audio is given: the largest sample of every buffer
  // SDL fills, so the test hears the shot without a sound device.
  await page.addInitScript(() => {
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
  });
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
  const tap = async (key) => {
    await page.keyboard.down(key);
    await page.waitForTimeout(80);
    await page.keyboard.up(key);
  };
  const state = () => page.evaluate(() => ({ ...window.watchpost, heard: window.heard }));

  await page.goto(address);
  check(await page.isVisible('#start'), 'the start overlay is shown');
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

  const quiet = await state();
  await tap('Space');
  const shotHeard = await waitFor('the shot', async () => (await state()).heard.loud > quiet.heard.loud, 5);
  const afterShot = await state();
  check(shotHeard, `the shot is heard (${afterShot.heard.loud - quiet.heard.loud} loud buffers of ` +
    `${afterShot.heard.buffers - quiet.heard.buffers}, peak ${afterShot.heard.peak.toFixed(3)}; ` +
    `${quiet.heard.loud} loud before the shot)`);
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
  const message = ended ? await page.textContent('#ended') : '';
  check(ended && end.exitStatus === 0 && /has ended/.test(message) && await page.isVisible('#again'),
    `x on the verdict quits, and the page says so ("${message.replace(/\s+/g, ' ').trim()}")`);
  await page.screenshot({ path: `${outDir}/ended.png` });

  await page.click('#again');
  const again = await waitFor('the title again', async () => (await screenCrc()) === titleCrc, 60);
  check(again && (await state()).state === 'running', 'play again starts the game afresh, at the title');
  log('done');
} finally {
  await browser.close();
  server.kill();
}
console.log(failures === 0 ? 'web end-to-end test: passed' : `web end-to-end test: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
