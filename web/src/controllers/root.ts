// The page's one owner of state. The root holds what every job shares (the game on the board, the ply
// shown, the thinking panel, the engine's state, the messages) and one controller for each job: play,
// analysis, review and learning, which see it through the Host of host.ts. Views read the root and its
// controllers and render; events call their methods, and each change ends in one redraw.
import type { Square } from 'chess.js';
import type { Colour } from '../colour.ts';
import type { GameModel } from '../game.ts';
import { shortName } from '../protocol.ts';
import { whiteEvaluation } from '../review/runner.ts';
import type { Evaluation } from '../review/types.ts';
import { fenFields, isPromotion } from '../rules.ts';
import { type Settings, saveSettings } from '../settings.ts';
import { MoveSounds, type SoundKind } from '../sound.ts';
import type { SearchInfo } from '../types.ts';
import type { BootWorker, EngineFactory } from '../worker.ts';
import { AnalysisController } from './analysis.ts';
import { type BoardInput, type Host, type Message, NO_MESSAGE, type ThinkingPanel } from './host.ts';
import { LearningController } from './learning.ts';
import { PlayController } from './play.ts';
import { ReviewController } from './review.ts';

/** Where the sessions get their engines: a new one from `engine`; the game's engine, the one the page's
 * head started (`boot`) if there is one. */
export interface EngineSource {
  engine: EngineFactory;
  boot: BootWorker | null;
}

export class RootController implements Host {
  readonly play: PlayController;
  readonly analysis: AnalysisController;
  readonly review: ReviewController;
  readonly learning: LearningController;

  /** The game on the board (put there by play.show). */
  game!: GameModel;
  /** The ply shown on the board; null follows the game. */
  viewPly: number | null = null;
  /** The engine's best move in a position, drawn on the board while that position is shown. */
  arrow: { fen: string; uci: string } | null = null;
  panel: ThinkingPanel = { title: 'Engine', fen: null, info: null, line: [], note: '' };
  /** A promotion waiting for the player's choice of piece. */
  promotion: { from: Square; to: Square; colour: Colour } | null = null;
  /** The job the board's moves go to. */
  input: BoardInput;
  flash: string | null = null;
  fenMessage: Message = NO_MESSAGE;
  /** The FEN field has been typed in since the game began: it no longer follows the board. */
  fenEdited = false;
  /** The latest search's score of a position of the game on the board, White's view. */
  lastSearch: { fen: string; score: Evaluation } | null = null;
  private readonly sounds = new MoveSounds();
  /** The engine as it introduced itself, and when its first reply came. */
  readonly engine = { name: null as string | null, readyMs: null as number | null, error: null as string | null };

  /** Set by the start-up: draws the page from this state. */
  redraw: () => void = () => {};

  constructor(
    readonly settings: Settings,
    engines: EngineSource,
  ) {
    this.play = new PlayController(this, engines.engine, engines.boot);
    this.analysis = new AnalysisController(this, engines.engine);
    this.review = new ReviewController(this, engines.engine);
    this.learning = new LearningController(this, engines.engine);
    this.input = this.play;
  }

  /** The game kept from the last visit, or a new one. */
  open(): void {
    this.play.open();
  }

  // ------------------------------------------------------------ reading the state

  /** The engine's name in sentences: "Kelvo", before it has said so "The engine". */
  get engineName(): string {
    return this.engine.name ? shortName(this.engine.name) : 'The engine';
  }

  get shownPly(): number {
    return this.viewPly ?? this.game.plies;
  }

  get shownFen(): string {
    return this.game.fens[this.shownPly];
  }

  // ------------------------------------------------------------ shared changes

  /** Called by play when a game is put on the board: the view goes back to following it. */
  gameShown(): void {
    this.learning.leave();
    this.input = this.play;
    this.lastSearch = null;
    this.viewPly = null;
    this.arrow = null;
    this.promotion = null;
  }

  setView(ply: number): void {
    this.viewPly = ply >= this.game.plies ? null : Math.max(0, ply);
    this.redraw();
  }

  /** Stops the game's search and any analysis; a review goes on. */
  stopEngines(): void {
    this.play.stopEngine();
    this.analysis.stop();
  }

  /** A search's report on a position of the game, from the game's engine or the analysis. */
  searched(fen: string, info: SearchInfo): void {
    const score = whiteEvaluation(info, fenFields(fen).turn);
    if (score) this.lastSearch = { fen, score };
  }

  /** White's evaluation for the bar: the latest search's if it was of the position shown, else the
   * review's verdict on that position, else the latest search's if it was of one of the two positions
   * before (the game's engine searched the position it then moved in, and its search stands after the
   * player's answer until the next search reports). */
  evaluation(): Evaluation | null {
    const { lastSearch, shownPly } = this;
    if (lastSearch?.fen === this.shownFen) return lastSearch.score;
    const reviewed = this.game.record.review?.positions[shownPly]?.score;
    if (reviewed) return reviewed;
    const recent = this.game.fens.slice(Math.max(0, shownPly - 2), shownPly);
    return lastSearch && recent.includes(lastSearch.fen) ? lastSearch.score : null;
  }

  /** Plays a move's sound, unless they are switched off. */
  sound(kind: SoundKind): void {
    if (this.settings.sound) this.sounds.play(kind);
  }

  /** The person's first touch of the page: the sounds get ready, off the path of their first move. */
  firstTouch(): void {
    if (this.settings.sound) this.sounds.prepare();
  }

  toggleSound(): void {
    this.setSettings({ sound: !this.settings.sound });
    this.redraw();
  }

  clearPanel(title: string): void {
    this.panel = { title, fen: null, info: null, line: [], note: '' };
  }

  engineNamed(name: string): void {
    this.engine.name = name;
    this.redraw();
  }

  engineReady(firstReplyAt: number | null): void {
    this.engine.error = null;
    this.engine.readyMs ??= Math.round(firstReplyAt ?? performance.now());
    this.redraw();
  }

  engineFailed(message: string): void {
    this.engine.error = message;
    this.redraw();
  }

  /** A short message in the status line, for a second and a half. */
  showFlash(text: string): void {
    this.flash = text;
    this.redraw();
    setTimeout(() => {
      if (this.flash === text) {
        this.flash = null;
        this.redraw();
      }
    }, 1500);
  }

  /** The FEN field has been typed in. */
  fenTyped(): void {
    this.fenEdited = true;
  }

  /** Changes the player's settings and keeps them. */
  setSettings(changes: Partial<Settings>): void {
    Object.assign(this.settings, changes);
    saveSettings(this.settings);
  }

  // ------------------------------------------------------------ the board's input

  /** A move made on the board, from one square to another; a promotion waits for the piece. */
  boardMove(from: Square, to: Square): void {
    const movable = this.input.movable();
    if (!movable) {
      this.redraw();
      return;
    }
    if (isPromotion(movable.chess, from, to)) {
      this.promotion = { from, to, colour: movable.colour };
      this.redraw();
      return;
    }
    this.input.move(`${from}${to}`);
  }

  /** The piece chosen for a promotion, or null to cancel it. */
  promote(piece: string | null): void {
    const pending = this.promotion;
    if (!pending) return;
    this.promotion = null;
    if (piece) this.input.move(`${pending.from}${pending.to}${piece}`);
    else this.redraw();
  }

  /** Runs every 100 ms. */
  tick(): void {
    this.play.tick();
  }
}
