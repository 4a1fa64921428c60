// Builds the page's static files into a folder: node web/build.mjs OUTDIR
// The engine worker (kelvo.js, kelvo.wasm) is built separately into the same folder; the service worker
// caches it with the page. Run this after the engine files are in place to version the cache with them.
import { createHash } from 'node:crypto';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync, copyFileSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '..');

if (process.argv.length !== 3) {
  console.error('usage: node web/build.mjs OUTDIR');
  process.exit(2);
}
const out = resolve(process.argv[2]);
mkdirSync(join(out, 'icons'), { recursive: true });

// The engine's files, put here by its build: the worker, and its opening book, which the page reads too.
const ENGINE_FILES = ['kelvo.js', 'kelvo.wasm', 'book.bk'];

// Licences a GPL-3.0-or-later program may be combined with.
const COMPATIBLE = new Set([
  'GPL-3.0-or-later', 'GPL-3.0', 'GPL-3.0-only', 'GPL-2.0-or-later', 'LGPL-3.0-or-later', 'LGPL-2.1-or-later',
  'MIT', 'ISC', 'BSD-2-Clause', 'BSD-3-Clause', '0BSD', 'Zlib', 'Apache-2.0', 'CC0-1.0', 'Unlicense',
]);

// Parts of the folder that do not come from npm packages: the engine's build and its runtime.
const OTHER_COMPONENTS = [
  { name: 'Kelvo (the engine and this page)', version: '', licence: 'GPL-3.0-or-later' },
  { name: 'cburnett chess pieces, by Colin M. L. Burnett (in chessground)', version: '', licence: 'GPL-2.0-or-later' },
  { name: 'Emscripten runtime (in kelvo.js, kelvo.wasm)', version: '', licence: 'MIT or NCSA' },
  { name: 'musl libc (in kelvo.wasm)', version: '', licence: 'MIT' },
  { name: 'Opening names: eco.pgn of pgn-extract, by David J. Barnes after Ewart Shaw, Franz Hemmer and others', version: '19.04', licence: 'GPL-3.0-or-later' },
  { name: 'LLVM libc++ and libc++abi (in kelvo.wasm)', version: '', licence: 'Apache-2.0 WITH LLVM-exception' },
];

const common = { bundle: true, minify: true, metafile: true, logLevel: 'warning', legalComments: 'none' };
const js = await esbuild.build({
  ...common,
  entryPoints: [join(here, 'src/main.ts')],
  outfile: join(out, 'app.js'),
  format: 'esm',
  target: ['es2020'],
});
// The start of the engine's worker, inlined into the page's head so that it begins before app.js loads.
const boot = await esbuild.build({
  ...common,
  entryPoints: [join(here, 'src/boot.ts')],
  write: false,
  format: 'iife',
  target: ['es2020'],
});
const css = await esbuild.build({
  ...common,
  entryPoints: [join(here, 'src/style.css')],
  outfile: join(out, 'app.css'),
  // The first board's pieces, in the stylesheet: on the screen with it, without requests of their own.
  loader: { '.png': 'dataurl' },
});

// The npm packages whose code went into the bundles.
function bundledPackages(...metafiles) {
  const names = new Set();
  for (const meta of metafiles) {
    for (const input of Object.keys(meta.inputs)) {
      const parts = input.split(/[\\/]/);
      const at = parts.lastIndexOf('node_modules');
      if (at < 0) continue;
      names.add(parts[at + 1].startsWith('@') ? `${parts[at + 1]}/${parts[at + 2]}` : parts[at + 1]);
    }
  }
  return [...names].sort().map((name) => {
    const dir = join(here, 'node_modules', name);
    const pkg = JSON.parse(readFileSync(join(dir, 'package.json'), 'utf8'));
    const file = readdirSync(dir).find((f) => /^(licen[cs]e|copying)/i.test(f));
    if (!file) throw new Error(`${name} has no licence file`);
    return { name, version: pkg.version, licence: pkg.license, text: readFileSync(join(dir, file), 'utf8') };
  });
}

const packages = bundledPackages(js.metafile, boot.metafile, css.metafile);
for (const p of packages) {
  if (!COMPATIBLE.has(p.licence)) throw new Error(`${p.name} ${p.version} is under ${p.licence}, not known to be compatible with GPL-3.0-or-later`);
}

const escape = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const rows = [...OTHER_COMPONENTS.slice(0, 1), ...packages, ...OTHER_COMPONENTS.slice(1)]
  .map((c) => `<tr><td>${escape(c.name)}</td><td>${escape(c.version)}</td><td>${escape(c.licence)}</td></tr>`)
  .join('');
writeFileSync(join(out, 'index.html'), readFileSync(join(here, 'index.html'), 'utf8')
  .replace('<!--BOOT-->', () => `<script>${boot.outputFiles[0].text.trim()}</script>`)
  .replace('<!--LICENCE ROWS-->', () => rows));

const rule = `\n\n${'='.repeat(70)}\n`;
const kelvoLicence = existsSync(join(repo, 'COPYING'))
  ? readFileSync(join(repo, 'COPYING'), 'utf8')
  : 'Kelvo is free software: you can redistribute it and/or modify it under the terms of the GNU General\nPublic License as published by the Free Software Foundation, either version 3 of the License, or (at\nyour option) any later version.\n';
writeFileSync(join(out, 'licenses.txt'), [
  `Kelvo (the engine and this page)\nLicense: GPL-3.0-or-later\n\n${kelvoLicence}`,
  ...packages.map((p) => `${p.name} ${p.version}\nLicense: ${p.licence}\n\n${p.text}`),
  readFileSync(join(here, 'licenses/engine-runtime.txt'), 'utf8'),
].join(rule));

writeFileSync(join(out, 'manifest.webmanifest'), readFileSync(join(here, 'manifest.webmanifest')));
for (const icon of readdirSync(join(here, 'icons'))) copyFileSync(join(here, 'icons', icon), join(out, 'icons', icon));

// The service worker caches every file of the page and the engine; its cache name follows their contents.
const pageFiles = ['index.html', 'app.js', 'app.css', 'manifest.webmanifest', 'licenses.txt',
  ...readdirSync(join(here, 'icons')).map((f) => `icons/${f}`)];
const cached = [...pageFiles, ...ENGINE_FILES];
const hash = createHash('sha256');
for (const f of cached) {
  const path = join(out, f);
  hash.update(f);
  if (existsSync(path)) hash.update(readFileSync(path));
}
await esbuild.build({
  ...common,
  metafile: false,
  entryPoints: [join(here, 'src/sw.js')],
  outfile: join(out, 'sw.js'),
  target: ['es2020'],
  define: {
    KELVO_CACHE: JSON.stringify(`kelvo-${hash.digest('hex').slice(0, 16)}`),
    KELVO_FILES: JSON.stringify(['./', ...cached]),
  },
});

const missing = ENGINE_FILES.filter((f) => !existsSync(join(out, f)));
console.log(`page built in ${relative(process.cwd(), out) || '.'}${sep}` +
  (missing.length ? ` (engine files not there yet: ${missing.join(', ')})` : ''));
