// Serves the built site (build-web/site/) on localhost for `cmake --build --preset web --target serve`.
//   node web/serve.mjs SITE [PORT]   (PORT 0: one the system picks; the line printed names it;
//                                     no PORT: WATCHPOST_WEB_PORT, else 8016)
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, resolve, sep } from 'node:path';

const [rootArgument, portArgument = process.env.WATCHPOST_WEB_PORT || '8016'] = process.argv.slice(2);
const port = Number(portArgument);
if (!rootArgument || !Number.isInteger(port) || port < 0 || port > 65535) {
  console.error('usage: node web/serve.mjs SITE [PORT]');
  process.exit(2);
}
const root = resolve(rootArgument);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
// No file of the site has a path near this long; a longer one is no request of the page's.
const MaxPathLength = 1024;

function answer(response, status, text, headers = {}) {
  response.writeHead(status, { 'Content-Type': 'text/plain', ...headers }).end(`${text}\n`);
}

// The site's file a request's path names, or the status that refuses it. A
// path is taken as the page sends it: absolute, percent-encoded UTF-8, no
// segment that climbs, nothing a file name cannot hold. Every refusal is an
// answer; none of them may end the server.
function fileFor(url) {
  if (url.length > MaxPathLength) return { status: 400, text: 'path too long' };
  const path = url.split(/[?#]/, 1)[0];
  if (!path.startsWith('/')) return { status: 400, text: 'not a path' };
  let decoded;
  try {
    decoded = decodeURIComponent(path);
  } catch {
    return { status: 400, text: 'bad percent-encoding' };
  }
  if (decoded.includes('\0')) return { status: 400, text: 'a NUL in the path' };
  if (decoded.split(/[/\\]/).includes('..')) return { status: 400, text: 'the path climbs out of the site' };
  const file = resolve(root, `.${decoded.endsWith('/') ? `${decoded}index.html` : decoded}`);
  // Whatever the checks above missed, nothing outside the site is read.
  if (!file.startsWith(root + sep)) return { status: 400, text: 'the path leaves the site' };
  return { file };
}

const server = createServer(async (request, response) => {
  try {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      answer(response, 405, 'only GET and HEAD', { Allow: 'GET, HEAD' });
      return;
    }
    const { file, status, text } = fileFor(request.url);
    if (!file) {
      answer(response, status, text);
      return;
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      answer(response, 404, 'not found');
      return;
    }
    // Always asked again: a new build shows at once, and the offline copy
    // (sw.js) is what keeps the game for a player without a connection.
    response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Content-Length': body.length, 'Cache-Control': 'no-cache' });
    response.end(request.method === 'HEAD' ? undefined : body);
  } catch (error) {
    // A fault here is this server's, not the request's: said, and the server goes on.
    console.error(`watchpost: ${request.method} ${request.url}: ${error.message}`);
    if (!response.headersSent) answer(response, 500, 'server error');
    else response.destroy();
  }
});
// What node's parser cannot read (a NUL or a space in the request line, a
// header past its limit) gets a 400 of its own, if the client still listens.
server.on('clientError', (error, socket) => {
  if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
  else socket.destroy();
});
server.on('error', (error) => {
  if (error.code === 'EADDRINUSE') {
    console.error(`watchpost: port ${port} is in use; stop what serves there or pick another (WATCHPOST_WEB_PORT=PORT)`);
  } else {
    console.error(`watchpost: cannot serve on port ${port}: ${error.message}`);
  }
  process.exit(1);
});
server.listen(port, '127.0.0.1', () => {
  console.log(`Watchpost on http://localhost:${server.address().port}/ (Ctrl-C stops)`);
});
