import assert from 'node:assert/strict';
import { test } from 'node:test';
import { type ImportedGame, importPgn } from '../src/review/pgnimport.ts';
import { START_FEN } from '../src/rules.ts';

// As lichess exports a game with its analysis: evals and clocks in comments, judgements as marks and
// comments, the better line as a variation.
const lichess = `[Event "Rated blitz game"]
[Site "https://lichess.org/AbCdEfGh"]
[Date "2026.03.14"]
[White "alice"]
[Black "bob"]
[Result "1-0"]
[WhiteElo "1500"]
[BlackElo "1480"]
[Variant "Standard"]
[TimeControl "180+2"]
[ECO "C23"]
[Termination "Normal"]

1. e4 { [%eval 0.36] [%clk 0:03:00] } 1... e5 { [%eval 0.3] [%clk 0:03:00] } 2. Bc4 { [%eval 0.2] } 2... Nc6 { [%eval 0.25] }
3. Qh5 { [%eval 0.0] } 3... Nf6?? { (0.00 → #1) Checkmate is now unavoidable. g6 was best. } (3... g6 4. Qf3 Nf6) 4. Qxf7# { [%eval #0] } 1-0

`;

// As chess.com exports it: other tags, clocks, the black move numbered again.
const chesscom = `[Event "Live Chess"]
[Site "Chess.com"]
[Date "2026.03.14"]
[Round "-"]
[White "carol"]
[Black "dave"]
[Result "0-1"]
[CurrentPosition "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3"]
[Timezone "UTC"]
[ECO "A00"]
[TimeControl "600"]
[Termination "dave won by checkmate"]
[Link "https://www.chess.com/game/live/1"]

1. f3 {[%clk 0:09:58.1]} 1... e5 {[%clk 0:09:57]} 2. g4 {[%clk 0:09:55.2]} 2... Qh4# {[%clk 0:09:50]} 0-1
`;

const read = (text: string): ImportedGame => {
  const result = importPgn(text);
  assert.ok('game' in result, `refused: ${'error' in result ? result.error : ''}`);
  return result.game;
};

test('a game as lichess exports it, with evals, clocks, marks and a variation', () => {
  const game = read(lichess);
  assert.equal(game.startFen, START_FEN);
  assert.deepEqual(
    game.moves.map((m) => m.san),
    ['e4', 'e5', 'Bc4', 'Nc6', 'Qh5', 'Nf6', 'Qxf7#'],
  );
  assert.deepEqual(
    game.moves.map((m) => m.uci),
    ['e2e4', 'e7e5', 'f1c4', 'b8c6', 'd1h5', 'g8f6', 'h5f7'],
  );
  assert.equal(game.tags.White, 'alice');
  assert.equal(game.tags.Result, '1-0');
  assert.equal(game.tags.Round, undefined, 'a tag the text does not give is left out');
});

test('a game as chess.com exports it, with Windows line ends', () => {
  const game = read(chesscom.replace(/\n/g, '\r\n'));
  assert.deepEqual(
    game.moves.map((m) => m.uci),
    ['f2f3', 'e7e5', 'g2g4', 'd8h4'],
  );
  assert.equal(game.tags.Black, 'dave');
  assert.equal(game.tags.Round, '-');
});

test('a game from a set-up position with Black to move, castling and a promotion', () => {
  const game = read(`[SetUp "1"]
[FEN "r3k3/8/8/8/8/8/1p6/4K2R b Kq - 0 30"]

30... O-O-O 31. O-O b1=Q 32. Rxb1 *`);
  assert.equal(game.startFen, 'r3k3/8/8/8/8/8/1p6/4K2R b Kq - 0 30');
  assert.deepEqual(
    game.moves.map((m) => m.uci),
    ['e8c8', 'e1g1', 'b2b1q', 'f1b1'],
  );
  assert.equal(game.moves[2].san, 'b1=Q');
});

test('of several games, the first is read', () => {
  const game = read(`${lichess}\n${chesscom}`);
  assert.equal(game.moves.length, 7);
  assert.equal(game.tags.White, 'alice');
});

test('text that is not a game is refused with a reason in one line', () => {
  const cases: [string, RegExp][] = [
    ['1. e4 e5 2. Ke3 Nc6 *', /^White's move 2, Ke3, is not a legal move there$/],
    ['1. e4 e5 2. Nf3 Nf3 *', /^Black's move 2, Nf3, is not a legal move there$/],
    ['hello there', /hello/],
    ['', /no moves/],
    ['[Event "Empty"]\n\n*', /no moves/],
    ['1. e4 { a comment that never ends', /line 1, column \d+/],
    ['[FEN "8/8/8/8 w - - 0 1"]\n\n1. e4 *', /^the FEN tag is not a position that can be played: /],
    [
      '[Variant "Chess960"]\n[FEN "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9"]\n\n9. g3 *',
      /^only standard chess can be reviewed, and this game is Chess960$/,
    ],
    ['[Variant "Atomic"]\n\n1. e4 *', /^only standard chess can be reviewed, and this game is Atomic$/],
  ];
  for (const [text, reason] of cases) {
    const result = importPgn(text);
    assert.ok('error' in result, `read: ${text}`);
    assert.match(result.error, reason);
    assert.ok(!result.error.includes('\n'), result.error);
  }
});
