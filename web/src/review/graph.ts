// The evaluation graph's geometry: one point for each move, at White's winning chances after it, in a
// box of a given size; the SVG path texts of the line and of White's area below it; the move nearest
// a point across. White's advantage is drawn up, mates at the top and bottom edges.
import type { Evaluation } from './types.ts';
import { winningChances } from './winchances.ts';

export interface GraphSize {
  width: number;
  height: number;
}

/** A point of the graph: the ply whose position it shows (1 is the position after the first move). */
export interface GraphPoint {
  ply: number;
  x: number;
  y: number;
}

/** The x of a ply, for a game of `plies` plies: the first move at the left edge, the last at the right;
 * a single move in the middle. */
export function plyX(ply: number, plies: number, size: GraphSize): number {
  return plies > 1 ? ((ply - 1) / (plies - 1)) * size.width : size.width / 2;
}

/** The y of a score: White's winning chances from +1 at the top through 0 in the middle to −1 at the
 * bottom, so that the curve flattens large advantages and a mate is at the edge. */
export function scoreY(score: Evaluation, size: GraphSize): number {
  return ((1 - winningChances(score)) / 2) * size.height;
}

/** The points of the positions after each move, from `scores` (index 0 the start, i after ply i);
 * positions without a score have no point. */
export function graphPoints(scores: (Evaluation | null)[], size: GraphSize): GraphPoint[] {
  const plies = scores.length - 1;
  const points: GraphPoint[] = [];
  for (let ply = 1; ply <= plies; ply++) {
    const score = scores[ply];
    if (score) points.push({ ply, x: plyX(ply, plies, size), y: scoreY(score, size) });
  }
  return points;
}

const num = (v: number) => String(Math.round(v * 10) / 10);

/** Runs of points on consecutive plies: a position without a score breaks the line. */
function runs(points: GraphPoint[]): GraphPoint[][] {
  const out: GraphPoint[][] = [];
  points.forEach((p, i) => {
    if (i > 0 && p.ply === points[i - 1].ply + 1) out[out.length - 1].push(p);
    else out.push([p]);
  });
  return out;
}

/** The SVG path text of the line through the points ("M x y L x y …"), broken where a score is missing. */
export function linePath(points: GraphPoint[]): string {
  return runs(points)
    .map((run) => run.map((p, i) => `${i === 0 ? 'M' : 'L'}${num(p.x)} ${num(p.y)}`).join(' '))
    .join(' ');
}

/** The SVG path text of the area between the line and the bottom edge (White's share), closed. */
export function areaPath(points: GraphPoint[], size: GraphSize): string {
  return runs(points)
    .map((run) => {
      const first = run[0];
      const last = run[run.length - 1];
      const top = run.map((p) => `L${num(p.x)} ${num(p.y)}`).join(' ');
      return `M${num(first.x)} ${num(size.height)} ${top} L${num(last.x)} ${num(size.height)} Z`;
    })
    .join(' ');
}

/** The ply whose point is nearest across to `x`, for a game of `plies` plies (at least one). */
export function nearestPly(x: number, plies: number, size: GraphSize): number {
  if (plies <= 1) return 1;
  const ply = Math.round((x / size.width) * (plies - 1)) + 1;
  return Math.max(1, Math.min(plies, ply));
}
