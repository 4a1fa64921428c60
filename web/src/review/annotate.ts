// The review's annotations in a PGN, in the form lichess exports and other sites import: a position's
// score as a "[%eval …]" command in the comment after the move that led to it, a judgement as a NAG.
import { pgnText } from '../pgn.ts';
import type { Game } from '../types.ts';
import type { Evaluation, Judgement } from './types.ts';
import { NAGS, reviewMoves } from './winchances.ts';

/** "[%eval 0.25]" (White's view in pawns, two decimals), "[%eval #3]" (White mates in 3) or
 * "[%eval #-2]" (Black mates in 2); null for a checkmate on the board, which carries no score. */
export function evalCommand(score: Evaluation): string | null {
  if (score.kind === 'cp') return `[%eval ${(score.cp / 100).toFixed(2)}]`;
  if (score.moves === 0) return null;
  return `[%eval #${score.winner === 'white' ? '' : '-'}${score.moves}]`;
}

/** "$6", "$2" or "$4" for an inaccuracy, a mistake or a blunder. */
export function nagText(judgement: Judgement): string {
  return `$${NAGS[judgement]}`;
}

/** The game's PGN with its review, if it has one: each move's judgement and the score after it. */
export function annotatedPgn(game: Game, white: string, black: string): string {
  const review = game.review;
  if (!review) return pgnText(game, white, black);
  const judged = reviewMoves(
    game.startFen,
    game.moves.map((m) => m.uci),
    review.positions,
  );
  return pgnText(game, white, black, (ply) => {
    const score = review.positions[ply]?.score;
    const judgement = judged[ply - 1]?.judgement;
    return { nag: judgement ? nagText(judgement) : undefined, comment: (score && evalCommand(score)) || undefined };
  });
}
