import assert from 'node:assert/strict';
import { test } from 'node:test';
import type { Claim } from '../src/protocol.ts';
import { claimResult, engineResignsResult, flagResult, illegalMoveResult, resignResult } from '../src/results.ts';
import type { GameResult } from '../src/types.ts';

test('a flag, a resignation or a refused move: the result and its words, from the player’s side', () => {
  const cases: [GameResult, GameResult][] = [
    [
      flagResult('white', 'white', 'Kelvo', false),
      { result: '0-1', text: 'You ran out of time. Kelvo wins.', termination: 'time forfeit' },
    ],
    [flagResult('white', 'black', 'Kelvo', false), { result: '0-1', text: 'Kelvo ran out of time. You win.', termination: 'time forfeit' }],
    [
      flagResult('black', 'white', 'Kelvo', true),
      { result: '1/2-1/2', text: 'Kelvo ran out of time, but White cannot mate. The game is drawn.', termination: 'time forfeit' },
    ],
    [resignResult('black', 'Kelvo'), { result: '1-0', text: 'You resigned. Kelvo wins.', termination: 'normal' }],
    [engineResignsResult('black', 'Kelvo'), { result: '0-1', text: 'Kelvo resigns. You win.', termination: 'normal' }],
    [
      illegalMoveResult('Kelvo', 'e2e5'),
      { result: '*', text: 'Kelvo answered with a move that is not legal here (e2e5). The game is stopped.', termination: 'abandoned' },
    ],
  ];
  for (const [made, expected] of cases) assert.deepEqual(made, expected);
});

test('the engine’s claim ends a game going on, names the reason of a draw the rules found, and changes nothing else', () => {
  const repetition: Claim = { result: '1/2-1/2', reason: 'threefold repetition' };
  const mate: Claim = { result: '1-0', reason: 'checkmate' };
  assert.deepEqual(claimResult(repetition, 'Kelvo', null), {
    result: '1/2-1/2',
    text: 'Kelvo claims a draw by threefold repetition.',
    termination: 'normal',
  });
  assert.deepEqual(claimResult(mate, 'Kelvo', null), { result: '1-0', text: 'Checkmate. Kelvo claims 1-0.', termination: 'normal' });
  const byRule: GameResult = { result: '1/2-1/2', text: 'Draw by threefold repetition.', termination: 'normal' };
  assert.deepEqual(claimResult(repetition, 'Kelvo', byRule), { ...byRule, text: 'Kelvo claims a draw by threefold repetition.' });
  const claimed = claimResult(repetition, 'Kelvo', null);
  assert.equal(claimResult(repetition, 'Kelvo', claimed), null, 'a claim already made');
  assert.equal(claimResult(mate, 'Kelvo', { result: '1-0', text: 'Checkmate. White wins.', termination: 'normal' }), null);
  assert.equal(claimResult(repetition, 'Kelvo', { result: '0-1', text: 'You resigned. Kelvo wins.', termination: 'normal' }), null);
});
