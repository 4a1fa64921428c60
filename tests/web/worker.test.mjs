// The engine worker alone in a real browser, driven by messages as a web page embedding it drives it.
// Usage: node tests/web/worker.test.mjs BUILD_WEB_DIR
import { resolve } from 'node:path';
import { allCounts, assert, browserCases, casesSummary, launch, requireWeb, runCases, serve, waitFor } from './harness.mjs';

const { Chess } = requireWeb('chess.js');

if (process.argv.length !== 3) {
  console.error('usage: node tests/web/worker.test.mjs BUILD_WEB_DIR');
  process.exit(2);
}
const webDir = resolve(process.argv[2]);

let page;

// Starts a fresh worker in the page; its output lines collect in window.transcripts[id].
async function startWorker() {
  return page.evaluate(() => {
    window.transcripts = window.transcripts || [];
    const id = window.transcripts.length;
    const lines = [];
    window.transcripts.push(lines);
    const worker = new Worker('kelvo.js');
    worker.onmessage = (e) => lines.push(e.data);
    worker.onerror = (e) => lines.push(`worker error: ${e.message}`);
    window.workers = window.workers || [];
    window.workers[id] = worker;
    return id;
  });
}

const post = (id, ...lines) => page.evaluate((i, ls) => ls.forEach((l) => window.workers[i].postMessage(l)), id, lines);
const transcript = (id) => page.evaluate((i) => window.transcripts[i].slice(), id);
const stop = (id) => page.evaluate((i) => window.workers[i].terminate(), id);

async function waitForLine(id, test, what, timeout = 60000) {
  return waitFor(async () => {
    const lines = await transcript(id);
    const bad = lines.find((l) => typeof l !== 'string' || l.startsWith('worker error'));
    if (bad !== undefined) throw new Error(`the worker failed: ${bad}`);
    return lines.some(test) && lines;
  }, what, timeout);
}

const cases = [];
const test = (name, fn) => cases.push({ name, fn });

test('"uci", posted before the engine has loaded, is answered by its identity and "uciok"', async () => {
  const id = await startWorker();
  await post(id, 'uci');
  const lines = await waitForLine(id, (l) => l === 'uciok', '"uciok"');
  assert(lines.every((l) => typeof l === 'string' && !l.includes('\n')), 'a message is not one line of text');
  assert(lines[0].startsWith('id name Kelvo'), `the first line is ${JSON.stringify(lines[0])}`);
  assert(lines.some((l) => l.startsWith('option name Hash')), 'no Hash option is announced');
  await stop(id);
});

// Positions and what the move must be: any legal move, or a given one.
const POSITIONS = [
  { name: 'the start position (a book move)', position: 'position startpos', fen: new Chess().fen() },
  { name: 'a middlegame', position: 'position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/P4PPP/R1BQKB1R w KQ - 0 9', fen: 'r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/P4PPP/R1BQKB1R w KQ - 0 9' },
  { name: 'moves after a FEN, Black to move', position: 'position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4', fen: '4k3/8/8/8/4P3/8/8/4K3 b - - 0 1' },
  { name: 'a promotion that mates', position: 'position fen 7k/P7/6K1/8/8/8/8/8 w - - 0 1', fen: '7k/P7/6K1/8/8/8/8/8 w - - 0 1', expect: ['a7a8q', 'a7a8r'] },
];

for (const p of POSITIONS) {
  test(`"position" and "go" give a legal "bestmove": ${p.name}`, async () => {
    const id = await startWorker();
    await post(id, 'uci', p.position, 'go wtime 20000 btime 20000');
    const lines = await waitForLine(id, (l) => l.startsWith('bestmove '), '"bestmove"');
    const move = lines.find((l) => l.startsWith('bestmove ')).split(' ')[1];
    const chess = new Chess(p.fen);
    let played = null;
    try {
      played = chess.move({ from: move.slice(0, 2), to: move.slice(2, 4), promotion: move[4] });
    } catch {
      played = null;
    }
    assert(played, `"bestmove ${move}" is not legal in ${p.fen}`);
    assert(move.length === (played.promotion ? 5 : 4), `"${move}" is not written as from, to and promotion piece`);
    if (p.expect) assert(p.expect.includes(move), `"${move}" is not one of ${p.expect.join(', ')}`);
    await stop(id);
  });
}

test('a line posted during a search is answered after the move', async () => {
  const id = await startWorker();
  await post(id, 'uci', 'position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/P4PPP/R1BQKB1R w KQ - 0 9', 'go movetime 2000');
  await waitForLine(id, (l) => l.startsWith('info depth'), 'the search to start');
  await post(id, 'isready');
  const lines = await waitForLine(id, (l) => l === 'readyok', '"readyok"');
  const best = lines.findIndex((l) => l.startsWith('bestmove '));
  const ready = lines.indexOf('readyok');
  assert(best >= 0 && best < ready, `"readyok" came before the move: ${lines.slice(-4).join(' | ')}`);
  // The worker goes on serving lines after that.
  await post(id, 'isready');
  await waitFor(async () => (await transcript(id)).filter((l) => l === 'readyok').length === 2, 'a second "readyok"', 20000);
  await stop(id);
});

const browser = await launch();
const server = await serve(webDir, { '/worker-test.html': '<!doctype html><meta charset="utf-8"><link rel="icon" href="data:,"><title>worker test</title>' });
let result;
try {
  page = await browser.browser.newPage();
  await page.goto(`${server.url}worker-test.html`, { waitUntil: 'load' });
  result = allCounts(await runCases(cases), await runCases(browserCases(browser)));
} finally {
  await browser.close();
  await server.close();
}
console.log(casesSummary(result));
process.exit(result.failed ? 1 : 0);
