import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Chess } from 'chess.js';
import { pgnText } from '../src/pgn.ts';
import { annotatedPgn } from '../src/review/annotate.ts';
import type { PositionResult } from '../src/review/types.ts';
import { replay, START_FEN } from '../src/rules.ts';
import type { Game } from '../src/types.ts';

function gameOf(startFen: string, sans: string[], result: Game['result']): Game {
  const chess = new Chess(startFen);
  const moves = sans.map((san) => {
    const m = chess.move(san);
    return { uci: m.from + m.to + (m.promotion ?? ''), san: m.san, book: false };
  });
  return {
    id: 'g',
    startFen,
    moves,
    players: { kind: 'engine', human: 'white' },
    control: '3+2',
    level: 'full',
    result,
    date: '2026-03-04T10:00:00.000Z',
    orientation: 'white',
    review: null,
  };
}

test('the PGN reads back: tags, moves, result, marks and comments', () => {
  const sans = ['e4', 'e5', 'Qh5', 'Nc6', 'Bc4', 'Nf6', 'Qxf7#'];
  const game = gameOf(START_FEN, sans, { result: '1-0', text: 'Checkmate. White wins.', termination: 'normal' });
  const text = pgnText(game, 'Player', 'Kelvo 4.13.1', (ply) =>
    ply === 6 ? { nag: '$4', comment: '[%eval #1]' } : { comment: '[%eval 0.25]' },
  );
  const parsed = new Chess();
  parsed.loadPgn(text);
  assert.deepEqual(parsed.history(), sans);
  assert.deepEqual(
    { ...parsed.getHeaders() },
    {
      Event: 'Casual game',
      Site: 'Kelvo in the browser',
      Date: '2026.03.04',
      Round: '-',
      White: 'Player',
      Black: 'Kelvo 4.13.1',
      Result: '1-0',
      TimeControl: '180+2',
      Termination: 'normal',
    },
  );
  assert.match(
    text.replace(/\s+/g, ' '),
    /3\. Bc4 \{ \[%eval 0\.25\] \} 3\.\.\. Nf6 \$4 \{ \[%eval #1\] \} 4\. Qxf7# \{ \[%eval 0\.25\] Checkmate\. White wins\. \} 1-0 $/,
  );
  assert.ok(
    text.split('\n').every((line) => line.length <= 80),
    'a line is longer than 80 characters',
  );
});

test('a game from a set-up position with Black to move, unfinished, no notes', () => {
  const fen = '4k3/8/8/8/8/8/4P3/4K3 b - - 0 30';
  const game = gameOf(fen, ['Kd7', 'e4', 'Ke6'], null);
  const text = pgnText(game, 'Player', 'Kelvo');
  assert.match(text, /\[SetUp "1"\]\n\[FEN "4k3\/8\/8\/8\/8\/8\/4P3\/4K3 b - - 0 30"\]/);
  assert.match(text, /\n\n30\.\.\. Kd7 31\. e4 Ke6 \*\n$/);
  const parsed = new Chess();
  parsed.loadPgn(text);
  assert.equal(
    parsed.fen(),
    replay(
      fen,
      game.moves.map((m) => m.uci),
    )!.chess.fen(),
  );
  assert.equal(parsed.getHeaders().Result, '*');
});

test('a reviewed game’s PGN: the score after each move, and the judgement of the moves that lost', () => {
  const sans = ['e4', 'e5', 'Qh5', 'Nc6', 'Bc4', 'Nf6', 'Qxf7#'];
  const game = gameOf(START_FEN, sans, { result: '1-0', text: 'Checkmate. White wins.', termination: 'normal' });
  const cp = (v: number): PositionResult => ({ score: { kind: 'cp', cp: v }, best: null, line: [] });
  game.review = {
    version: 1,
    setting: 'quick',
    positions: [
      cp(20),
      cp(30),
      cp(25),
      cp(10),
      cp(15),
      // Nf6 lets the mate in: a blunder; Qxf7# is the best move, with no score on the board.
      { score: { kind: 'cp', cp: 0 }, best: 'g7g6', line: [] },
      { score: { kind: 'mate', moves: 1, winner: 'white' }, best: 'h5f7', line: ['Qxf7#'] },
      { score: { kind: 'mate', moves: 0, winner: 'white' }, best: null, line: [] },
    ],
  };
  const text = annotatedPgn(game, 'Player', 'Kelvo').replace(/\s+/g, ' ');
  assert.match(text, /1\. e4 \{ \[%eval 0\.30\] \} 1\.\.\. e5 \{ \[%eval 0\.25\] \}/);
  assert.match(text, /3\.\.\. Nf6 \$4 \{ \[%eval #1\] \} 4\. Qxf7# \{ Checkmate\. White wins\. \} 1-0 $/);
  assert.equal((text.match(/\$\d/g) ?? []).length, 1, 'only the blunder is marked');
  game.review = null;
  assert.equal(annotatedPgn(game, 'Player', 'Kelvo'), pgnText(game, 'Player', 'Kelvo'));
});
