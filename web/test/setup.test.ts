import assert from 'node:assert/strict';
import { test } from 'node:test';
import { EMPTY_BOARD, possibleCastling, START_BOARD, setupFen, setupOf } from '../src/editor/setup.ts';
import { checkFen, START_FEN } from '../src/rules.ts';

test('the start position and a FEN read back make the same FEN', () => {
  assert.equal(setupFen({ board: START_BOARD, turn: 'white', castling: 'KQkq' }), START_FEN);
  const fen = 'r3k2r/8/8/8/8/8/8/R3K2R b Kq - 0 1';
  assert.deepEqual(setupOf(fen), { board: 'r3k2r/8/8/8/8/8/8/R3K2R', turn: 'black', castling: 'Kq' });
  assert.equal(setupFen(setupOf(fen)), fen);
});

test('a castling right counts only while its king and rook stand on their squares', () => {
  const board = 'r3k3/8/8/8/8/8/8/4K2R';
  assert.equal(possibleCastling(board), 'Kq');
  assert.equal(setupFen({ board, turn: 'white', castling: 'KQkq' }), `${board} w Kq - 0 1`);
  assert.equal(possibleCastling(EMPTY_BOARD), '');
  assert.equal(setupFen({ board: EMPTY_BOARD, turn: 'black', castling: 'KQkq' }), `${EMPTY_BOARD} b - - 0 1`);
});

test('an illegal set-up is refused by the FEN check with its reason', () => {
  const cases: [string, RegExp][] = [
    [EMPTY_BOARD, /king/i],
    ['4k3/4R3/8/8/8/8/8/4K3', /not to move \(Black\) is in check/],
    ['P3k3/8/8/8/8/8/8/4K3', /pawns are on the edge rows/],
    ['4k3/pppppppp/p7/8/8/8/8/4K3', /more than 8 pawns/],
  ];
  for (const [board, reason] of cases) {
    const checked = checkFen(setupFen({ board, turn: 'white', castling: '' }));
    assert.ok(checked.error && reason.test(checked.error), `${board}: ${checked.error}`);
  }
  assert.equal(checkFen(setupFen({ board: '4k3/8/8/8/8/8/8/4K2R', turn: 'white', castling: 'K' })).error, undefined);
});
