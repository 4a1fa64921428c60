// The analysis of the position shown: on request by the analysis engine, whose report fills the thinking
// panel and whose best move is drawn on the board; and the opening's name and the book's moves there.
import { Chess } from 'chess.js';
import { type Analysis, AnalysisSession } from '../analysissession.ts';
import { type BookLine, type BookMove, bookMoves, readBook } from '../openings/book.ts';
import { gameOpening, type Opening } from '../openings/openings.ts';
import type { EngineFactory } from '../worker.ts';
import type { Host } from './host.ts';

export class AnalysisController {
  readonly session: AnalysisSession;
  /** The engine's opening book, once the page has fetched it. */
  private book: readonly BookLine[] = [];

  constructor(
    private readonly root: Host,
    engine: EngineFactory,
  ) {
    this.session = new AnalysisSession(engine, {
      onInfo: () => this.info(),
      onDone: (best, analysis) => this.done(best, analysis),
      onError: (message) => root.engineFailed(message),
    });
  }

  /** The book file's bytes, fetched after the page has started. */
  setBook(bytes: Uint8Array): void {
    this.book = readBook(bytes);
    this.root.redraw();
  }

  /** The opening of the game up to the position shown, named by its latest named position. */
  opening(): Opening | null {
    return gameOpening(this.root.game.fens, this.root.shownPly);
  }

  /** The book's moves in the position shown, the most played first. */
  bookMoves(): BookMove[] {
    const { game, shownPly } = this.root;
    return bookMoves(
      this.book,
      game.record.startFen,
      game.record.moves.slice(0, shownPly).map((m) => m.uci),
    );
  }

  /** Analysis waits while the game's engine thinks. */
  canAnalyse(): boolean {
    return !this.root.play.thinking;
  }

  /** Analyses the position shown for `seconds` seconds. */
  analyse(seconds: number): void {
    if (!this.canAnalyse()) return;
    const { root } = this;
    const fen = root.shownFen;
    root.arrow = null;
    if (new Chess(fen).moves().length === 0) {
      root.clearPanel('Nothing to analyse: no legal move');
    } else {
      this.session.analyse(fen, seconds);
      root.clearPanel(`Analysing for ${seconds} s…`);
    }
    root.redraw();
  }

  /** The time chosen for an analysis, kept for the next visit. */
  setSeconds(seconds: string): void {
    this.root.setSettings({ analyseSeconds: seconds });
  }

  stop(): void {
    this.session.stop();
  }

  private info(): void {
    const { root } = this;
    const running = this.session.running!;
    const info = running.info!;
    root.searched(running.fen, info);
    root.panel = { ...root.panel, fen: running.fen, info, line: info.pv, note: '' };
    if (info.pv.length) root.arrow = { fen: running.fen, uci: info.pv[0] };
    root.redraw();
  }

  private done(best: string, { fen, seconds, info }: Analysis): void {
    const { root } = this;
    root.panel = info
      ? { ...root.panel, title: `Analysis (${seconds} s)` }
      : { title: `Analysis (${seconds} s)`, fen, info: null, line: [best], note: '' };
    root.arrow = { fen, uci: best };
    root.redraw();
  }
}
