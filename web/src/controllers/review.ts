// The review of a game by its own engine: started on the game on the board or on a pasted PGN, its
// verdicts kept with the game as they come, and read back as the judgement of each move.
import { GameModel } from '../game.ts';
import { importedGame } from '../imported.ts';
import { importPgn } from '../review/pgnimport.ts';
import { freshReview, isComplete, type MoveReview, type PositionResult, type Setting } from '../review/types.ts';
import { reviewMoves, summarise } from '../review/winchances.ts';
import { type ReviewProgress, ReviewSession } from '../reviewsession.ts';
import type { EngineFactory } from '../worker.ts';
import { type Host, type Message, NO_MESSAGE, type ReviewView } from './host.ts';
import { newGameId } from './play.ts';

/** The move that led to the position shown, with its judgement and the verdicts before and after it. */
export interface ShownMove {
  ply: number;
  review: MoveReview | null;
  before: PositionResult | null;
  after: PositionResult | null;
}

export class ReviewController {
  readonly session: ReviewSession;
  /** Why the last review stopped, if it failed. */
  error: string | null = null;
  /** The answer to a pasted PGN, in its dialog. */
  pgnMessage: Message = NO_MESSAGE;

  constructor(
    private readonly root: Host,
    engine: EngineFactory,
  ) {
    this.session = new ReviewSession(engine, {
      onResult: (gameId, index, result) => this.result(gameId, index, result),
      onProgress: () => root.redraw(),
      onFinished: () => root.redraw(),
      onError: (message) => {
        this.error = message;
        root.redraw();
      },
    });
  }

  /** The review under way, of this game or another. */
  get running(): ReviewProgress | null {
    return this.session.running;
  }

  /** The review of the game on the board, if it has one. */
  view(): ReviewView | null {
    const { record } = this.root.game;
    if (!record.review) return null;
    const moves = reviewMoves(
      record.startFen,
      record.moves.map((m) => m.uci),
      record.review.positions,
    );
    return { review: record.review, moves, summary: summarise(moves), complete: isComplete(record.review) };
  }

  /** The review of the move that led to the position shown, with the position before it and its verdict. */
  shownMove(): ShownMove | null {
    const ply = this.root.shownPly;
    const positions = this.root.game.record.review?.positions;
    if (!positions) return null;
    return {
      ply,
      review: ply > 0 ? (this.view()!.moves[ply - 1] ?? null) : null,
      before: ply > 0 ? positions[ply - 1] : null,
      after: positions[ply],
    };
  }

  /** A review may be asked for a game that is over, or one read from elsewhere. */
  canReview(): boolean {
    const { game } = this.root;
    return game.plies > 0 && (game.over || game.human === null);
  }

  setSetting(setting: Setting): void {
    this.root.setSettings({ reviewSetting: setting });
    this.root.redraw();
  }

  /** Reviews the game on the board at the chosen setting, going on from an interrupted review at it. */
  start(): void {
    if (!this.canReview()) return;
    const { game } = this.root;
    const { record } = game;
    const setting = this.root.settings.reviewSetting;
    if (record.review?.setting !== setting || isComplete(record.review)) {
      record.review = freshReview(setting, record.moves.length);
      delete record.lessons; // the exercises of the review before
    }
    this.error = null;
    this.root.play.persist();
    this.session.start(record.id, game.fens, record.review);
    this.root.redraw();
  }

  cancel(): void {
    this.session.cancel();
    this.root.redraw();
  }

  /** Stops the review of a game whose moves are about to change. */
  cancelFor(gameId: string): void {
    if (this.running?.gameId === gameId) this.session.cancel();
  }

  /** Puts an earlier game back on the board, and reviews it if asked and not reviewed yet. */
  openGame(id: string, review: boolean): void {
    if (!this.root.play.openGame(id) || !review) return;
    const done = this.root.game.record.review;
    if (!(done && isComplete(done))) this.start();
  }

  /** Reads a pasted PGN and reviews it; a text that cannot be read is refused and the game on the board kept. */
  importAndReview(text: string): boolean {
    const read = importPgn(text);
    const game = 'error' in read ? null : GameModel.of(importedGame(read.game, newGameId()));
    if (!game) {
      const reason = 'error' in read ? read.error : 'its moves cannot be replayed';
      this.pgnMessage = { text: `This PGN cannot be read: ${reason}. The game on the board stays.`, kind: 'error' };
      this.root.redraw();
      return false;
    }
    this.pgnMessage = NO_MESSAGE;
    this.root.play.replace(game);
    this.start();
    return true;
  }

  private result(gameId: string, index: number, result: PositionResult): void {
    const { record } = this.root.game;
    if (gameId !== record.id) {
      this.root.play.keepEarlierResult(gameId, index, result);
      return;
    }
    if (!record.review) return;
    record.review.positions[index] = result;
    this.root.play.persist();
    this.root.redraw();
  }
}
