// Learning from one's mistakes after a review: the player's own moves judged mistakes (?) and blunders
// (??) become exercises, each asking for a better move in the position before it. A move is accepted
// when it is the review's best move, or when a short search finds that it gives away less than
// ACCEPTED_LOSS of winning chances against the best move. What came of each exercise is kept with the
// game.
import type { Colour } from '../colour.ts';
import type { Evaluation, MoveReview, PositionResult } from '../review/types.ts';
import { winningChances } from '../review/winchances.ts';
import type { Lessons } from '../types.ts';

/** The largest loss of winning chances, on the [-1, 1] scale, of a move accepted in place of the best. */
export const ACCEPTED_LOSS = 0.05;

export interface Exercise {
  /** The ply of the poor move: the exercise's position is the one before it, index ply - 1. */
  ply: number;
  mover: Colour;
  judgement: 'mistake' | 'blunder';
  /** The review's best move there, in coordinate notation. */
  best: string;
}

/** The exercises of a reviewed game for the player of `side`: their moves judged mistakes and blunders
 * where the review has a best move, in the order of the game. */
export function exercisesOf(
  moves: readonly (MoveReview | null)[],
  positions: readonly (PositionResult | null)[],
  side: Colour,
): Exercise[] {
  const exercises: Exercise[] = [];
  for (const move of moves) {
    if (!move || move.mover !== side || (move.judgement !== 'mistake' && move.judgement !== 'blunder')) continue;
    const best = positions[move.ply - 1]?.best;
    if (best) exercises.push({ ply: move.ply, mover: side, judgement: move.judgement, best });
  }
  return exercises;
}

/** The mover's loss of winning chances in playing a move scored `tried` (White's view, from the same
 * search) in place of the best move, scored `best`. */
export function lossAgainstBest(mover: Colour, best: Evaluation, tried: Evaluation): number {
  const sign = mover === 'white' ? 1 : -1;
  return Math.max(0, sign * (winningChances(best) - winningChances(tried)));
}

/** Whether a move tried in an exercise is accepted: the best move itself, or one whose search shows a
 * loss under ACCEPTED_LOSS (the scores of the positions after the best move and after the move tried). */
export function accepts(exercise: Exercise, uci: string, scores?: { best: Evaluation; tried: Evaluation }): boolean {
  if (uci === exercise.best) return true;
  return !!scores && lossAgainstBest(exercise.mover, scores.best, scores.tried) < ACCEPTED_LOSS;
}

/** How many of the exercises were solved. */
export function solvedCount(exercises: readonly Exercise[], lessons: Lessons): number {
  return exercises.filter((e) => lessons[e.ply] === 'solved').length;
}

/** The first exercise, from index `from` on and round to the start, that has no result yet; -1 when all
 * have one. */
export function nextOpen(exercises: readonly Exercise[], lessons: Lessons, from: number): number {
  for (let k = 0; k < exercises.length; k++) {
    const i = (from + k) % exercises.length;
    if (!lessons[exercises[i].ply]) return i;
  }
  return -1;
}

/** Reads the results kept with a game of `plies` plies: entries that do not fit are dropped. */
export function readLessons(data: unknown, plies: number): Lessons {
  const lessons: Lessons = {};
  if (typeof data !== 'object' || data === null || Array.isArray(data)) return lessons;
  for (const [key, value] of Object.entries(data)) {
    const ply = Number(key);
    if (Number.isInteger(ply) && ply >= 1 && ply <= plies && (value === 'solved' || value === 'shown')) lessons[ply] = value;
  }
  return lessons;
}
