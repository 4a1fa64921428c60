import assert from 'node:assert/strict';
import { test } from 'node:test';
import { freshReview, isComplete, readReview } from '../src/review/types.ts';

const review = {
  version: 1,
  setting: 'deep',
  positions: [
    { score: { kind: 'cp', cp: 31 }, best: 'e2e4', line: ['e4', 'e5'] },
    { score: { kind: 'mate', moves: 3, winner: 'black' }, best: 'e7e8q', line: ['e8=Q'] },
    null,
  ],
};

test('a stored review reads back as written, through JSON', () => {
  const read = readReview(JSON.parse(JSON.stringify(review)), 2);
  assert.deepEqual(read, review);
  assert.equal(read && isComplete(read), false);
  const fresh = freshReview('quick', 2);
  assert.deepEqual(readReview(fresh, 2), fresh);
  assert.equal(isComplete(readReview({ ...review, positions: [review.positions[0]] }, 0)!), true);
});

test('a damaged, older or mismatched review reads as none', () => {
  const position = review.positions[0]!;
  const damaged: [unknown, number][] = [
    [null, 2],
    ['review', 2],
    [[], 2],
    [review, 3],
    [{ ...review, version: 0 }, 2],
    [{ ...review, setting: 'slow' }, 2],
    [{ ...review, positions: 'none' }, 2],
    [{ ...review, positions: [position, 7, null] }, 2],
    [{ ...review, positions: [{ ...position, score: { kind: 'cp', cp: 0.5 } }, null, null] }, 2],
    [{ ...review, positions: [{ ...position, score: { kind: 'mate', moves: -1, winner: 'white' } }, null, null] }, 2],
    [{ ...review, positions: [{ ...position, score: { kind: 'mate', moves: 1, winner: 'red' } }, null, null] }, 2],
    [{ ...review, positions: [{ ...position, score: { kind: 'pawns', cp: 1 } }, null, null] }, 2],
    [{ ...review, positions: [{ ...position, best: 'e2e9' }, null, null] }, 2],
    [{ ...review, positions: [{ ...position, line: 'e4' }, null, null] }, 2],
    [{ ...review, positions: [{ ...position, line: [4] }, null, null] }, 2],
    [{ score: position.score, best: 'e2e4' }, 0],
  ];
  for (const [record, plies] of damaged) assert.equal(readReview(record, plies), null, JSON.stringify(record));
});
