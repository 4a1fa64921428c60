// The web build's figures: the search bench's speed under Node.js as a share of the native engine's,
// each run in turns and the best of three kept, and the size of the served folder, whole and gzipped.
// Usage: node bench.mjs WEB_FOLDER NATIVE_ENGINE
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';

const [webFolder, nativeEngine] = process.argv.slice(2).map((path) => resolve(path));

const speed = (command, args) => {
  const last = execFileSync(command, args, { encoding: 'utf8' }).trim().split('\n').pop();
  return Number(last.match(/ (\d+) nps$/)[1]);
};
const best = { native: 0, wasm: 0 };
for (let run = 0; run < 3; run++) {
  best.native = Math.max(best.native, speed(nativeEngine, ['bench']));
  best.wasm = Math.max(best.wasm, speed(process.execPath, [join(webFolder, 'kelvo.js'), 'bench']));
}
console.log(`bench speed: native ${best.native} nps, Node.js ${best.wasm} nps, share ${(best.wasm / best.native).toFixed(2)}`);

const files = (folder) =>
  readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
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
