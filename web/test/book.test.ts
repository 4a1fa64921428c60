import assert from 'node:assert/strict';
import { test } from 'node:test';
import { bookMoves, readBook } from '../src/openings/book.ts';
import { START_FEN } from '../src/rules.ts';

// A book file from lines of moves, as the book builder writes it.
function bookFile(...lines: string[][]): Uint8Array {
  const code = (square: string) => 10 * (square.charCodeAt(0) - 96) + Number(square[1]);
  const bytes = [0];
  for (const line of lines) {
    for (const move of line) bytes.push(code(move.slice(0, 2)), code(move.slice(2, 4)));
    bytes.push(0);
  }
  return Uint8Array.from(bytes);
}

test('a book file reads back as its lines, a byte that is no square ending its line', () => {
  const bytes = bookFile(['e2e4', 'e7e5', 'g1f3'], ['d2d4'], ['a1h8']);
  assert.deepEqual(readBook(bytes), [['e2e4', 'e7e5', 'g1f3'], ['d2d4'], ['a1h8']]);
  // e2e4, then a broken move (file 9) and a move after it that no longer counts
  const broken = Uint8Array.from([0, 52, 54, 92, 11, 57, 55, 0, 42, 44, 0]);
  assert.deepEqual(readBook(broken), [['e2e4'], ['d2d4']]);
});

test("the book's moves after a game's moves carry the number of lines going on with each, most first", () => {
  const book = readBook(
    bookFile(
      ['e2e4', 'c7c5', 'g1f3'],
      ['e2e4', 'e7e5', 'g1f3'],
      ['e2e4', 'e7e5', 'f1c4'],
      ['e2e4', 'e7e5', 'g1f3', 'b8c6'],
      ['d2d4', 'd7d5'],
    ),
  );
  const after = (moves: string) => bookMoves(book, START_FEN, moves ? moves.split(' ') : []);
  assert.deepEqual(after(''), [
    { uci: 'e2e4', san: 'e4', weight: 4 },
    { uci: 'd2d4', san: 'd4', weight: 1 },
  ]);
  assert.deepEqual(after('e2e4 e7e5'), [
    { uci: 'g1f3', san: 'Nf3', weight: 2 },
    { uci: 'f1c4', san: 'Bc4', weight: 1 },
  ]);
  assert.deepEqual(after('e2e4 e7e5 g1f3 b8c6'), [], 'every line has ended');
  assert.deepEqual(after('c2c4'), [], 'out of the book');
  assert.deepEqual(bookMoves(book, 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1', []), [], 'another start');
});

test('castling and promotion are read from the squares; a move illegal in the position is left out', () => {
  const start = ['e2e4', 'e7e5', 'g1f3', 'b8c6', 'f1c4', 'g8f6'];
  const book = readBook(bookFile([...start, 'e1g1'], [...start, 'e1c1'], [...start, 'a1a8']));
  assert.deepEqual(bookMoves(book, START_FEN, start), [{ uci: 'e1g1', san: 'O-O', weight: 1 }]);
  const race = 'a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6'.split(' ');
  const promoting = readBook(bookFile([...race, 'b7a8']));
  assert.deepEqual(bookMoves(promoting, START_FEN, race), [{ uci: 'b7a8q', san: 'bxa8=Q', weight: 1 }]);
});
