// The board: chessground, set from the position shown, with the player's moves and the engine's arrow.

import { Chessground } from '@lichess-org/chessground';
import type { Api } from '@lichess-org/chessground/api';
import type { DrawShape } from '@lichess-org/chessground/draw';
import type { Key } from '@lichess-org/chessground/types';
import type { Square } from 'chess.js';
import { Chess } from 'chess.js';
import type { RootController } from '../controllers/root.ts';
import { legalDests, turnOf } from '../rules.ts';
import { squaresOf } from '../uci.ts';
import { $ } from './dom.ts';

function shape(uci: string, brush: string): DrawShape {
  const [orig, dest] = squaresOf<Key>(uci);
  return { orig, dest, brush };
}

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

  render(ctrl: RootController): void {
    const { game } = ctrl;
    const ply = ctrl.shownPly;
    const fen = ctrl.shownFen;
    const shown = ply === game.plies ? game.chess : new Chess(fen);
    const movable = ctrl.input.movable();
    const last = ply > 0 ? game.record.moves[ply - 1].uci : null;
    const shapes: DrawShape[] = [];
    const arrow = ctrl.arrow && ctrl.arrow.fen === fen ? ctrl.arrow.uci : null;
    if (arrow) shapes.push(shape(arrow, 'paleBlue'));
    // A reviewed move judged poor: the better move, from the position before it.
    const reviewed = ctrl.review.shownMove();
    const better = reviewed?.review?.judgement ? reviewed.before?.best : null;
    if (better) shapes.push(shape(better, 'green'));
    this.ground.set({
      fen,
      orientation: game.record.orientation,
      turnColor: turnOf(shown),
      check: shown.inCheck(),
      lastMove: last ? squaresOf<Key>(last) : undefined,
      movable: { color: movable?.colour, dests: movable ? (legalDests(movable.chess) as Map<Key, Key[]>) : new Map() },
      drawable: { autoShapes: shapes },
    });
  }
}
