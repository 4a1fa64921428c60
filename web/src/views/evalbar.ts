// The evaluation bar beside the board: White's share of it is White's winning chances, on the curve the
// review judges moves by, from the engine's latest score. White's part grows from White's side of the
// board, so the bar turns over with it.
import type { Colour } from '../colour.ts';
import { formatWhiteScore } from '../format.ts';
import type { Evaluation } from '../review/types.ts';
import { winningChances } from '../review/winchances.ts';
import { setText } from './dom.ts';

/** White's share of the bar, 0 to 1: half at an even score. */
export function whiteShare(score: Evaluation): number {
  return (winningChances(score) + 1) / 2;
}

/** Draws the bar (an element holding a .eval-white fill and a .eval-text label) for a score, or empty
 * and even without one. */
export function renderEvalBar(bar: HTMLElement, score: Evaluation | null, orientation: Colour): void {
  const share = score ? whiteShare(score) : 0.5;
  const fill = bar.querySelector<HTMLElement>('.eval-white')!;
  const height = `${(share * 100).toFixed(1)}%`;
  if (fill.style.height !== height) fill.style.height = height;
  bar.classList.toggle('flipped', orientation === 'black');
  bar.classList.toggle('empty', !score);
  const text = score ? (score.kind === 'mate' && score.moves === 0 ? '#' : formatWhiteScore(score)) : '';
  setText(bar.querySelector('.eval-text')!, text);
  bar.title = score ? `White's winning chances ${Math.round(share * 100)}% (${formatWhiteScore(score)})` : 'No score yet';
}
