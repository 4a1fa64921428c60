// The game review's data: the setting a review ran at, the engine's verdict on each position, the
// judgement of each move, and the record kept with the game in localStorage.
import type { Colour } from '../colour.ts';
import { isUciMove } from '../uci.ts';

/** How hard the engine looks at each position: quick or deep (see SETTINGS for what each means). */
export type Setting = 'quick' | 'deep';

/** What each setting sends after "go", and how the page names it. A 40-move game (81 positions) takes
 * about 8 s at quick in headless Chromium on a busy two-core machine, and 80 s at deep, whose second
 * reaches depth 9 to 12 in most positions (7 in the hardest middle games). */
export const SETTINGS: Record<Setting, { go: string; label: string }> = {
  quick: { go: 'depth 7', label: 'quick: depth 7 per position' },
  deep: { go: 'movetime 1000', label: 'deep: 1 second per position' },
};

/** A score from White's point of view: centipawns, or a mate in `moves` moves by `winner`
 * (0 moves: the position on the board is checkmate). */
export type Evaluation = { kind: 'cp'; cp: number } | { kind: 'mate'; moves: number; winner: Colour };

/** The engine's verdict on one position of the game. */
export interface PositionResult {
  /** White's score; null when the engine gave none. */
  score: Evaluation | null;
  /** The engine's best move in coordinate notation (e2e4, e7e8q); null where the game is over. */
  best: string | null;
  /** The engine's line from this position in SAN, beginning with the best move. */
  line: string[];
}

export type Judgement = 'inaccuracy' | 'mistake' | 'blunder';

/** The judgement of one move: the mover's loss of winning chances (0..2, on the [-1, 1] scale) and of
 * centipawns (0..CP_CAP) against the engine's best move, and the judgement these earn, if any. */
export interface MoveReview {
  ply: number;
  mover: Colour;
  loss: number;
  cpLoss: number;
  judgement: Judgement | null;
}

/** A review as kept with its game: the verdict for each position, index 0 the start and index i the
 * position after ply i; null for positions not yet analysed (a review that was interrupted). */
export interface SavedReview {
  version: typeof REVIEW_VERSION;
  setting: Setting;
  positions: (PositionResult | null)[];
}

export const REVIEW_VERSION = 1;

/** A review with no position analysed yet, for a game of `plies` plies. */
export function freshReview(setting: Setting, plies: number): SavedReview {
  return { version: REVIEW_VERSION, setting, positions: new Array<PositionResult | null>(plies + 1).fill(null) };
}

/** Whether every position of the review has its verdict. */
export function isComplete(review: SavedReview): boolean {
  return review.positions.every((p) => p !== null);
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v);
const isCount = (v: unknown): v is number => Number.isInteger(v) && (v as number) >= 0;

function readScore(v: unknown): Evaluation | null | undefined {
  if (v === null) return null;
  if (!isObject(v)) return undefined;
  if (v.kind === 'cp' && Number.isInteger(v.cp)) return { kind: 'cp', cp: v.cp as number };
  if (v.kind === 'mate' && isCount(v.moves) && (v.winner === 'white' || v.winner === 'black')) {
    return { kind: 'mate', moves: v.moves, winner: v.winner };
  }
  return undefined;
}

function readPosition(v: unknown): PositionResult | null | undefined {
  if (v === null) return null;
  if (!isObject(v)) return undefined;
  const score = readScore(v.score);
  if (score === undefined) return undefined;
  if (v.best !== null && !(typeof v.best === 'string' && isUciMove(v.best))) return undefined;
  if (!Array.isArray(v.line) || !v.line.every((san) => typeof san === 'string')) return undefined;
  return { score, best: v.best, line: [...v.line] };
}

/** Reads a stored review of a game of `plies` plies. A record that is damaged, of another version, of
 * an unknown setting or of another length of game gives null: the game is then shown unreviewed. */
export function readReview(data: unknown, plies: number): SavedReview | null {
  if (!isObject(data) || data.version !== REVIEW_VERSION) return null;
  if (data.setting !== 'quick' && data.setting !== 'deep') return null;
  if (!Array.isArray(data.positions) || data.positions.length !== plies + 1) return null;
  const positions: (PositionResult | null)[] = [];
  for (const p of data.positions) {
    const read = readPosition(p);
    if (read === undefined) return null;
    positions.push(read);
  }
  return { version: REVIEW_VERSION, setting: data.setting, positions };
}
