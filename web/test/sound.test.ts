import assert from 'node:assert/strict';
import { test } from 'node:test';
import { soundOf } from '../src/sound.ts';

test('a move sounds as the end of the game, a check, a capture or a plain move, in that order', () => {
  const cases: [{ san: string; captured?: string }, boolean, string][] = [
    [{ san: 'Nf3' }, false, 'move'],
    [{ san: 'exd5', captured: 'p' }, false, 'capture'],
    [{ san: 'Bxf7+', captured: 'p' }, false, 'check'],
    [{ san: 'Qh5+' }, false, 'check'],
    [{ san: 'Qxf7#', captured: 'p' }, true, 'end'],
    [{ san: 'Kg2' }, true, 'end'],
  ];
  for (const [move, over, kind] of cases) assert.equal(soundOf(move, over), kind, move.san);
});
