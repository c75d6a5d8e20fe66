// Names the site's build and writes its service worker: the game's version and a hash of
// every file of the site, so any change to any file makes a new offline copy.
//
//   node web/stamp-site.mjs SITE_DIR VERSION           writes SITE_DIR/sw.js, prints the build's name
//   node web/stamp-site.mjs --check SITE_DIR VERSION   status 0 when SITE_DIR/sw.js is the one this
//                                                      site gives: a file changed, added or lost
//                                                      since the stamp is a site no player should get
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';

const check = process.argv[2] === '--check';
const [site, version] = process.argv.slice(check ? 3 : 2);
if (!site || !version) {
  console.error('usage: node web/stamp-site.mjs [--check] SITE_DIR VERSION');
  process.exit(2);
}

function filesUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? filesUnder(join(dir, entry.name)) : [join(dir, entry.name)]);
}

// Names and contents both: a renamed file is a new build too.
const files = filesUnder(site).map((path) => relative(site, path).split('\\').join('/'))
  .filter((name) => name !== 'sw.js').sort();
const hash = createHash('sha256');
for (const name of files) {
  hash.update(name + '\0');
  hash.update(readFileSync(join(site, name)));
  hash.update('\0');
}
const build = `${version}-${hash.digest('hex').slice(0, 12)}`;

// The page's address itself ("./") is index.html.
const template = readFileSync(new URL('sw.js', import.meta.url), 'utf8');
const listed = ['./', ...files];
const worker = `// Watchpost's offline copy, build ${build}: made by web/stamp-site.mjs from web/sw.js.\nconst BUILD = ${JSON.stringify(build)};\nconst FILES = ${JSON.stringify(listed, null, 1)};\n\n${template}`;
if (check) {
  let stamped = '';
  try { stamped = readFileSync(join(site, 'sw.js'), 'utf8'); } catch { /* no service worker: not whole */ }
  const named = /const BUILD = "([^"]+)"/.exec(stamped);
  if (stamped !== worker) {
    console.error(`${site}: its service worker is not this site's (stamped ${named ? named[1] : 'never'}, the files give ${build})`);
    process.exit(1);
  }
  console.log(`${site}: build ${build}, ${files.length} files and their service worker`);
} else {
  writeFileSync(join(site, 'sw.js'), worker);
  console.log(build);
}
