import assert from 'node:assert/strict';
import { test } from 'node:test';
import { formatClock, formatCount, formatScore, formatSpeed, formatWhiteScore } from '../src/format.ts';

const W = '4k3/8/8/8/8/8/8/4K3 w - - 0 1';
const B = '4k3/8/8/8/8/8/8/4K3 b - - 0 1';

test("scores are shown from White's side, bounds turned with the side to move", () => {
  const cases: [Partial<{ cp: number; mate: number; bound: 'upper' | 'lower' }>, string, string][] = [
    [{ cp: 35 }, W, '+0.35'],
    [{ cp: 35 }, B, '-0.35'],
    [{ cp: 0 }, W, '0.00'],
    [{ cp: -120, bound: 'lower' }, W, '≥-1.20'],
    [{ cp: -120, bound: 'lower' }, B, '≤+1.20'],
    [{ cp: 50, bound: 'upper' }, W, '≤+0.50'],
    [{ cp: 50, bound: 'upper' }, B, '≥-0.50'],
    [{ mate: 3 }, W, 'Mate in 3 for White'],
    [{ mate: 3 }, B, 'Mate in 3 for Black'],
    [{ mate: -2 }, B, 'Mate in 2 for White'],
    [{}, W, '–'],
  ];
  for (const [score, fen, shown] of cases) {
    assert.equal(formatScore({ cp: null, mate: null, bound: null, ...score }, fen), shown, JSON.stringify(score));
  }
});

test('counts, speeds and clocks', () => {
  for (const [n, shown] of [
    [0, '0'],
    [999, '999'],
    [1500, '1.5 k'],
    [2_345_678, '2.35 M'],
  ] as const)
    assert.equal(formatCount(n), shown);
  assert.equal(formatCount(null), '–');
  assert.equal(formatSpeed(null), '–');
  assert.equal(formatSpeed(250000), '250.0 k/s');
  for (const [ms, shown] of [
    [300000, '5:00'],
    [9450, '0:09.4'],
    [-5, '0:00.0'],
    [3723000, '1:02:03'],
    [10000, '0:10'],
  ] as const) {
    assert.equal(formatClock(ms), shown);
  }
});

test("a review's scores, from White's side", () => {
  const cases: [Parameters<typeof formatWhiteScore>[0], string][] = [
    [{ kind: 'cp', cp: 25 }, '+0.25'],
    [{ kind: 'cp', cp: -130 }, '-1.30'],
    [{ kind: 'cp', cp: 0 }, '0.00'],
    [{ kind: 'mate', moves: 3, winner: 'white' }, '#3'],
    [{ kind: 'mate', moves: 2, winner: 'black' }, '#-2'],
    [{ kind: 'mate', moves: 0, winner: 'black' }, 'Checkmate, Black wins'],
  ];
  for (const [score, shown] of cases) assert.equal(formatWhiteScore(score), shown);
});
