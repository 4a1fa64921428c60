// The whole page drawn from the controller: the one redraw, and the clocks' ten-a-second update.
import type { RootController } from '../controllers/root.ts';
import { BoardView } from './board.ts';
import { renderGames, renderPasteMessage, renderPromotion } from './dialogs.ts';
import { $ } from './dom.ts';
import { GraphView } from './graph.ts';
import { renderMoves } from './moves.ts';
import { renderReview } from './review.ts';
import { renderClocks, renderSide } from './side.ts';
import { renderThinking } from './thinking.ts';

export class PageView {
  readonly board: BoardView;
  readonly graph: GraphView;

  constructor(private readonly ctrl: RootController) {
    this.board = new BoardView((from, to) => ctrl.boardMove(from, to));
    this.graph = new GraphView(ctrl, (ply) => ctrl.setView(ply));
  }

  render(): void {
    const { ctrl } = this;
    this.board.render(ctrl);
    renderSide(ctrl, document.activeElement === $('fen-input'));
    renderMoves(ctrl);
    renderThinking(ctrl);
    renderPromotion(ctrl);
    renderReview(ctrl);
    this.graph.render();
    renderPasteMessage(ctrl);
    renderGames(ctrl);
  }

  tick(): void {
    renderClocks(this.ctrl);
  }
}
