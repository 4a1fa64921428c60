// The web build's figures: the search bench's speed under Node.js as a share of the native engine's, and
// the size of the served folder, whole and gzipped. The two benches run in alternating pairs (which of
// the two goes first alternates too, so that a machine growing busier or quieter favours neither); each
// pair gives a share, and the median share is the figure. Both must search the same nodes. The share is
// given twice: of the speeds the benches print (nodes per second on the wall clock), and of nodes per
// second of processor time (user and system, as /usr/bin/time counts them for the whole program, the
// start included), which a machine busy with other work disturbs less.
// Usage: node bench.mjs WEB_FOLDER NATIVE_ENGINE [PAIRS]
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const [webFolder, nativeEngine] = process.argv.slice(2, 4).map((path) => resolve(path));
const pairs = Number(process.argv[4] || 5);

// The bench's last line is "<nodes> nodes <speed> nps". Run in a fresh folder, as the engine writes files.
const folder = mkdtempSync(join(tmpdir(), 'kelvo-web-bench-'));
const bench = (command, args) => {
  const run = spawnSync('/usr/bin/time', ['-f', 'cpu %U %S', command, ...args], { encoding: 'utf8', cwd: folder });
  if (run.status !== 0) throw new Error(`${command} ${args.join(' ')} failed: ${run.stderr}`);
  const [, nodes, nps] = run.stdout.trim().split('\n').pop().match(/^(\d+) nodes (\d+) nps$/);
  const [, user, system] = run.stderr.match(/cpu ([\d.]+) ([\d.]+)/);
  return { nodes: Number(nodes), nps: Number(nps), cpuNps: Number(nodes) / (Number(user) + Number(system)) };
};
const runs = {
  native: () => bench(nativeEngine, ['bench']),
  wasm: () => bench(process.execPath, [join(webFolder, 'kelvo.js'), 'bench']),
};
const shares = { wall: [], cpu: [] };
try {
  for (let pair = 0; pair < pairs; pair++) {
    const order = pair % 2 === 0 ? ['native', 'wasm'] : ['wasm', 'native'];
    const got = {};
    for (const which of order) got[which] = runs[which]();
    if (got.native.nodes !== got.wasm.nodes) {
      throw new Error(`the benches searched different nodes: native ${got.native.nodes}, Node.js ${got.wasm.nodes}`);
    }
    shares.wall.push(got.wasm.nps / got.native.nps);
    shares.cpu.push(got.wasm.cpuNps / got.native.cpuNps);
    const k = (nps) => `${Math.round(nps / 1000)}k`;
    console.log(`pair ${pair + 1}: native ${k(got.native.nps)} nps (${k(got.native.cpuNps)} a processor second), ` +
      `Node.js ${k(got.wasm.nps)} (${k(got.wasm.cpuNps)}), share ${shares.wall.at(-1).toFixed(3)} (${shares.cpu.at(-1).toFixed(3)}), ` +
      `${got.native.nodes} nodes`);
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
}
const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  return `${median.toFixed(3)} (${sorted[0].toFixed(3)}-${sorted.at(-1).toFixed(3)})`;
};
console.log(`bench speed under Node.js as a share of native, median of ${pairs} pairs (range): ` +
  `${summary(shares.wall)} on the wall clock, ${summary(shares.cpu)} of processor time`);

const files = (dir) =>
  readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
let size = 0;
let gzipped = 0;
for (const file of files(webFolder)) {
  const bytes = readFileSync(file);
  size += bytes.length;
  gzipped += gzipSync(bytes, { level: 9 }).length;
}
const engine = ['kelvo.js', 'kelvo.wasm'].map((name) => statSync(join(webFolder, name)).size);
console.log(`folder: ${size} bytes, ${gzipped} gzipped (the engine: kelvo.js ${engine[0]}, kelvo.wasm ${engine[1]})`);
