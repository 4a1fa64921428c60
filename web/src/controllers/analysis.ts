// The analysis of the position shown, on request, by the analysis engine: its report fills the thinking
// panel and its best move is drawn on the board.
import { Chess } from 'chess.js';
import { type Analysis, AnalysisSession } from '../analysissession.ts';
import type { EngineFactory } from '../worker.ts';
import type { RootController } from './root.ts';

export class AnalysisController {
  readonly session: AnalysisSession;

  constructor(
    private readonly root: RootController,
    engine: EngineFactory,
  ) {
    this.session = new AnalysisSession(engine, {
      onInfo: () => this.info(),
      onDone: (best, analysis) => this.done(best, analysis),
      onError: (message) => root.engineFailed(message),
    });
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
