import assert from 'node:assert/strict';
import { test } from 'node:test';
import { evalCommand, nagText } from '../src/review/annotate.ts';
import type { Evaluation, PositionResult } from '../src/review/types.ts';
import { judge, reviewMoves, summarise, winningChances } from '../src/review/winchances.ts';
import { START_FEN } from '../src/rules.ts';

const cp = (v: number): Evaluation => ({ kind: 'cp', cp: v });
const mate = (moves: number, winner: 'white' | 'black'): Evaluation => ({ kind: 'mate', moves, winner });
const at = (score: Evaluation | null, best: string | null = null): PositionResult => ({ score, best, line: [] });

test('winning chances follow the logistic curve, held at ±1000 cp, with mates at the edge', () => {
  const cases: [Evaluation, number][] = [
    [cp(0), 0],
    [cp(100), 0.182],
    [cp(-300), -0.502],
    [cp(1000), 0.951],
    [cp(5000), 0.951],
    [cp(-5000), -0.951],
    [mate(7, 'white'), 1],
    [mate(1, 'black'), -1],
    [mate(0, 'black'), -1],
  ];
  for (const [score, chances] of cases) {
    assert.ok(Math.abs(winningChances(score) - chances) < 0.001, `${JSON.stringify(score)}: ${winningChances(score)}`);
  }
});

test('a loss of winning chances earns its judgement from 0.1, 0.2 and 0.3 up', () => {
  const cases: [number, string | null][] = [
    [0, null],
    [0.099, null],
    [0.1, 'inaccuracy'],
    [0.199, 'inaccuracy'],
    [0.2, 'mistake'],
    [0.3, 'blunder'],
    [1.9, 'blunder'],
  ];
  for (const [loss, judgement] of cases) assert.equal(judge(loss), judgement, `loss ${loss}`);
});

test('each move is measured for its mover against the verdict before it', () => {
  // White keeps the balance, Black throws away 6 pawns, White gives back 2, Black plays the engine's move
  // (its small loss is the search's noise), and the last move has no score after it.
  const moves = ['e2e4', 'e7e5', 'g1f3', 'b8c6', 'f1c4'];
  const positions = [at(cp(30)), at(cp(20)), at(cp(600)), at(cp(400), 'b8c6'), at(cp(450)), at(null)];
  const reviews = reviewMoves(START_FEN, moves, positions);
  assert.deepEqual(
    reviews.map((r) => r && [r.mover, r.judgement, r.cpLoss]),
    [['white', null, 10], ['black', 'blunder', 580], ['white', 'inaccuracy', 200], ['black', null, 0], null],
  );
  // From a mate in 2 (1000 cp at the cap) to +4: winning chances 1 to 0.63.
  const lost = reviewMoves(START_FEN, ['e2e4'], [at(mate(2, 'white')), at(cp(400))])[0];
  assert.equal(lost?.judgement, 'blunder');
  assert.equal(lost?.cpLoss, 600);
});

test("with Black to move first, the first move is Black's", () => {
  const fen = '4k3/8/8/8/8/8/4P3/4K3 b - - 0 1';
  const [first, second] = reviewMoves(fen, ['e8d7', 'e2e4'], [at(cp(-50)), at(cp(250)), at(cp(-100))]);
  assert.equal(first?.mover, 'black');
  assert.equal(first?.judgement, 'blunder');
  assert.equal(second?.mover, 'white');
  assert.equal(second?.judgement, 'blunder');
});

test("the summary counts each side's judgements and averages its centipawn loss", () => {
  const r = (ply: number, mover: 'white' | 'black', cpLoss: number, judgement: 'inaccuracy' | 'mistake' | 'blunder' | null) => ({
    ply,
    mover,
    cpLoss,
    loss: 0,
    judgement,
  });
  const summary = summarise([
    r(1, 'white', 0, null),
    r(2, 'black', 60, 'inaccuracy'),
    r(3, 'white', 301, 'blunder'),
    null,
    r(5, 'white', 150, 'mistake'),
  ]);
  assert.deepEqual(summary.white, { inaccuracy: 0, mistake: 1, blunder: 1, averageCpLoss: 150 });
  assert.deepEqual(summary.black, { inaccuracy: 1, mistake: 0, blunder: 0, averageCpLoss: 60 });
  assert.equal(summarise([]).white.averageCpLoss, null);
});

test('scores are written as lichess writes them in a PGN', () => {
  const cases: [Evaluation, string | null][] = [
    [cp(25), '[%eval 0.25]'],
    [cp(0), '[%eval 0.00]'],
    [cp(-5), '[%eval -0.05]'],
    [cp(-150), '[%eval -1.50]'],
    [cp(1234), '[%eval 12.34]'],
    [mate(3, 'white'), '[%eval #3]'],
    [mate(2, 'black'), '[%eval #-2]'],
    [mate(0, 'white'), null],
  ];
  for (const [score, text] of cases) assert.equal(evalCommand(score), text);
  assert.deepEqual(
    ['inaccuracy', 'mistake', 'blunder'].map((j) => nagText(j as 'inaccuracy')),
    ['$6', '$2', '$4'],
  );
});
