// Numbers as the page shows them: counts, speeds, clocks and the engine's scores.

import type { Evaluation } from './review/types.ts';
import { fenFields } from './rules.ts';
import type { SearchInfo } from './types.ts';

export function formatCount(n: number | null): string {
  if (n === null || Number.isNaN(n)) return '–';
  if (n < 1e3) return String(n);
  if (n < 1e6) return `${(n / 1e3).toFixed(1)} k`;
  return `${(n / 1e6).toFixed(2)} M`;
}

export function formatSpeed(nps: number | null): string {
  return nps === null ? '–' : `${formatCount(nps)}/s`;
}

/** A search's score from White's side, for the position `fen` it was searched in: "+0.35", "≥-1.20",
 * "Mate in 3 for Black". */
export function formatScore(info: Pick<SearchInfo, 'cp' | 'mate' | 'bound'>, fen: string): string {
  const whiteToMove = fenFields(fen).turn === 'white';
  if (info.mate !== null) {
    const mating = whiteToMove === info.mate > 0 ? 'White' : 'Black';
    return `Mate in ${Math.abs(info.mate)} for ${mating}`;
  }
  if (info.cp === null) return '–';
  const pawns = (whiteToMove ? info.cp : -info.cp) / 100;
  // A bound on the mover's score is the opposite bound on White's when Black moves.
  const lower = (info.bound === 'lower') === whiteToMove;
  const bound = info.bound === null ? '' : lower ? '≥' : '≤';
  return `${bound}${pawns > 0 ? '+' : ''}${pawns.toFixed(2)}`;
}

/** A clock's time: "4:59", "1:02:03", and tenths under ten seconds, "0:09.4". */
export function formatClock(ms: number): string {
  const t = Math.max(0, ms);
  if (t < 10000) {
    const tenths = Math.floor(t / 100);
    return `0:${String(Math.floor(tenths / 10)).padStart(2, '0')}.${tenths % 10}`;
  }
  const s = Math.floor(t / 1000);
  const h = Math.floor(s / 3600);
  const m = Math.floor((s % 3600) / 60);
  const sec = String(s % 60).padStart(2, '0');
  return h ? `${h}:${String(m).padStart(2, '0')}:${sec}` : `${m}:${sec}`;
}

/** A review's score, White's view: "+0.35", "-1.20", "#3" (White mates in 3), "#-2" (Black mates in 2),
 * or the mate on the board. */
export function formatWhiteScore(score: Evaluation): string {
  if (score.kind === 'cp') return `${score.cp > 0 ? '+' : ''}${(score.cp / 100).toFixed(2)}`;
  if (score.moves === 0) return `Checkmate, ${score.winner === 'white' ? 'White' : 'Black'} wins`;
  return `#${score.winner === 'white' ? '' : '-'}${score.moves}`;
}
