// Learning from one's mistakes after a review: the player's mistakes and blunders, one at a time, with
// the board at the position before each, asking for a better move. The best move of the review is
// accepted at once; another move after a short search of the positions after it and after the best
// move, each at the review's quick setting. What came of each exercise is kept with the game.
import { Chess } from 'chess.js';
import type { Colour } from '../colour.ts';
import { accepts, type Exercise, exercisesOf, nextOpen, solvedCount } from '../learn/lessons.ts';
import { type ReviewRun, runReview } from '../review/runner.ts';
import { playUci } from '../rules.ts';
import type { Lessons } from '../types.ts';
import type { EngineFactory } from '../worker.ts';
import type { BoardInput, Host } from './host.ts';

/** Where the exercise on the board stands: waiting for a move, searching one, or done with. */
export type ExerciseState = 'asking' | 'checking' | 'wrong' | 'solved' | 'shown';

export class LearningController implements BoardInput {
  /** The exercise on the board, by its index in exercises(); -1 while not learning. */
  index = -1;
  state: ExerciseState = 'asking';
  /** The last move tried, in SAN. */
  tried: string | null = null;
  private checks: ReviewRun[] = [];

  constructor(
    private readonly root: Host,
    private readonly engine: EngineFactory,
  ) {}

  /** The side whose mistakes are practised: the player's in a game against the engine, else the side
   * the board is turned to. */
  get side(): Colour {
    const { game } = this.root;
    return game.human ?? game.record.orientation;
  }

  /** The exercises of the game on the board, once its review is complete. */
  exercises(): Exercise[] {
    const view = this.root.review.view();
    if (!view?.complete) return [];
    return exercisesOf(view.moves, view.review.positions, this.side);
  }

  get lessons(): Lessons {
    return this.root.game.record.lessons ?? {};
  }

  get active(): boolean {
    return this.index >= 0;
  }

  current(): Exercise | null {
    return this.active ? (this.exercises()[this.index] ?? null) : null;
  }

  solved(): number {
    return solvedCount(this.exercises(), this.lessons);
  }

  /** Starts at the first exercise without a result; when all have one, starts over afresh. */
  start(): void {
    const exercises = this.exercises();
    if (exercises.length === 0) return;
    this.root.stopEngines();
    let index = nextOpen(exercises, this.lessons, 0);
    if (index < 0) {
      this.root.game.record.lessons = {};
      this.root.play.persist();
      index = 0;
    }
    this.root.input = this;
    this.goTo(index);
  }

  /** The next exercise without a result; the end of the lesson when there is none. */
  next(): void {
    const index = nextOpen(this.exercises(), this.lessons, this.index + 1);
    if (index < 0) this.stop();
    else this.goTo(index);
  }

  /** Reveals the review's best move: the exercise counts as not solved. */
  show(): void {
    const exercise = this.current();
    if (!exercise || this.state === 'solved' || this.state === 'shown') return;
    this.cancelChecks();
    this.keep(exercise, 'shown');
    this.state = 'shown';
    this.root.arrow = { fen: this.fen(exercise), uci: exercise.best };
    this.root.redraw();
  }

  /** Leaves the lesson; the board follows the game again. */
  stop(): void {
    this.cancelChecks();
    this.index = -1;
    this.root.input = this.root.play;
    this.root.viewPly = null;
    this.root.arrow = null;
    this.root.redraw();
  }

  /** The game on the board is changing: the lesson ends without a redraw. */
  leave(): void {
    this.cancelChecks();
    this.index = -1;
  }

  movable(): { chess: Chess; colour: Colour } | null {
    const exercise = this.current();
    if (!exercise || (this.state !== 'asking' && this.state !== 'wrong') || this.root.shownPly !== exercise.ply - 1) return null;
    return { chess: new Chess(this.fen(exercise)), colour: exercise.mover };
  }

  move(uci: string): void {
    const exercise = this.current();
    if (!exercise || !this.movable()) return;
    const fen = this.fen(exercise);
    const tried = new Chess(fen);
    const move = playUci(tried, uci);
    if (!move) {
      this.root.redraw();
      return;
    }
    this.tried = move.san;
    this.root.arrow = { fen, uci: move.lan };
    if (accepts(exercise, move.lan)) {
      this.solve(exercise);
      return;
    }
    this.state = 'checking';
    this.root.redraw();
    const best = new Chess(fen);
    playUci(best, exercise.best);
    const checks = [best.fen(), tried.fen()].map((f) => runReview([f], this.engine, { setting: 'quick' }));
    this.checks = checks;
    Promise.all(checks.map((c) => c.done)).then(
      ([afterBest, afterTried]) => {
        if (this.checks !== checks) return;
        this.checks = [];
        const scores = afterBest?.[0].score && afterTried?.[0].score ? { best: afterBest[0].score, tried: afterTried[0].score } : undefined;
        if (accepts(exercise, move.lan, scores)) this.solve(exercise);
        else {
          this.state = 'wrong';
          this.root.arrow = null;
          this.root.redraw();
        }
      },
      (e: unknown) => {
        if (this.checks !== checks) return;
        this.checks = [];
        this.state = 'wrong';
        this.root.engineFailed(e instanceof Error ? e.message : String(e));
      },
    );
  }

  /** The position of an exercise: the one before the poor move. */
  private fen(exercise: Exercise): string {
    return this.root.game.fens[exercise.ply - 1];
  }

  private goTo(index: number): void {
    this.cancelChecks();
    this.index = index;
    this.state = 'asking';
    this.tried = null;
    this.root.arrow = null;
    this.root.viewPly = this.exercises()[index].ply - 1;
    this.root.redraw();
  }

  private solve(exercise: Exercise): void {
    this.keep(exercise, 'solved');
    this.state = 'solved';
    this.root.redraw();
  }

  // The first result of an exercise is the one kept: an answer shown and then played is not solved.
  private keep(exercise: Exercise, result: 'solved' | 'shown'): void {
    const { record } = this.root.game;
    record.lessons = { ...record.lessons };
    record.lessons[exercise.ply] ??= result;
    this.root.play.persist();
  }

  private cancelChecks(): void {
    for (const check of this.checks) check.cancel();
    this.checks = [];
  }
}
