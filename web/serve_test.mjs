// The page's server (web/serve.mjs) against malformed requests and a port in use, on a small site of its own.
//   node web/serve_test.mjs   (status 0 when every case holds; run by CTest as web_serve in the host build)
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const serveScript = join(dirname(fileURLToPath(import.meta.url)), 'serve.mjs');
const top = mkdtempSync(join(tmpdir(), 'watchpost-serve-'));
const site = join(top, 'site');
mkdirSync(join(site, 'sub'), { recursive: true });
writeFileSync(join(site, 'index.html'), '<!doctype html><title>the page</title>\n');
writeFileSync(join(site, 'sub', 'index.html'), 'the sub page\n');
// Beside the site, where a climbing path would find it.
writeFileSync(join(top, 'secret.txt'), 'SECRET beside the site\n');

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// Starts the server on `port`; resolves with it and what it printed once it
// serves or ends.
function startServer(port) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [serveScript, site, String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
    const run = { child, out: '', err: '', status: null, port: 0 };
    let settled = false;
    const settle = () => {
      if (!settled) resolve(run);
      settled = true;
    };
    child.stdout.on('data', (chunk) => {
      run.out += chunk;
      const match = /http:\/\/localhost:(\d+)\//.exec(run.out);
      if (match) {
        run.port = Number(match[1]);
        settle();
      }
    });
    child.stderr.on('data', (chunk) => { run.err += chunk; });
    child.on('exit', (status) => {
      run.status = status;
      // Standard error may still be arriving: the pipe closes after the exit.
      child.stderr.on('close', settle);
      if (child.stderr.closed) settle();
    });
  });
}

// The request written byte for byte, as a browser or an attacker would send
// it; resolves with the status and the body.
function rawRequest(port, bytes) {
  return new Promise((resolve) => {
    const socket = connect(port, '127.0.0.1');
    const chunks = [];
    socket.on('connect', () => socket.write(bytes));
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', () => {});
    socket.on('close', () => {
      const text = Buffer.concat(chunks).toString('latin1');
      const status = Number((/^HTTP\/1\.[01] (\d{3})/.exec(text) || [])[1] || 0);
      resolve({ status, text });
    });
  });
}
const get = (port, path, method = 'GET') =>
  rawRequest(port, Buffer.from(`${method} ${path} HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n`, 'latin1'));

const server = await startServer(0);
check(server.port > 0, `the server serves (${server.out.trim() || server.err.trim()})`);
const port = server.port;

const cases = [
  // [what is sent, the statuses that are right]
  ['/%', [400]],
  ['/%zz', [400]],
  ['/%e0%a4%a', [400]],
  ['/%c0%af', [400]], // an overlong encoding of '/': no valid UTF-8
  ['/..%2f..%2fetc/passwd', [400]],
  ['/..%2fsecret.txt', [400]],
  ['/%2e%2e/secret.txt', [400]],
  ['/sub/..%5c..%5csecret.txt', [400]],
  ['/../secret.txt', [400]],
  ['/%00', [400]],
  ['/index.html%00.png', [400]],
  [`/${'a'.repeat(5000)}`, [400]],
  ['http://localhost/index.html', [400]],
  ['/no-such-file', [404]],
  ['/sub', [404]], // a folder without its slash is no file
];
for (const [path, statuses] of cases) {
  const r = await get(port, path);
  check(statuses.includes(r.status) && !r.text.includes('SECRET'),
    `GET ${path.length > 40 ? `${path.slice(0, 20)}... (${path.length} bytes)` : path}: ${r.status}`);
}
for (const method of ['POST', 'DELETE', 'PUT', 'OPTIONS']) {
  const r = await get(port, '/', method);
  check(r.status === 405 && /\r\nallow: GET, HEAD\r\n/i.test(r.text), `${method} /: ${r.status} with Allow`);
}
// What node's own parser refuses: a raw NUL, a space, a header past its limit.
const raw = [
  ['a raw NUL in the path', Buffer.from('GET /a\0b HTTP/1.1\r\nHost: localhost\r\n\r\n', 'latin1')],
  ['a request line that is not HTTP', Buffer.from('HELLO\r\n\r\n', 'latin1')],
  ['a header of 100 kB', Buffer.from(`GET / HTTP/1.1\r\nHost: localhost\r\nX-Big: ${'b'.repeat(100000)}\r\n\r\n`, 'latin1')],
];
for (const [what, bytes] of raw) {
  const r = await rawRequest(port, bytes);
  check(r.status === 400 || r.status === 431 || r.status === 0, `${what}: ${r.status || 'connection closed'}`);
}
// Still serving, and as before.
const page = await get(port, '/');
check(page.status === 200 && page.text.includes('the page'), `/ is still the page after all of them (${page.status})`);
const sub = await get(port, '/sub/');
check(sub.status === 200 && sub.text.includes('the sub page'), `/sub/ is its index.html (${sub.status})`);
const head = await get(port, '/', 'HEAD');
check(head.status === 200 && !head.text.includes('the page'), `HEAD /: ${head.status}, no body`);
check(server.status === null && server.err === '', `the server is still running and said nothing on standard error${server.err ? `: ${server.err}` : ''}`);

// A second server on the same port: one line, a non-zero status, no stack trace.
const second = await startServer(port);
const lines = second.err.split('\n').filter((line) => line !== '');
check(second.status !== null && second.status !== 0, `a second server on port ${port} ends with status ${second.status}`);
check(lines.length === 1 && lines[0].startsWith(`watchpost: port ${port} is in use`), `it says so in one line: ${JSON.stringify(second.err)}`);

server.child.kill();
rmSync(top, { recursive: true, force: true });
console.log(failures === 0 ? 'serve test: every case holds' : `serve test: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
