// The whole page drawn from the controller: the one redraw, and the clocks' ten-a-second update.
import type { RootController } from '../controllers/root.ts';
import { BoardView } from './board.ts';
import { renderGames, renderPasteMessage, renderPromotion } from './dialogs.ts';
import { $ } from './dom.ts';
import { EditorView } from './editor.ts';
import { renderEvalBar } from './evalbar.ts';
import { GraphView } from './graph.ts';
import { renderLearn } from './learn.ts';
import { renderMoves } from './moves.ts';
import { renderBookMoves, renderOpening } from './openings.ts';
import { renderReview } from './review.ts';
import { renderClocks, renderSide, renderSoundSwitch } from './side.ts';
import { renderThinking } from './thinking.ts';

export class PageView {
  readonly board: BoardView;
  readonly graph: GraphView;
  readonly editor: EditorView;

  constructor(private readonly ctrl: RootController) {
    this.board = new BoardView((from, to) => ctrl.boardMove(from, to));
    this.graph = new GraphView(ctrl, (ply) => ctrl.setView(ply));
    this.editor = new EditorView({
      shown: () => ({ fen: ctrl.shownFen, orientation: ctrl.game.record.orientation }),
      play: (fen) => ctrl.play.fromEditor(fen, 'play'),
      analyse: (fen) => ctrl.play.fromEditor(fen, 'analyse'),
    });
  }

  render(): void {
    const { ctrl } = this;
    this.board.render(ctrl);
    renderEvalBar($('eval-bar'), ctrl.evaluation(), ctrl.game.record.orientation);
    renderSide(ctrl, document.activeElement === $('fen-input'));
    renderSoundSwitch(ctrl.settings.sound);
    renderMoves(ctrl);
    renderOpening(ctrl.analysis.opening());
    renderThinking(ctrl);
    renderBookMoves(ctrl.analysis.bookMoves());
    renderPromotion(ctrl);
    renderReview(ctrl);
    renderLearn(ctrl);
    this.graph.render();
    renderPasteMessage(ctrl);
    renderGames(ctrl);
  }

  tick(): void {
    renderClocks(this.ctrl);
  }
}
