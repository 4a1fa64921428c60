import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import { cannotMate, checkFen, fenFields, lineToSan, moveNumbers, numberedLine, replay, ruleResult, START_FEN } from '../src/rules.ts';

test('FEN checks: legal positions pass, completed with counters; others are refused with the reason', () => {
  assert.equal(checkFen('  4k3/8/8/8/8/8/8/4K3   w - -  ').error, undefined);
  const ok = checkFen('4k3/8/8/8/8/8/8/4K3 w - -');
  assert.equal(ok.error === undefined && ok.fen, '4k3/8/8/8/8/8/8/4K3 w - - 0 1');
  const refused: [string, RegExp][] = [
    ['', /empty/],
    ['not a position', /./],
    ['rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0', /./],
    ['4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1', /not to move \(Black\) is in check/],
    ['4k3/8/8/8/PPPPPPPP/PPPPPPPP/PPPPPPPP/4K3 w - - 0 1', /more than|edge rows/],
    ['4k3/8/8/8/8/8/8/4K3 w - - 0 1'.replace('4k3', 'qqqqkqqq').replace('/8/8/8/', '/qqqqqqqq/qqqqqqqq/8/'), /Black has more than 16 men/],
    ['4k3/8/8/8/8/8/8/4K3 w K - 0 1', /castling right "K"/],
    ['4k3/8/8/8/8/8/8/4K3 w - e6 0 1', /en-passant square e6/],
    ['4k3/8/8/3pP3/8/8/8/4K3 w - e6 0 1', /en-passant square e6/],
    ['P3k3/8/8/8/8/8/8/4K3 w - - 0 1', /first or last rank|edge rows/],
  ];
  for (const [fen, reason] of refused) {
    const checked = checkFen(fen);
    assert.ok(checked.error !== undefined && reason.test(checked.error), `${fen}: ${checked.error}`);
  }
  assert.equal(checkFen('4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1').error, undefined);
});

test('replay: the position after each ply, or null at the first illegal move', () => {
  const played = replay(START_FEN, ['e2e4', 'e7e5', 'g1f3']);
  assert.ok(played);
  assert.equal(played.fens.length, 4);
  assert.equal(played.fens[0], START_FEN);
  assert.equal(played.fens[2], 'rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2');
  assert.equal(played.chess.fen(), played.fens[3]);
  assert.equal(replay(START_FEN, ['e2e4', 'e2e4']), null);
  assert.equal(replay(START_FEN, ['e2e9']), null);
  assert.equal(replay('no fen', []), null);
});

test('move numbers from White or Black to move, and numbered lines', () => {
  const black = 'r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 3 12';
  assert.deepEqual(moveNumbers(black, 3), [
    { number: 12, white: false },
    { number: 13, white: true },
    { number: 13, white: false },
  ]);
  assert.deepEqual(moveNumbers(START_FEN, 2), [
    { number: 1, white: true },
    { number: 1, white: false },
  ]);
  assert.equal(numberedLine(black, ['Nf6', 'd4', 'exd4']), '12... Nf6 13. d4 exd4');
  assert.equal(numberedLine(START_FEN, ['e4', 'e5', 'Nf3']), '1. e4 e5 2. Nf3');
  assert.equal(numberedLine(START_FEN, []), '');
  assert.deepEqual(fenFields('8/8/8/8/8/8/8/k6K b Kq e3 0 40'), { turn: 'black', castling: 'Kq', ep: 'e3', fullmove: 40 });
  // The legal prefix of a line only.
  assert.deepEqual(lineToSan(START_FEN, ['g1f3', 'g8f6', 'f3g1', 'a1a8']), ['Nf3', 'Nf6', 'Ng1']);
});

test('results the rules decide, and who can still mate', () => {
  const cases: [string, string | null, RegExp | null][] = [
    ['7k/6Q1/6K1/8/8/8/8/8 b - - 0 1', '1-0', /Checkmate\. White wins/],
    ['k7/8/1Q6/8/8/8/8/7K b - - 0 1', '1/2-1/2', /Stalemate/],
    ['k7/8/8/8/8/8/8/6BK b - - 0 1', '1/2-1/2', /insufficient material/],
    ['k7/8/8/8/8/8/8/6RK b - - 99 80', null, null],
    ['k7/8/8/8/8/8/8/6RK b - - 100 80', '1/2-1/2', /fifty-move/],
  ];
  for (const [fen, result, text] of cases) {
    const got = ruleResult(new Chess(fen));
    assert.equal(got?.result ?? null, result, fen);
    if (text) assert.match(got!.text, text);
  }
  const repeated = new Chess();
  for (const san of ['Nf3', 'Nf6', 'Ng1', 'Ng8', 'Nf3', 'Nf6', 'Ng1', 'Ng8']) repeated.move(san);
  assert.match(ruleResult(repeated)!.text, /threefold/);
  const men = new Chess('k7/8/8/8/8/8/8/5NBK w - - 0 1');
  assert.equal(cannotMate(men, 'white'), false);
  assert.equal(cannotMate(men, 'black'), true);
  assert.equal(cannotMate(new Chess('k7/8/8/8/8/8/8/6NK w - - 0 1'), 'white'), true);
  assert.equal(cannotMate(new Chess('k7/p7/8/8/8/8/8/7K w - - 0 1'), 'black'), false);
});
