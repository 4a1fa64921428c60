// The WebAssembly engine under Node.js as a console program, against the native engine: the bench's
// signature, perft of the suite's first positions to the suite's counts, and transcripts of the console,
// xboard and UCI modes equal to the native engine's but for times and speeds.
// Usage: node node_engine.test.mjs WEB_FOLDER NATIVE_ENGINE
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const [webFolder, nativeEngine] = process.argv.slice(2).map((path) => resolve(path));
const repository = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const wasmEngine = join(webFolder, 'kelvo.js');
let failures = 0;
const fail = (what) => {
  console.log(`FAILED: ${what}`);
  failures++;
};

// The program run in a fresh folder on the given input lines, with a file put there first if named.
function run(program, args, input, file) {
  const folder = mkdtempSync(join(tmpdir(), 'kelvo-web-'));
  if (file) writeFileSync(join(folder, file.name), file.text);
  const command = program === wasmEngine ? [process.execPath, [wasmEngine, ...args]] : [program, args];
  const result = spawnSync(...command, { cwd: folder, input, encoding: 'utf8', timeout: 600000 });
  rmSync(folder, { recursive: true, force: true });
  if (result.status !== 0) fail(`${program} ${args.join(' ')}: status ${result.status} ${result.error || ''} ${result.stderr}`);
  return result.stdout;
}

// Times and speeds set aside: the perft line's seconds and knps, the thinking lines' times and speeds in
// both protocols (a UCI line gives its speed only once some time has passed), the EPD runner's seconds
// and speed.
function timeless(transcript) {
  return transcript
    .replace(/^(Depth-\d+ +\d+ nodes) .*$/gm, '$1')
    .replace(/ time \d+/g, ' time _')
    .replace(/ nps \d+/g, '')
    .replace(/^(-?\d+ -?\d+) \d+ (\d+ )/gm, '$1 _ $2')
    .replace(/on \d+ seconds\. Search speed- \d+ nps/g, 'on _ seconds. Search speed- _ nps');
}

// The bench: the signature's node count, the one the native build checks.
const signature = readFileSync(join(repository, 'src/tools/searchbench.h'), 'utf8').match(/ExpectedSignature = (\d+)/)[1];
const benchLine = run(wasmEngine, ['bench'], '').trim().split('\n').pop();
if (!benchLine.startsWith(`${signature} nodes `)) fail(`bench: "${benchLine}", expected ${signature} nodes`);
console.log(`bench under Node.js: ${benchLine}`);

// Perft of the suite's first positions, to the depths whose counts run to a few million.
const suite = readFileSync(join(repository, 'tests/data/perft.epd'), 'utf8').split('\n').filter(Boolean).slice(0, 6);
for (const line of suite) {
  const [fen, ...counts] = line.split(' ;');
  const depths = counts.map((count) => count.split(' ')).filter(([, nodes]) => Number(nodes) <= 5000000);
  const input = [`setboard ${fen}`, ...depths.map(([depth]) => `perft ${depth.slice(1)}`), 'quit', ''].join('\n');
  const found = [...run(wasmEngine, [], input).matchAll(/^Depth-(\d+) +(\d+) nodes/gm)].map((m) => `D${m[1]} ${m[2]}`);
  const expected = depths.map(([depth, nodes]) => `${depth} ${nodes}`);
  if (found.join() !== expected.join()) fail(`perft of ${fen}: ${found.join(', ')}; expected ${expected.join(', ')}`);
}

// The same lines to both engines, each in a fresh folder; a book of two lines of 1. Na3 in the UCI one.
// There the tables are made again after a search has filled them, and that search repeated: on memory
// the search wrote to, the new tables start as empty as the native engine's (else it counts fewer nodes).
const epd = '2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - bm Qg6; id "WAC.001";\n';
const transcripts = {
  console: ['help', 'setboard r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPBBBPPP/R3K2R w KQkq - 0 1', 'perft 3',
    'eval', 'setboard 8/8/8/8/8/8/8/8 w - - 0 1', 'foo', 'epdtest wac.epd 1', 'quit'],
  xboard: ['xboard', 'protover 2', 'post', 'setboard 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1', 'sd 4', 'go',
    'setboard r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3', 'sd 6', 'go', 'ping 3', 'quit'],
  uci: ['uci', 'isready', 'position startpos', 'go depth 5',
    'setoption name Hash value 1', 'setoption name Phash value 1', 'position startpos', 'go depth 5',
    'position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1 moves e2e4', 'go depth 7', 'quit'],
};
const files = {
  console: { name: 'wac.epd', text: epd },
  uci: { name: 'book.bk', text: Buffer.from([0, 0x15, 0x0d, 0, 0x15, 0x0d, 0]) },
};
for (const [mode, lines] of Object.entries(transcripts)) {
  const input = lines.join('\n') + '\n';
  const wasm = timeless(run(wasmEngine, [], input, files[mode]));
  const native = timeless(run(nativeEngine, [], input, files[mode]));
  if (wasm !== native) fail(`${mode} transcript differs:\n--- native\n${native}--- WebAssembly\n${wasm}`);
  else if (native.split('\n').length < lines.length) fail(`${mode} transcript too short:\n${native}`);
}

console.log(failures === 0 ? 'every check passed' : `${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
