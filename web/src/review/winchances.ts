// Winning chances and the judgement of moves, as the large chess sites make them: a score becomes the
// mover's winning chances through a logistic curve, and a move is judged by how much of them it gives
// away against the engine's best move.

import type { Colour } from '../colour.ts';
import { fenFields } from '../rules.ts';
import type { Evaluation, Judgement, MoveReview, PositionResult } from './types.ts';

/** Centipawn scores are held to ±CP_CAP before any use; a mate counts as CP_CAP for the mating side. */
export const CP_CAP = 1000;

/** The logistic curve's slope, lichess's: +100 cp gives White 0.18 (59% expected score), +300 cp 0.50. */
export const SLOPE = 0.00368208;

/** The least loss of winning chances, on the [-1, 1] scale, for each judgement (lichess's thresholds). */
export const THRESHOLDS: Record<Judgement, number> = { inaccuracy: 0.1, mistake: 0.2, blunder: 0.3 };

/** The mark each judgement puts after a move in the move list. */
export const MARKS: Record<Judgement, string> = { inaccuracy: '?!', mistake: '?', blunder: '??' };

/** The PGN numeric annotation glyph of each judgement: $6 dubious, $2 poor, $4 very poor move. */
export const NAGS: Record<Judgement, number> = { inaccuracy: 6, mistake: 2, blunder: 4 };

/** White's score in centipawns held to ±CP_CAP, a mate at the cap. */
export function cappedCp(score: Evaluation): number {
  if (score.kind === 'mate') return score.winner === 'white' ? CP_CAP : -CP_CAP;
  return Math.max(-CP_CAP, Math.min(CP_CAP, score.cp));
}

/** White's winning chances on [-1, 1]: 2 / (1 + exp(-SLOPE × cp)) − 1 of the capped centipawns, so that
 * ±1000 cp gives ±0.95; a mate is at the edge, ±1. */
export function winningChances(score: Evaluation): number {
  if (score.kind === 'mate') return score.winner === 'white' ? 1 : -1;
  return 2 / (1 + Math.exp(-SLOPE * cappedCp(score))) - 1;
}

/** The judgement a loss of winning chances earns, or null for a good enough move. */
export function judge(loss: number): Judgement | null {
  if (loss >= THRESHOLDS.blunder) return 'blunder';
  if (loss >= THRESHOLDS.mistake) return 'mistake';
  if (loss >= THRESHOLDS.inaccuracy) return 'inaccuracy';
  return null;
}

/** Judges each move of a game from the verdicts on its positions (index 0 the start, i after ply i) and
 * the moves played (coordinate notation). A move is measured from the verdict before it, the value of
 * the best move, to the verdict after it; the engine's own best move is never judged, and a move
 * with a position unscored on either side is not judged at all (null in the list). */
export function reviewMoves(startFen: string, moves: string[], positions: (PositionResult | null)[]): (MoveReview | null)[] {
  const first = fenFields(startFen).turn;
  return moves.map((uci, i) => {
    const before = positions[i];
    const after = positions[i + 1];
    if (!before?.score || !after?.score) return null;
    const mover: Colour = (i % 2 === 0) === (first === 'white') ? 'white' : 'black';
    const sign = mover === 'white' ? 1 : -1;
    const best = before.best === uci;
    const loss = best ? 0 : Math.max(0, sign * (winningChances(before.score) - winningChances(after.score)));
    const cpLoss = best ? 0 : Math.max(0, sign * (cappedCp(before.score) - cappedCp(after.score)));
    return { ply: i + 1, mover, loss, cpLoss, judgement: judge(loss) };
  });
}

/** One side's summary: how many moves earned each judgement, and the average centipawn loss over the
 * side's judged moves (null when none was judged). */
export interface SideSummary {
  inaccuracy: number;
  mistake: number;
  blunder: number;
  averageCpLoss: number | null;
}

/** The summary of each side from the judged moves. */
export function summarise(reviews: (MoveReview | null)[]): Record<Colour, SideSummary> {
  const summary = (side: Colour): SideSummary => {
    const own = reviews.filter((r): r is MoveReview => r !== null && r.mover === side);
    const count = (j: Judgement) => own.filter((r) => r.judgement === j).length;
    const total = own.reduce((sum, r) => sum + r.cpLoss, 0);
    return {
      inaccuracy: count('inaccuracy'),
      mistake: count('mistake'),
      blunder: count('blunder'),
      averageCpLoss: own.length > 0 ? Math.round(total / own.length) : null,
    };
  };
  return { white: summary('white'), black: summary('black') };
}
