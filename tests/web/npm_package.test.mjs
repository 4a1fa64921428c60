// The npm package of the WebAssembly engine, installed from its tarball into a fresh folder with no
// registry to reach: its files and package.json, the "kelvo" command as the bench and as a UCI engine,
// and a page bundled with esbuild from the installed package that plays a legal move in Chromium.
// Usage: node tests/web/npm_package.test.mjs PACKAGE_DIR WEB_BUILD_DIR (PACKAGE_DIR holds kelvo-VERSION.tgz)
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { assert, casesSummary, foreignRequests, launch, requireWeb, runCases, serve, waitFor } from './harness.mjs';

const { Chess } = requireWeb('chess.js');
const esbuild = requireWeb('esbuild');

if (process.argv.length !== 4) {
  console.error('usage: node tests/web/npm_package.test.mjs PACKAGE_DIR WEB_BUILD_DIR');
  process.exit(2);
}
const [packageDir, webDir] = process.argv.slice(2).map((path) => resolve(path));
const repository = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const version = readFileSync(join(repository, 'src/control/version.h'), 'utf8').match(/EngineName = "Kelvo ([0-9.]+)"/)[1];
const tarball = join(packageDir, `kelvo-${version}.tgz`);
const signature = readFileSync(join(repository, 'src/tools/searchbench.h'), 'utf8').match(/ExpectedSignature = (\d+)/)[1];

const project = mkdtempSync(join(tmpdir(), 'kelvo-npm-'));
const installed = join(project, 'node_modules/kelvo');
const command = join(project, 'node_modules/.bin/kelvo');

// Why the move is not a legal move of the position written as UCI writes it; empty when it is.
function illegal(fen, move) {
  try {
    const played = new Chess(fen).move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
    return move.length === (played.promotion ? 5 : 4) ? '' : `"${move}" is not written as from, to and promotion piece`;
  } catch {
    return `"${move}" is not legal in ${fen}`;
  }
}

// The "kelvo" command run in a fresh folder on the given input.
function runCommand(args, input) {
  const folder = mkdtempSync(join(tmpdir(), 'kelvo-npm-run-'));
  const result = spawnSync(command, args, { cwd: folder, input, encoding: 'utf8', timeout: 600000 });
  rmSync(folder, { recursive: true, force: true });
  assert(result.status === 0, `kelvo ${args.join(' ')}: status ${result.status} ${result.error || ''} ${result.stderr}`);
  return result.stdout;
}

const cases = [];
const test = (name, fn) => cases.push({ name, fn });

test('npm installs the tarball into a fresh folder with no registry to reach', () => {
  writeFileSync(join(project, 'package.json'), '{ "name": "kelvo-npm-test", "private": true }\n');
  // A registry address where nothing listens: any request npm made would fail the install.
  const result = spawnSync('npm', ['install', tarball, '--offline', '--no-audit', '--no-fund', '--registry=http://127.0.0.1:9/',
    `--cache=${join(project, '.npm-cache')}`, '--loglevel=error'], { cwd: project, encoding: 'utf8', timeout: 120000 });
  assert(result.status === 0, `npm install: status ${result.status} ${result.error || ''}\n${result.stdout}${result.stderr}`);
  assert(statSync(command).isFile(), 'node_modules/.bin/kelvo is missing');
});

test('the package holds the engine, its book, the README and the licence, and no other file', () => {
  const files = (folder) => readdirSync(folder, { withFileTypes: true })
    .flatMap((e) => (e.isDirectory() ? files(join(folder, e.name)) : [relative(installed, join(folder, e.name))]));
  const listing = files(installed).sort().join(' ');
  assert(listing === 'COPYING README.md bin/kelvo.js book.bk kelvo.js kelvo.wasm package.json', `the package holds ${listing}`);
  for (const [name, source] of [['kelvo.js', webDir], ['kelvo.wasm', webDir], ['COPYING', repository]]) {
    assert(readFileSync(join(installed, name)).equals(readFileSync(join(source, name))), `${name} differs from ${join(source, name)}`);
  }
});

test('package.json names the package, its version, licence, command and the files a bundler looks up', () => {
  const pkg = JSON.parse(readFileSync(join(installed, 'package.json'), 'utf8'));
  assert(pkg.name === 'kelvo' && pkg.version === version, `name and version: ${pkg.name} ${pkg.version}, expected kelvo ${version}`);
  assert(pkg.license === 'GPL-3.0-or-later', `licence: ${pkg.license}`);
  assert(pkg.bin?.kelvo === 'bin/kelvo.js', `bin: ${JSON.stringify(pkg.bin)}`);
  // Resolved as a bundler's build script does, through the package's exports.
  const requireProject = createRequire(join(project, 'package.json'));
  for (const name of ['kelvo.js', 'kelvo.wasm', 'book.bk']) {
    assert(requireProject.resolve(`kelvo/${name}`) === join(installed, name), `"kelvo/${name}" does not resolve to the file`);
  }
});

test('"kelvo bench" gives the signature', () => {
  const last = runCommand(['bench'], '').trim().split('\n').pop();
  assert(last.startsWith(`${signature} nodes `), `bench: "${last}", expected ${signature} nodes`);
});

test('"kelvo" is a UCI engine of the package\'s version that plays a legal move', () => {
  const lines = runCommand([], 'uci\nisready\nposition startpos\ngo depth 5\nquit\n').split('\n');
  assert(lines[0] === `id name Kelvo ${version}`, `the first line is "${lines[0]}"`);
  assert(lines.includes('uciok') && lines.includes('readyok'), 'no "uciok" or "readyok"');
  const best = lines.find((l) => l.startsWith('bestmove '));
  assert(best, 'no "bestmove"');
  const why = illegal(new Chess().fen(), best.split(' ')[1]);
  assert(!why, why);
});

// The page of a web developer's project: its script starts the worker beside the bundle; the build
// bundles it and copies the worker's files from the installed package, found through its exports.
const FEN = 'r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/P4PPP/R1BQKB1R w KQ - 0 9';
const PAGE_SCRIPT = `
window.lines = [];
const engine = new Worker(new URL('./kelvo.js', import.meta.url));
engine.onmessage = (event) => window.lines.push(event.data);
engine.onerror = (event) => window.lines.push('worker error: ' + event.message);
for (const line of ['uci', 'isready', 'position fen ${FEN}', 'go depth 6']) engine.postMessage(line);
`;

test('a page bundled with esbuild from the installed package gets a legal "bestmove" in Chromium', async () => {
  const dist = join(project, 'dist');
  mkdirSync(join(project, 'src'));
  mkdirSync(dist);
  writeFileSync(join(project, 'src/main.js'), PAGE_SCRIPT);
  writeFileSync(join(dist, 'index.html'), '<!doctype html><meta charset="utf-8"><link rel="icon" href="data:,"><title>Kelvo</title><script type="module" src="main.js"></script>');
  const options = { absWorkingDir: project, outdir: dist, logLevel: 'error' };
  await esbuild.build({ ...options, entryPoints: ['src/main.js'], bundle: true, format: 'esm' });
  await esbuild.build({ ...options, entryPoints: ['kelvo/kelvo.js', 'kelvo/kelvo.wasm'], loader: { '.js': 'copy', '.wasm': 'copy' } });

  const browser = await launch();
  const server = await serve(dist);
  try {
    const page = await browser.browser.newPage();
    await page.goto(server.url, { waitUntil: 'load' });
    const lines = await waitFor(async () => {
      const seen = await page.evaluate(() => window.lines.slice());
      const bad = seen.find((l) => typeof l !== 'string' || l.startsWith('worker error'));
      if (bad !== undefined) throw new Error(`the worker failed: ${bad}`);
      return seen.some((l) => l.startsWith('bestmove ')) && seen;
    }, '"bestmove"');
    assert(lines[0] === `id name Kelvo ${version}` && lines.includes('readyok'), `the worker answered ${lines.slice(0, 3).join(' | ')}`);
    const why = illegal(FEN, lines.find((l) => l.startsWith('bestmove ')).split(' ')[1]);
    assert(!why, why);
    const foreign = foreignRequests(browser.requests);
    assert(foreign.length === 0, `requests to other hosts: ${[...new Set(foreign)].join(' ')}`);
    assert(server.served.includes('/kelvo.wasm'), 'the worker did not load kelvo.wasm from beside it');
    assert(browser.consoleErrors.length === 0, `errors on the console: ${browser.consoleErrors.join(' | ')}`);
  } finally {
    await browser.close();
    await server.close();
  }
});

let result;
try {
  result = await runCases(cases, (index) => index === 0); // nothing else can run without the installed package
} finally {
  rmSync(project, { recursive: true, force: true });
}
console.log(casesSummary(result));
process.exit(result.failed ? 1 : 0);
