// The whole page drawn from the controller: the one redraw, and the clocks' ten-a-second update.
import type { Controller } from '../controller.ts';
import { BoardView } from './board.ts';
import { renderPromotion } from './dialogs.ts';
import { $ } from './dom.ts';
import { renderMoves } from './moves.ts';
import { renderClocks, renderSide } from './side.ts';
import { renderThinking } from './thinking.ts';

export class PageView {
  readonly board: BoardView;

  constructor(private readonly ctrl: Controller) {
    this.board = new BoardView((from, to) => ctrl.boardMove(from, to));
  }

  render(): void {
    const { ctrl } = this;
    this.board.render(ctrl);
    renderSide(ctrl, document.activeElement === $('fen-input'));
    renderMoves(ctrl);
    renderThinking(ctrl);
    renderPromotion(ctrl);
  }

  tick(): void {
    renderClocks(this.ctrl);
  }
}
