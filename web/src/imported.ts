// A game read from a pasted PGN, as the page keeps a game: the players the PGN names, its result and its
// date; it is over, to be browsed and reviewed, not played on.
import type { ImportedGame } from './review/pgnimport.ts';
import type { Game, Outcome } from './types.ts';

const RESULT_TEXTS: Record<Outcome, string> = {
  '1-0': 'White won.',
  '0-1': 'Black won.',
  '1/2-1/2': 'The game was drawn.',
  '*': 'The game was not finished.',
};

/** An ISO time from a PGN date ("2024.03.05"), at noon so that every time zone keeps the day; `now` if
 * the date is missing or not a day. */
export function isoOfPgnDate(date: string | undefined, now: Date): string {
  const m = /^(\d{4})\.(\d{2})\.(\d{2})$/.exec(date ?? '');
  const d = m ? new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 12) : now;
  return Number.isNaN(d.getTime()) ? now.toISOString() : d.toISOString();
}

export function importedGame(read: ImportedGame, id: string, now = new Date()): Game {
  const { startFen, moves, tags } = read;
  const score = (['1-0', '0-1', '1/2-1/2'].includes(tags.Result) ? tags.Result : '*') as Outcome;
  return {
    id,
    startFen,
    moves: moves.map((m) => ({ uci: m.uci, san: m.san, book: false })),
    players: { kind: 'imported', white: tags.White ?? 'White', black: tags.Black ?? 'Black' },
    control: '-',
    level: 'full',
    result: { result: score, text: RESULT_TEXTS[score], termination: 'normal' },
    date: isoOfPgnDate(tags.Date, now),
    orientation: 'white',
    review: null,
  };
}
