import assert from 'node:assert/strict';
import { test } from 'node:test';
import { accepts, exercisesOf, lossAgainstBest, nextOpen, readLessons, solvedCount } from '../src/learn/lessons.ts';
import type { Evaluation, MoveReview, PositionResult } from '../src/review/types.ts';

const cp = (value: number): Evaluation => ({ kind: 'cp', cp: value });
const judged = (ply: number, judgement: MoveReview['judgement']): MoveReview => ({
  ply,
  mover: ply % 2 ? 'white' : 'black',
  loss: 0,
  cpLoss: 0,
  judgement,
});
const at = (best: string | null): PositionResult => ({ score: cp(0), best, line: [] });

test("the exercises are the player's own mistakes and blunders with a best move, not inaccuracies nor the other side's", () => {
  const moves = [
    judged(1, 'blunder'),
    judged(2, 'blunder'),
    judged(3, 'inaccuracy'),
    null,
    judged(5, 'mistake'),
    judged(6, null),
    judged(7, 'mistake'),
  ];
  const positions = [at('e2e4'), at('e7e5'), at('g1f3'), at('b8c6'), at('f1b5'), at('a7a6'), at(null), at(null)];
  assert.deepEqual(exercisesOf(moves, positions, 'white'), [
    { ply: 1, mover: 'white', judgement: 'blunder', best: 'e2e4' },
    { ply: 5, mover: 'white', judgement: 'mistake', best: 'f1b5' },
  ]);
  assert.deepEqual(
    exercisesOf(moves, positions, 'black').map((e) => e.ply),
    [2],
  );
});

test('a move is accepted when it is the best one, or loses less than 0.05 of winning chances against it', () => {
  const white = { ply: 1, mover: 'white' as const, judgement: 'mistake' as const, best: 'e2e4' };
  const black = { ...white, ply: 2, mover: 'black' as const, best: 'e7e5' };
  assert.equal(accepts(white, 'e2e4'), true);
  assert.equal(accepts(white, 'd2d4'), false, 'another move needs a search');
  // +100 cp gives White 0.18 of winning chances; +80 cp 0.146; +60 cp 0.11
  assert.equal(accepts(white, 'd2d4', { best: cp(100), tried: cp(80) }), true);
  assert.equal(accepts(white, 'd2d4', { best: cp(100), tried: cp(60) }), false);
  assert.equal(accepts(white, 'd2d4', { best: cp(100), tried: cp(300) }), true, 'better than the best');
  assert.equal(accepts(black, 'c7c5', { best: cp(-100), tried: cp(-80) }), true);
  assert.equal(accepts(black, 'c7c5', { best: cp(-100), tried: cp(-60) }), false);
  const mate: Evaluation = { kind: 'mate', moves: 3, winner: 'white' };
  assert.equal(accepts(white, 'd1h5', { best: mate, tried: cp(1000) }), true, 'a won position stays won');
  assert.equal(accepts(white, 'd1h5', { best: mate, tried: cp(400) }), false);
  assert.ok(Math.abs(lossAgainstBest('black', cp(-100), cp(100)) - 0.36) < 0.01);
});

test('results are counted, the next open exercise is found round the list, and a kept record is read with care', () => {
  const exercises = [3, 9, 15].map((ply) => ({ ply, mover: 'white' as const, judgement: 'blunder' as const, best: 'a2a3' }));
  const lessons = readLessons({ 3: 'solved', 9: 'shown', 20: 'solved', 15: 'won', x: 'solved' }, 16);
  assert.deepEqual(Object.entries(lessons), [
    ['3', 'solved'],
    ['9', 'shown'],
  ]);
  assert.equal(solvedCount(exercises, lessons), 1);
  assert.equal(nextOpen(exercises, lessons, 0), 2);
  assert.equal(nextOpen(exercises, { ...lessons, 15: 'solved' }, 1), -1);
  assert.equal(nextOpen(exercises, { 15: 'shown' }, 2), 0);
  assert.deepEqual(readLessons(null, 10), {});
  assert.deepEqual(readLessons(['solved'], 10), {});
});
