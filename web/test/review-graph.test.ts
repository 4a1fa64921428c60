import assert from 'node:assert/strict';
import { test } from 'node:test';
import { areaPath, graphPoints, linePath, nearestPly } from '../src/review/graph.ts';
import type { Evaluation } from '../src/review/types.ts';

const size = { width: 300, height: 100 };
const cp = (v: number): Evaluation => ({ kind: 'cp', cp: v });

test('a point for each move: the first at the left, the last at the right, White up and mates at the edges', () => {
  const scores: (Evaluation | null)[] = [
    cp(20),
    cp(0),
    { kind: 'mate', moves: 2, winner: 'white' },
    cp(-9000),
    { kind: 'mate', moves: 0, winner: 'black' },
  ];
  const points = graphPoints(scores, size);
  assert.deepEqual(
    points.map((p) => p.ply),
    [1, 2, 3, 4],
  );
  assert.deepEqual(
    points.map((p) => p.x),
    [0, 100, 200, 300],
  );
  assert.equal(points[0].y, 50);
  assert.equal(points[1].y, 0);
  assert.ok(points[2].y > 95 && points[2].y < 100, 'a lost position is near the bottom, short of a mate');
  assert.equal(points[3].y, 100);
  assert.deepEqual(
    graphPoints([cp(0), cp(0)], size).map((p) => p.x),
    [150],
    'a single move in the middle',
  );
});

test('the line and the area are broken where a position has no score', () => {
  const points = graphPoints([null, cp(0), cp(0), null, cp(0), cp(0)], size);
  assert.equal(linePath(points), 'M0 50 L75 50 M225 50 L300 50');
  assert.equal(areaPath(points, size), 'M0 100 L0 50 L75 50 L75 100 Z M225 100 L225 50 L300 50 L300 100 Z');
});

test('the nearest move to a point across, held to the game', () => {
  const cases: [number, number, number][] = [
    [0, 5, 1],
    [37, 5, 1],
    [38, 5, 2],
    [299, 5, 5],
    [-40, 5, 1],
    [900, 5, 5],
    [123, 1, 1],
  ];
  for (const [x, plies, ply] of cases) assert.equal(nearestPly(x, plies, size), ply, `x ${x} of ${plies} plies`);
});
