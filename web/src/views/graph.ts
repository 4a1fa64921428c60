// The evaluation graph of a reviewed game: White's winning chances after each move, as an SVG drawn to
// its box's width. Hovering names the move and its score; a click shows that position on the board.
import type { RootController } from '../controllers/root.ts';
import { formatWhiteScore } from '../format.ts';
import { areaPath, type GraphSize, graphPoints, linePath, nearestPly, plyX } from '../review/graph.ts';
import { MARKS } from '../review/winchances.ts';
import { numberedLine } from '../rules.ts';
import { $ } from './dom.ts';

const HEIGHT = 120;
/** Room around the plot, so that the points at its edges (mates) are drawn whole. */
const PAD = 6;

export class GraphView {
  private readonly box = $('review-graph');
  private readonly tip = $('review-tip');
  private size: GraphSize = { width: 0, height: HEIGHT };
  private plies = 0;

  constructor(
    private readonly ctrl: RootController,
    onPick: (ply: number) => void,
  ) {
    const plyAt = (e: MouseEvent) => nearestPly(e.clientX - this.box.getBoundingClientRect().left - PAD, this.plies, this.size);
    this.box.addEventListener('mousemove', (e) => this.hover(plyAt(e)));
    this.box.addEventListener('mouseleave', () => {
      this.tip.hidden = true;
    });
    this.box.addEventListener('click', (e) => {
      if (this.plies > 0) onPick(plyAt(e));
    });
    // Drawn again to the new width when the page's layout changes.
    new ResizeObserver(() => {
      if (this.box.clientWidth !== this.size.width + 2 * PAD) this.render();
    }).observe(this.box);
  }

  /** The move that led to a ply's position, numbered and marked, with its score. */
  private describe(ply: number): string {
    const { game } = this.ctrl;
    const move = game.record.moves[ply - 1];
    const judgement = this.ctrl.review.view()?.moves[ply - 1]?.judgement;
    const score = game.record.review?.positions[ply]?.score;
    const text = `${numberedLine(game.fens[ply - 1], [move.san])}${judgement ? MARKS[judgement] : ''}`;
    return score ? `${text} ${formatWhiteScore(score)}` : text;
  }

  private hover(ply: number): void {
    if (this.plies === 0) return;
    this.tip.textContent = this.describe(ply);
    this.tip.hidden = false;
    const x = plyX(ply, this.plies, this.size);
    this.tip.style.left = `${Math.max(0, Math.min(this.size.width + 2 * PAD - this.tip.offsetWidth, PAD + x - this.tip.offsetWidth / 2))}px`;
  }

  render(): void {
    const view = this.ctrl.review.view();
    this.box.hidden = !view;
    if (!view) {
      this.plies = 0;
      this.tip.hidden = true;
      return;
    }
    const { game } = this.ctrl;
    this.plies = game.plies;
    const outer = this.box.clientWidth || 300;
    this.size = { width: outer - 2 * PAD, height: HEIGHT };
    const { width, height } = this.size;
    const points = graphPoints(
      view.review.positions.map((p) => p?.score ?? null),
      this.size,
    );
    const shown = this.ctrl.shownPly;
    const parts = [
      `<svg xmlns="http://www.w3.org/2000/svg" width="${outer}" height="${height + 2 * PAD}" viewBox="${-PAD} ${-PAD} ${outer} ${height + 2 * PAD}" role="img" aria-label="White's advantage after each move">`,
      `<rect class="frame" x="${-PAD}" y="${-PAD}" width="${outer}" height="${height + 2 * PAD}"/>`,
      `<rect class="black-side" width="${width}" height="${height}"/>`,
      `<path class="white-side" d="${areaPath(points, this.size)}"/>`,
      `<line class="middle" x1="0" y1="${height / 2}" x2="${width}" y2="${height / 2}"/>`,
      `<path class="curve" d="${linePath(points)}"/>`,
    ];
    if (shown > 0) {
      const x = plyX(shown, this.plies, this.size).toFixed(1);
      parts.push(`<line class="current" x1="${x}" y1="0" x2="${x}" y2="${height}"/>`);
    }
    for (const p of points) {
      const judgement = view.moves[p.ply - 1]?.judgement ?? '';
      const r = judgement ? 4.5 : 2.5;
      parts.push(
        `<circle class="point ${judgement}${p.ply === shown ? ' shown' : ''}" data-ply="${p.ply}" cx="${p.x.toFixed(1)}" cy="${p.y.toFixed(1)}" r="${r}"/>`,
      );
    }
    parts.push('</svg>');
    const svg = parts.join('');
    const old = this.box.querySelector('svg');
    if (old) old.outerHTML = svg;
    else this.box.insertAdjacentHTML('afterbegin', svg);
  }
}
