import assert from 'node:assert/strict';
import { test } from 'node:test';
import { importedGame } from '../src/imported.ts';
import { pgnText } from '../src/pgn.ts';
import { importPgn } from '../src/review/pgnimport.ts';

const now = new Date(2026, 0, 2, 9);

function read(pgn: string) {
  const r = importPgn(pgn);
  assert.ok('game' in r, JSON.stringify(r));
  return r.game;
}

test('a pasted game keeps its players, result, date and moves, and writes back as the same PGN game', () => {
  const game = importedGame(read('[White "Ann"]\n[Black "Bob"]\n[Date "2024.03.05"]\n[Result "0-1"]\n\n1. f3 e5 2. g4 Qh4# 0-1'), 'x', now);
  assert.deepEqual(game.players, { kind: 'imported', white: 'Ann', black: 'Bob' });
  assert.deepEqual(game.result, { result: '0-1', text: 'Black won.', termination: 'normal' });
  assert.equal(new Date(game.date).getDate(), 5);
  assert.deepEqual(
    game.moves.map((m) => m.uci),
    ['f2f3', 'e7e5', 'g2g4', 'd8h4'],
  );
  const again = read(pgnText(game, 'Ann', 'Bob'));
  assert.deepEqual(again.moves, read('1. f3 e5 2. g4 Qh4#').moves);
  assert.equal(again.tags.Date, '2024.03.05');
  assert.equal(again.tags.Result, '0-1');
});

test('a game without tags: placeholder names, unfinished, dated now; a set-up start kept', () => {
  const game = importedGame(read('[FEN "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"]\n[SetUp "1"]\n\n1. e4 Kd7 *'), 'y', now);
  assert.deepEqual(game.players, { kind: 'imported', white: 'White', black: 'Black' });
  assert.equal(game.result?.result, '*');
  assert.equal(game.date, now.toISOString());
  assert.equal(game.startFen, '4k3/8/8/8/8/8/4P3/4K3 w - - 0 1');
});
