// How a game against the engine ends, in the words the page shows and the PGN keeps: a flag, a
// resignation, the engine's claim, or a move of the engine's that the rules refuse. `engine` is the
// engine's name for sentences ("Kelvo"); `human` the player's side.
import { type Colour, other } from './colour.ts';
import type { Claim } from './protocol.ts';
import { capital, scoreFor } from './rules.ts';
import type { GameResult } from './types.ts';

const winnerText = (winner: Colour, human: Colour, engine: string) => (winner === human ? 'You win.' : `${engine} wins.`);

/** `flagged` has run out of time; a winner left without mating material only draws. */
export function flagResult(flagged: Colour, human: Colour, engine: string, winnerCannotMate: boolean): GameResult {
  const winner = other(flagged);
  const who = flagged === human ? 'You ran' : `${engine} ran`;
  if (winnerCannotMate) {
    return {
      result: scoreFor(null),
      text: `${who} out of time, but ${capital(winner)} cannot mate. The game is drawn.`,
      termination: 'time forfeit',
    };
  }
  return { result: scoreFor(winner), text: `${who} out of time. ${winnerText(winner, human, engine)}`, termination: 'time forfeit' };
}

export function resignResult(human: Colour, engine: string): GameResult {
  const winner = other(human);
  return { result: scoreFor(winner), text: `You resigned. ${winnerText(winner, human, engine)}`, termination: 'normal' };
}

export function engineResignsResult(human: Colour, engine: string): GameResult {
  return { result: scoreFor(human), text: `${engine} resigns. ${winnerText(human, human, engine)}`, termination: 'normal' };
}

export function illegalMoveResult(engine: string, uci: string): GameResult {
  return {
    result: '*',
    text: `${engine} answered with a move that is not legal here (${uci}). The game is stopped.`,
    termination: 'abandoned',
  };
}

/** The game's result after the engine's claim: the claimed result if the game was going on; the same
 * draw in the claim's words if the rules had drawn it already (the claim names the reason); else the
 * result as it was (null: nothing changes). */
export function claimResult(claim: Claim, engine: string, current: GameResult | null): GameResult | null {
  const drawText = `${engine} claims a draw by ${claim.reason}.`;
  if (!current) {
    const text = claim.result === '1/2-1/2' ? drawText : `${capital(claim.reason)}. ${engine} claims ${claim.result}.`;
    return { result: claim.result, text, termination: 'normal' };
  }
  if (current.result === claim.result && claim.result === '1/2-1/2' && !current.text.includes('claims')) {
    return { ...current, text: drawText };
  }
  return null;
}
