// The board: chessground, set from the position shown, with the player's moves and the engine's arrow.
import type { Square } from 'chess.js';
import { Chess } from 'chess.js';
import { Chessground } from '@lichess-org/chessground';
import type { Api } from '@lichess-org/chessground/api';
import type { DrawShape } from '@lichess-org/chessground/draw';
import type { Key } from '@lichess-org/chessground/types';
import type { Controller } from '../controller.ts';
import { legalDests, turnOf } from '../rules.ts';
import { $ } from './dom.ts';

export class BoardView {
  private readonly ground: Api;

  constructor(onMove: (from: Square, to: Square) => void) {
    this.ground = Chessground($('board'), {
      coordinates: true,
      animation: { enabled: true, duration: 150 },
      highlight: { lastMove: true, check: true },
      movable: { free: false, showDests: true, events: { after: (from, to) => onMove(from as Square, to as Square) } },
      premovable: { enabled: false },
      draggable: { enabled: true, showGhost: true },
      drawable: { enabled: true },
    });
  }

  render(ctrl: Controller): void {
    const { game } = ctrl;
    const ply = ctrl.shownPly;
    const fen = ctrl.shownFen;
    const current = ply === game.plies;
    const shown = current ? game.chess : new Chess(fen);
    const movable = current && ctrl.humanCanMove() && game.human !== null;
    const last = ply > 0 ? game.record.moves[ply - 1].uci : null;
    const shapes: DrawShape[] = [];
    const arrow = ctrl.arrow && ctrl.arrow.fen === fen ? ctrl.arrow.uci : null;
    if (arrow) shapes.push({ orig: arrow.slice(0, 2) as Key, dest: arrow.slice(2, 4) as Key, brush: 'paleBlue' });
    // A reviewed move judged poor: the better move, from the position before it.
    const reviewed = ctrl.shownMove();
    const better = reviewed?.review?.judgement ? reviewed.before?.best : null;
    if (better) shapes.push({ orig: better.slice(0, 2) as Key, dest: better.slice(2, 4) as Key, brush: 'green' });
    this.ground.set({
      fen,
      orientation: game.record.orientation,
      turnColor: turnOf(shown),
      check: shown.inCheck(),
      lastMove: last ? [last.slice(0, 2) as Key, last.slice(2, 4) as Key] : undefined,
      movable: { color: movable ? game.human! : undefined, dests: movable ? (legalDests(game.chess) as Map<Key, Key[]>) : new Map() },
      drawable: { autoShapes: shapes },
    });
  }
}
