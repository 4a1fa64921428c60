import assert from 'node:assert/strict';
import { test } from 'node:test';
import { gameOpening, openingOf } from '../src/openings/openings.ts';
import { replay, START_FEN } from '../src/rules.ts';

const fensOf = (ucis: string) => replay(START_FEN, ucis.split(' '))!.fens;

test('a position gets its name whatever the order of the moves that reached it', () => {
  const orders = ['d2d4 g8f6 c2c4 e7e6 b1c3 f8b4', 'c2c4 e7e6 b1c3 g8f6 d2d4 f8b4', 'c2c4 g8f6 b1c3 e7e6 d2d4 f8b4'];
  const names = orders.map((order) => {
    const fens = fensOf(order);
    return openingOf(fens[fens.length - 1]);
  });
  assert.equal(names[0]?.eco, 'E20');
  assert.match(names[0]!.name, /Nimzo-Indian/);
  assert.deepEqual(names[1], names[0]);
  assert.deepEqual(names[2], names[0]);
});

test('the en-passant square and the counters do not matter, the side to move and castling rights do', () => {
  const sicilian = openingOf('rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 2');
  assert.equal(sicilian?.eco, 'B20');
  assert.deepEqual(openingOf('rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 5 9'), sicilian);
  assert.equal(openingOf('rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2'), null);
  assert.equal(openingOf('rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w kq - 0 2'), null);
  assert.equal(openingOf(START_FEN), null);
});

test('a game keeps the name of its latest named position once it leaves the table', () => {
  const fens = fensOf('e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6 h1g1 h8g8 g1h1');
  const najdorf = gameOpening(fens, 10);
  assert.equal(najdorf?.eco, 'B90');
  assert.match(najdorf!.name, /Najdorf/);
  assert.deepEqual(gameOpening(fens, fens.length - 1), najdorf);
  assert.equal(gameOpening(fens, 2)?.eco, 'B20');
  assert.equal(gameOpening(fens, 0), null);
});
