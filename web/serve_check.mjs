// Checks the documented way to serve the site: the page and the game's WebAssembly answer with their
// types, paths that climb out of the site are refused, and malformed ones are answered 400 without ending it.
//   node web/serve_check.mjs PORT              a server already running on PORT
//   node web/serve_check.mjs -- COMMAND...     starts COMMAND (CTest's web.serve: the build's serve
//                                              target) with WATCHPOST_WEB_PORT=0, reads the port from
//                                              the line it prints, checks, then ends what it started
import { request } from 'node:http';
import { spawn } from 'node:child_process';

let port = Number(process.argv[2]);
let server = null;
if (process.argv[2] === '--') {
  // Its own process group, so the end reaches the server below the build tool too.
  server = spawn(process.argv[3], process.argv.slice(4), {
    env: { ...process.env, WATCHPOST_WEB_PORT: '0' }, stdio: ['ignore', 'pipe', 'inherit'], detached: true,
  });
  // Whatever ends this check (a request that fails included) ends the server too.
  process.on('exit', () => { try { process.kill(-server.pid, 'SIGTERM'); } catch { /* already gone */ } });
  let printed = '';
  port = await new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      printed += String(chunk);
      const served = /Watchpost on http:\/\/localhost:(\d+)\//.exec(printed);
      if (served) resolve(Number(served[1]));
    });
    server.on('exit', (status) => reject(new Error(`${process.argv.slice(3).join(' ')} ended (status ${status}) before serving:\n${printed}`)));
  });
  console.log(`served on port ${port} by ${process.argv.slice(3).join(' ')}`);
}

// A raw GET: the path goes out exactly as written, dots and escapes included.
function get(path) {
  return new Promise((resolve, reject) => {
    const req = request({ host: '127.0.0.1', port, path, method: 'GET' }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () =>
        resolve({ status: response.statusCode, type: response.headers['content-type'] || '', body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

const page = await get('/');
check(page.status === 200 && page.type.startsWith('text/html') && page.body.includes('watchpost.js'),
  `/ is the page (${page.status}, ${page.type})`);
const wasm = await get('/watchpost.wasm');
check(wasm.status === 200 && wasm.type === 'application/wasm' && wasm.body.subarray(0, 4).equals(Buffer.from([0, 0x61, 0x73, 0x6d])),
  `/watchpost.wasm is WebAssembly served as application/wasm (${wasm.status}, ${wasm.type})`);
// Outside the site: the build folder it sits in and the machine's own files.
for (const path of ['/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt', '/..%2fCMakeCache.txt',
  '/../../../../../../etc/passwd', '/%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/passwd', '/..%2f..%2f..%2f..%2f..%2fetc%2fpasswd']) {
  const r = await get(path);
  const leaked = r.body.includes('root:') || r.body.includes('CMAKE_');
  check(r.status !== 200 && !leaked, `${path} is refused (${r.status})`);
}
// Malformed paths: each answered 400, and the page is still served after them.
for (const path of ['/%', '/%zz', '/..%2f..%2fetc/passwd', '/%00']) {
  const r = await get(path);
  check(r.status === 400, `${path} is answered 400 (${r.status})`);
}
const again = await get('/');
check(again.status === 200 && again.body.includes('watchpost.js'), `/ is still the page after them (${again.status})`);
process.exit(failures === 0 ? 0 : 1);
