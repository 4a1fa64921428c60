// The name of the opening of a position, found by the position itself, so that a game reaching it by
// another order of moves gets its name too.
import { OPENINGS, POSITIONS } from './eco.ts';
import { positionKey } from './key.ts';

export interface Opening {
  eco: string;
  name: string;
}

let table: Map<string, Opening> | null = null;

// The table is read on its first use.
function namedPositions(): Map<string, Opening> {
  if (table) return table;
  table = new Map();
  const openings = OPENINGS.trim().split('\n');
  let eco = '';
  for (const line of POSITIONS.split('\n')) {
    if (!line) continue;
    const [key, code, opening, variation] = line.split('\t');
    eco = code || eco;
    const name = openings[parseInt(opening, 36)];
    table.set(key, { eco, name: variation ? `${name}: ${variation}` : name });
  }
  return table;
}

/** The opening that names the position of a FEN, if any. */
export function openingOf(fen: string): Opening | null {
  return namedPositions().get(positionKey(fen)) ?? null;
}

/** The opening of a game shown at ply `ply`: the name of the latest named position up to it, from the
 * FENs of the game's positions (index 0 the start). */
export function gameOpening(fens: readonly string[], ply: number): Opening | null {
  for (let i = Math.min(ply, fens.length - 1); i >= 0; i--) {
    const opening = openingOf(fens[i]);
    if (opening) return opening;
  }
  return null;
}
