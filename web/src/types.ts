// The page's shared data: time controls, the game as it is kept, and the engine's search reports.
import type { Colour } from './colour.ts';
import type { SavedReview } from './review/types.ts';

/** A time control: a fixed time for each of the engine's moves (the player has no clock), or a base time
 * for the whole game plus an increment for each move, both in seconds. */
export type TimeControl = { id: string; group: string } & (
  | { kind: 'move'; seconds: number }
  | { kind: 'clock'; base: number; inc: number }
);

export interface MoveRecord {
  uci: string;
  san: string;
  /** Played from the engine's opening book. */
  book: boolean;
}

export type Outcome = '1-0' | '0-1' | '1/2-1/2' | '*';
export type Termination = 'normal' | 'time forfeit' | 'abandoned';

export interface GameResult {
  result: Outcome;
  text: string;
  termination: Termination;
}

/** Who sat at each side: the player and the engine in a game played here, or the names a PGN gave. */
export type Players = { kind: 'engine'; human: Colour } | { kind: 'imported'; white: string; black: string };

export interface Game {
  id: string;
  startFen: string;
  moves: MoveRecord[];
  players: Players;
  /** The time control's and the strength level's ids. */
  control: string;
  level: string;
  result: GameResult | null;
  /** When the game began, ISO 8601. */
  date: string;
  orientation: Colour;
  review: SavedReview | null;
  /** What came of the exercises made from the review's mistakes, by ply (absent before any). */
  lessons?: Lessons;
}

/** What came of an exercise made from a review's mistake: a good move found, or the answer shown before
 * one was. */
export type ExerciseResult = 'solved' | 'shown';

/** The results of a game's exercises, by the ply of each exercise's move. */
export type Lessons = Record<number, ExerciseResult>;

/** Milliseconds left on each clock. */
export type ClockTimes = Record<Colour, number>;

/** The game as kept in the browser's storage. Version 1 had one `human` field in place of `players`,
 * and no review. */
export interface SavedGame extends Game {
  version: 2;
  clock: ClockTimes;
}

/** One report of a search: the engine's score for the side to move, in centipawns or as a mate distance
 * (positive: the side to move mates), and the line it expects, in coordinate notation. */
export interface SearchInfo {
  depth: number;
  cp: number | null;
  mate: number | null;
  bound: 'upper' | 'lower' | null;
  /** Milliseconds searched. */
  time: number | null;
  nodes: number | null;
  nps: number | null;
  pv: string[];
}
