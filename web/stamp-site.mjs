// Names the site's build and writes its service worker: the game's version and a hash of
// every file of the site, so any change to any file makes a new offline copy.
//
//   node web/stamp-site.mjs SITE_DIR VERSION
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';

const [site, version] = process.argv.slice(2);
if (!site || !version) {
  console.error('usage: node web/stamp-site.mjs SITE_DIR VERSION');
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
writeFileSync(join(site, 'sw.js'),
  `// Watchpost's offline copy, build ${build}: made by web/stamp-site.mjs from web/sw.js.\nconst BUILD = ${JSON.stringify(build)};\nconst FILES = ${JSON.stringify(listed, null, 1)};\n\n${template}`);
console.log(build);
