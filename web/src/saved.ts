// The game kept in the browser's storage, written with a version and read back with care: a record that
// is damaged gives null, and one of the earlier version is brought up to date.

import type { Colour } from './colour.ts';
import { readLessons } from './learn/lessons.ts';
import { readReview } from './review/types.ts';
import { readStored, writeStored } from './storage.ts';
import { FIRST_BOARD_KEY, GAME_KEY } from './storagekeys.ts';
import type { ClockTimes, Game, GameResult, MoveRecord, Players, SavedGame } from './types.ts';
import { isUciMove } from './uci.ts';

const GAMES_KEY = 'kelvo.games';

/** How many earlier games the list keeps; the oldest go first. */
const KEPT_GAMES = 20;

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const isString = (v: unknown): v is string => typeof v === 'string';
const isColour = (v: unknown): v is Colour => v === 'white' || v === 'black';
const isTime = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

function readMove(v: unknown): MoveRecord | null {
  if (!isObject(v) || !isString(v.uci) || !isUciMove(v.uci) || !isString(v.san)) return null;
  return { uci: v.uci, san: v.san, book: v.book === true };
}

function readResult(v: unknown): GameResult | null | undefined {
  if (v === null) return null;
  if (!isObject(v) || !isString(v.text)) return undefined;
  if (!['1-0', '0-1', '1/2-1/2', '*'].includes(v.result as string)) return undefined;
  if (!['normal', 'time forfeit', 'abandoned'].includes(v.termination as string)) return undefined;
  return { result: v.result, text: v.text, termination: v.termination } as GameResult;
}

function readPlayers(v: Record<string, unknown>): Players | null {
  if (v.version === 1) return isColour(v.human) ? { kind: 'engine', human: v.human } : null;
  const p = v.players;
  if (!isObject(p)) return null;
  if (p.kind === 'engine' && isColour(p.human)) return { kind: 'engine', human: p.human };
  if (p.kind === 'imported' && isString(p.white) && isString(p.black)) return { kind: 'imported', white: p.white, black: p.black };
  return null;
}

/** A stored game record, checked field by field. The moves' legality is checked when the game is replayed. */
export function readSavedGame(v: unknown): SavedGame | null {
  if (!isObject(v) || (v.version !== 1 && v.version !== 2)) return null;
  if (![v.id, v.startFen, v.control, v.level, v.date].every(isString) || !isColour(v.orientation)) return null;
  if (!Array.isArray(v.moves)) return null;
  const moves = v.moves.map(readMove);
  if (moves.some((m) => m === null)) return null;
  const players = readPlayers(v);
  const result = readResult(v.result);
  const clock = v.clock;
  if (!players || result === undefined || !isObject(clock) || !isTime(clock.white) || !isTime(clock.black)) return null;
  return {
    version: 2,
    id: v.id as string,
    startFen: v.startFen as string,
    moves: moves as MoveRecord[],
    players,
    control: v.control as string,
    level: v.level as string,
    result,
    date: v.date as string,
    orientation: v.orientation,
    // A review that cannot be read is dropped, and the game kept without it.
    review: readReview(v.review, moves.length),
    ...(v.lessons !== undefined && { lessons: readLessons(v.lessons, moves.length) }),
    clock: { white: clock.white, black: clock.black } satisfies ClockTimes,
  };
}

export function loadGame(): SavedGame | null {
  return readSavedGame(readStored(GAME_KEY));
}

/** Keeps the game, whose position is `fen`; and for the page's next start, which draws the board before
 * its script has loaded (firstboard.ts), that position's pieces and the side the board is turned to. */
export function saveGame(game: Game, clock: ClockTimes, fen: string): void {
  const record: SavedGame = { ...game, version: 2, clock };
  writeStored(GAME_KEY, record);
  try {
    localStorage.setItem(FIRST_BOARD_KEY, `${fen.split(' ')[0]} ${game.orientation}`);
  } catch {
    // As writeStored: the page still plays.
  }
}

/** The earlier games, newest first; records that cannot be read are left out. */
export function loadGames(): SavedGame[] {
  const list = readStored(GAMES_KEY);
  return Array.isArray(list) ? list.map(readSavedGame).filter((g) => g !== null) : [];
}

/** Keeps the newest KEPT_GAMES of the earlier games, and answers them. */
export function saveGames(games: SavedGame[]): SavedGame[] {
  const kept = games.slice(0, KEPT_GAMES);
  writeStored(GAMES_KEY, kept);
  return kept;
}
