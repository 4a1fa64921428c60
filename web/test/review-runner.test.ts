import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import { runReview } from '../src/review/runner.ts';
import type { PositionResult } from '../src/review/types.ts';
import { reviewMoves, summarise } from '../src/review/winchances.ts';
import { START_FEN } from '../src/rules.ts';
import type { EngineLink } from '../src/worker.ts';
import { fakeEngines, uciEngines } from './fakeengine.ts';

/** The FENs of a game from its SAN moves: the start, then the position after each move. */
function positions(sans: string[], start = START_FEN): string[] {
  const chess = new Chess(start);
  const fens = [chess.fen()];
  for (const san of sans) {
    chess.move(san);
    fens.push(chess.fen());
  }
  return fens;
}

/** The positions searched, in order, from the lines posted. */
const searched = (posted: string[]) => posted.filter((l) => l.startsWith('position')).map((l) => l.slice('position fen '.length));

test("each position is sent by its FEN after the greeting, from the last back, and scored from White's side", async () => {
  const fens = positions(['e4', 'e5', 'Nf3']);
  // The side to move is 50 cp up at every position: White +50, then -50 with Black to move.
  const engine = uciEngines(() => ['info depth 3 time 0 nodes 10 score cp 50 pv e2e4', 'bestmove e2e4']);
  const progress: [number, number][] = [];
  const results = await runReview(fens, engine.make, { setting: 'quick', onProgress: (d, t) => progress.push([d, t]) }).done;
  assert.deepEqual(engine.posted.slice(0, 2), ['uci', 'isready']);
  assert.deepEqual(searched(engine.posted), [...fens].reverse());
  assert.ok(engine.posted.every((l) => !l.includes('startpos')));
  assert.deepEqual(
    engine.posted.filter((l) => l.startsWith('go')),
    ['go depth 7', 'go depth 7', 'go depth 7', 'go depth 7'],
  );
  assert.deepEqual(
    results?.map((r) => r.score),
    [50, -50, 50, -50].map((cp) => ({ kind: 'cp', cp })),
  );
  assert.deepEqual(progress, [
    [0, 4],
    [1, 4],
    [2, 4],
    [3, 4],
    [4, 4],
  ]);
  assert.equal(engine.terminated(), 1, 'the engine is ended once the review is done');
});

test('forward from the start at the deep setting, and a kept verdict is not searched again', async () => {
  const fens = positions(['d4', 'd5']);
  const kept: PositionResult = { score: { kind: 'cp', cp: 12 }, best: 'c2c4', line: ['c4'] };
  const engine = uciEngines(() => ['info depth 3 time 0 nodes 10 score cp 0 pv d2d4', 'bestmove d2d4']);
  const found: number[] = [];
  const results = await runReview(fens, engine.make, {
    setting: 'deep',
    order: 'forward',
    known: [null, kept, null],
    onResult: (i) => found.push(i),
  }).done;
  assert.deepEqual(searched(engine.posted), [fens[0], fens[2]]);
  assert.ok(engine.posted.includes('go movetime 1000'));
  assert.deepEqual(found, [0, 2]);
  assert.deepEqual(results?.[1], kept);
});

test('the score is the last exact one before the best move, the line is in SAN, mates count in moves', async () => {
  const fens = positions(['e4', 'e5', 'Bc4', 'Nc6', 'Qh5', 'Nf6']);
  const lines: Record<number, string[]> = {
    0: [
      'info depth 3 time 0 nodes 10 score cp 20 pv e2e4 e7e5',
      'info depth 4 time 5 nodes 90 score cp 35 pv d2d4 d7d5 c2c4',
      'info currmove d2d4 currmovenumber 1',
      'info depth 5 time 9 nodes 500 score cp 5 upperbound pv d2d4',
      'bestmove d2d4',
    ],
    // A best move that is not legal for Black is not kept.
    1: ['info depth 3 time 0 nodes 10 score cp 10 pv e2e4', 'bestmove e2e4'],
    // Black to move: a line that does not begin with the best move is not shown.
    3: ['info depth 3 time 0 nodes 10 score cp -30 pv g7g6', 'bestmove b8c6'],
    // Black to move and mated in 1.
    5: ['info depth 3 time 0 nodes 10 score mate -1 pv g8f6 h5f7', 'bestmove g8f6'],
    6: ['info depth 3 time 0 nodes 10 score mate 1 pv h5f7', 'bestmove h5f7', '1-0 {White Mates}'],
  };
  const engine = uciEngines((fen) => lines[fens.indexOf(fen)] ?? ['info depth 3 time 0 nodes 1 score cp 0 pv a2a3', 'bestmove a2a3']);
  const results = (await runReview(fens, engine.make, { setting: 'quick' }).done)!;
  assert.deepEqual(results[0], { score: { kind: 'cp', cp: 35 }, best: 'd2d4', line: ['d4', 'd5', 'c4'] });
  assert.deepEqual(results[1], { score: { kind: 'cp', cp: -10 }, best: null, line: [] });
  assert.deepEqual(results[3], { score: { kind: 'cp', cp: 30 }, best: 'b8c6', line: ['Nc6'] });
  assert.deepEqual(results[5].score, { kind: 'mate', moves: 1, winner: 'white' });
  assert.deepEqual(results[6], { score: { kind: 'mate', moves: 1, winner: 'white' }, best: 'h5f7', line: ['Qxf7#'] });
});

test("a finished game's last position is known without the engine, and a forced move takes the next verdict", async () => {
  // Fool's mate ends in checkmate; after 1. e4 f6 2. Qh5+ Black has one move, g6.
  const mated = positions(['f3', 'e5', 'g4', 'Qh4#']);
  const forced = positions(['e4', 'f6', 'Qh5+', 'g6']);
  const stalemate = positions(['Qg6'], '7k/8/5K2/8/8/8/8/6Q1 w - - 0 1');
  const engine = uciEngines((fen) => [`info depth 3 time 0 nodes 1 score cp ${fen.includes(' w ') ? 100 : -100} pv`, 'bestmove a2a3']);
  const [a, b, c] = await Promise.all([mated, forced, stalemate].map((fens) => runReview(fens, engine.make, { setting: 'quick' }).done));
  assert.deepEqual(a?.[4], { score: { kind: 'mate', moves: 0, winner: 'black' }, best: null, line: [] });
  assert.deepEqual(c?.[1], { score: { kind: 'cp', cp: 0 }, best: null, line: [] });
  const sent = searched(engine.posted);
  assert.ok(!sent.includes(mated[4]) && !sent.includes(stalemate[1]), 'no search of a position with no move');
  assert.ok(!sent.includes(forced[3]), 'no search of a position with a single move');
  assert.deepEqual(b?.[3], { score: { kind: 'cp', cp: 100 }, best: 'g7g6', line: ['g6', 'a3'] });
});

test('a forced move at the end of the game is looked at through the position after it', async () => {
  // The game stops (Black resigns) with Black in check and one move, Kh7.
  const fens = positions(['Re8+'], '7k/6p1/7p/8/8/8/8/4R1K1 w - - 0 1');
  const after = positions(['Kh7'], fens[1])[1];
  const engine = uciEngines((fen) => [`info depth 3 time 0 nodes 1 score cp ${fen === after ? 777 : 0} pv e8e7`, 'bestmove e8e7']);
  const results = (await runReview(fens, engine.make, { setting: 'quick' }).done)!;
  assert.deepEqual(searched(engine.posted), [after, fens[0]]);
  assert.deepEqual(results[1], { score: { kind: 'cp', cp: 777 }, best: 'h8h7', line: ['Kh7', 'Re7'] });
});

test('a repetition or the fifty-move rule at the end is a draw without a search', async () => {
  const fens = positions(['Nf3', 'Nf6', 'Ng1', 'Ng8', 'Nf3', 'Nf6', 'Ng1', 'Ng8']);
  const fifty = ['4k3/8/8/8/8/8/8/R3K3 w - - 99 80', '4k3/8/8/8/8/8/8/R2K4 b - - 100 80'];
  const engine = uciEngines(() => ['info depth 3 time 0 nodes 1 score cp 40 pv', 'bestmove a7a6']);
  const [repeated, fiftied] = await Promise.all([fens, fifty].map((f) => runReview(f, engine.make, { setting: 'quick' }).done));
  assert.deepEqual(repeated?.[8].score, { kind: 'cp', cp: 0 });
  assert.deepEqual(repeated?.[4].score, { kind: 'cp', cp: 40 }, 'a repetition within the game is searched');
  assert.deepEqual(fiftied?.[1].score, { kind: 'cp', cp: 0 });
});

test('cancelling ends the engine in its search, and the run gives nothing', async () => {
  const engine = uciEngines(() => undefined);
  const progress: number[] = [];
  const run = runReview(positions(['e4', 'e5']), engine.make, { setting: 'deep', onProgress: (d) => progress.push(d) });
  while (!engine.posted.some((l) => l.startsWith('go'))) await new Promise((r) => setImmediate(r));
  run.cancel();
  assert.equal(await run.done, null);
  assert.ok(engine.terminated() >= 1);
  assert.deepEqual(progress, [0]);
  assert.equal(engine.posted.filter((l) => l.startsWith('go')).length, 1);
});

test('an engine that fails ends the run with its error', async () => {
  const engines = fakeEngines(() => {
    setImmediate(() => engines.latest.fail('out of memory'));
    return undefined;
  });
  await assert.rejects(runReview(positions(['e4']), engines.make, { setting: 'quick' }).done, /out of memory/);
});

// The engine's WebAssembly build under Node.js, on pipes, as the page runs it in a worker.
const engineFile = join(import.meta.dirname, '..', '..', 'build', 'web', 'kelvo.js');

function nodeEngine(folder: string): EngineLink {
  const child = spawn(process.execPath, [engineFile], { cwd: folder });
  let buffer = '';
  let onLine: (line: string) => void = () => {};
  let onError: (message: string) => void = () => {};
  child.stdout.setEncoding('utf8').on('data', (text: string) => {
    buffer += text;
    for (let end = buffer.indexOf('\n'); end >= 0; end = buffer.indexOf('\n')) {
      onLine(buffer.slice(0, end));
      buffer = buffer.slice(end + 1);
    }
  });
  child.on('exit', (code, signal) => signal === null && onError(`the engine ended with status ${code}`));
  child.stdin.on('error', () => {}); // an engine that ended is reported by its exit
  return {
    post: (line) => child.stdin.write(`${line}\n`),
    onLine: (h) => (onLine = h),
    onError: (h) => (onError = h),
    terminate: () => child.kill(),
  };
}

const skipReal = !existsSync(engineFile) && process.env.CI !== 'true' && 'build/web/kelvo.js is not built';

test('the real engine finds the mate after a blunder, quick, from the last move back', { skip: skipReal }, async () => {
  const folder = mkdtempSync(join(tmpdir(), 'kelvo-review-'));
  try {
    const sans = ['e4', 'e5', 'Bc4', 'Nc6', 'Qh5', 'Nf6', 'Qxf7#'];
    const fens = positions(sans);
    const results = (await runReview(fens, () => nodeEngine(folder), { setting: 'quick' }).done)!;
    assert.ok(
      results.slice(0, 7).every((r) => r.score && r.best),
      'a score and a best move before the mate',
    );
    assert.deepEqual(results[6].score, { kind: 'mate', moves: 1, winner: 'white' });
    assert.deepEqual(results[6].line, ['Qxf7#']);
    assert.deepEqual(results[7], { score: { kind: 'mate', moves: 0, winner: 'white' }, best: null, line: [] });
    const chess = new Chess();
    const ucis = sans.map((san) => chess.move(san).lan);
    const judged = reviewMoves(START_FEN, ucis, results);
    assert.equal(judged[5]?.judgement, 'blunder', 'Nf6 lets the mate in');
    assert.notEqual(results[5].best, 'g8f6');
    assert.equal(summarise(judged).black.blunder, 1);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
