// The review of a game by an engine of its own, in its own worker: one review at a time, position by
// position from the last move back, each verdict handed on as it comes so that it can be kept.
import { type ReviewRun, runReview } from './review/runner.ts';
import type { PositionResult, SavedReview, Setting } from './review/types.ts';
import type { EngineFactory } from './worker.ts';

export interface ReviewProgress {
  gameId: string;
  setting: Setting;
  done: number;
  total: number;
}

export interface ReviewEvents {
  onResult(gameId: string, index: number, result: PositionResult): void;
  onProgress(): void;
  onFinished(gameId: string): void;
  onError(message: string): void;
}

export class ReviewSession {
  running: ReviewProgress | null = null;
  private run: ReviewRun | null = null;

  constructor(
    private readonly engine: EngineFactory,
    private readonly events: ReviewEvents,
  ) {}

  /** Reviews a game's positions (index 0 the start), keeping the verdicts `review` has already. */
  start(gameId: string, fens: string[], review: SavedReview): void {
    this.cancel();
    const progress: ReviewProgress = { gameId, setting: review.setting, done: 0, total: fens.length };
    this.running = progress;
    const run = runReview(fens, this.engine, {
      setting: review.setting,
      known: review.positions,
      onResult: (index, result) => this.events.onResult(gameId, index, result),
      onProgress: (done, total) => {
        Object.assign(progress, { done, total });
        this.events.onProgress();
      },
    });
    this.run = run;
    const mine = () => this.run === run;
    run.done.then(
      (results) => {
        if (!mine() || !results) return;
        this.run = null;
        this.running = null;
        this.events.onFinished(gameId);
      },
      (e: unknown) => {
        if (!mine()) return;
        this.run = null;
        this.running = null;
        this.events.onError(e instanceof Error ? e.message : String(e));
      },
    );
  }

  cancel(): void {
    this.run?.cancel();
    this.run = null;
    this.running = null;
  }
}
