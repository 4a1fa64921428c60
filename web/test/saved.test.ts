import assert from 'node:assert/strict';
import { test } from 'node:test';
import { START_FEN } from '../src/rules.ts';
import { readSavedGame } from '../src/saved.ts';

// A record as the page's first version kept it.
const versionOne = {
  version: 1,
  id: 'abc',
  startFen: START_FEN,
  moves: [
    { uci: 'e2e4', san: 'e4', book: false },
    { uci: 'e7e5', san: 'e5', book: true },
  ],
  human: 'black',
  control: '5+3',
  level: 'd4',
  result: null,
  date: '2026-01-01T00:00:00.000Z',
  orientation: 'black',
  clock: { white: 290000, black: 301000 },
};

test('a record of the first version is read with the player on the same side and no review', () => {
  const game = readSavedGame(versionOne);
  assert.ok(game);
  assert.equal(game.version, 2);
  assert.deepEqual(game.players, { kind: 'engine', human: 'black' });
  assert.equal(game.review, null);
  assert.deepEqual(game.moves, versionOne.moves);
  assert.deepEqual(game.clock, versionOne.clock);
  assert.equal('human' in game, false);
});

test('a record of this version reads back as written, and a review that cannot be read is dropped', () => {
  const { human: _human, ...rest } = versionOne;
  const record = {
    ...rest,
    version: 2,
    players: { kind: 'imported', white: 'A', black: 'B' },
    result: { result: '0-1', text: 'Black won.', termination: 'normal' },
    review: null,
  };
  assert.deepEqual(readSavedGame(record), record);
  assert.deepEqual(readSavedGame({ ...record, review: { version: 1, setting: 'quick', positions: [] } }), record);
});

test('a damaged record gives nothing', () => {
  const damaged: unknown[] = [
    null,
    'text',
    [],
    42,
    {},
    { ...versionOne, version: 3 },
    { ...versionOne, human: 'green' },
    { ...versionOne, moves: 'e2e4' },
    { ...versionOne, moves: [{ uci: 'e2e9', san: 'e4' }] },
    { ...versionOne, moves: [{ san: 'e4' }] },
    { ...versionOne, clock: undefined },
    { ...versionOne, clock: { white: 'a lot', black: 1 } },
    { ...versionOne, result: { result: '2-0', text: '', termination: 'normal' } },
    { ...versionOne, result: { result: '1-0', text: 'x', termination: 'lost' } },
    { ...versionOne, orientation: 'up' },
    { ...versionOne, startFen: 7 },
    { ...versionOne, version: 2 },
  ];
  for (const record of damaged) assert.equal(readSavedGame(record), null, JSON.stringify(record));
});
