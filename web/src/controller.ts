// The page's one owner of state: the game, the two engine sessions and what the view selects. Views read
// it and render; events call its methods, and each change ends in one redraw.
import { Chess, type Square } from 'chess.js';
import { AnalysisSession } from './analysis.ts';
import { GameModel } from './game.ts';
import { importedGame } from './imported.ts';
import { GameSession, type GameSearch } from './gamesession.ts';
import { type MoveNote, pgnText } from './pgn.ts';
import { evalCommand, nagText } from './review/annotate.ts';
import { importPgn } from './review/pgnimport.ts';
import { type MoveReview, type PositionResult, type SavedReview, type Setting, freshReview, isComplete } from './review/types.ts';
import { type SideSummary, reviewMoves, summarise } from './review/winchances.ts';
import { ReviewSession } from './reviewsession.ts';
import { type Claim, shortName } from './protocol.ts';
import { START_FEN, capital, cannotMate, checkFen, isPromotion, other, playUci, scoreFor } from './rules.ts';
import { loadGame, loadGames, saveGame, saveGames } from './saved.ts';
import { type Settings, levelById, saveSettings } from './settings.ts';
import type { Colour, Game, GameResult, SavedGame, SearchInfo } from './types.ts';
import type { BootWorker } from './worker.ts';

/** What the thinking panel shows: a title, and a search's report or a single move, from position `fen`. */
export interface ThinkingPanel {
  title: string;
  fen: string | null;
  info: SearchInfo | null;
  /** The line shown, in coordinate notation: the report's line, or one move. */
  line: string[];
  note: string;
}

export interface Message {
  text: string;
  kind: 'ok' | 'error' | '';
}

/** The review of the game on the board, read for the views. */
export interface ReviewView {
  review: SavedReview;
  /** The judgement of each move (index 0 the first move); null where a position is not analysed yet. */
  moves: (MoveReview | null)[];
  summary: Record<Colour, SideSummary>;
  complete: boolean;
}

const newGameId = () => `${Date.now().toString(36)}${Math.random().toString(36).slice(2, 8)}`;

export class Controller {
  game!: GameModel;
  readonly player: GameSession;
  readonly analyst: AnalysisSession;
  readonly reviewer: ReviewSession;
  /** The earlier games, newest first. */
  games: SavedGame[] = [];
  reviewError: string | null = null;
  /** The answer to a pasted PGN, in its dialog. */
  pgnMessage: Message = { text: '', kind: '' };
  /** The engine as it introduced itself, and when its first reply came. */
  readonly engine = { name: null as string | null, readyMs: null as number | null, error: null as string | null };

  // The view's selection and messages.
  /** The ply shown on the board; null follows the game. */
  viewPly: number | null = null;
  arrow: { fen: string; uci: string } | null = null;
  panel: ThinkingPanel = { title: 'Engine', fen: null, info: null, line: [], note: '' };
  fenMessage: Message = { text: '', kind: '' };
  /** A promotion waiting for the player's choice of piece. */
  promotion: { from: Square; to: Square } | null = null;
  flash: string | null = null;
  /** The FEN field has been typed in since the game began: it no longer follows the board. */
  fenEdited = false;

  /** Set by the start-up: draws the page from this state. */
  redraw: () => void = () => {};

  constructor(readonly settings: Settings, boot: BootWorker | null) {
    this.player = new GameSession(boot, {
      onName: (name) => this.named(name),
      onReady: () => this.engineReady(),
      onInfo: () => this.gameInfo(),
      onMove: (uci, search) => this.engineMove(uci, search),
      onResign: (gameId) => this.engineResigns(gameId),
      onClaim: (claim, gameId) => this.engineClaims(claim, gameId),
      onError: (message) => this.engineError(message),
    });
    this.analyst = new AnalysisSession({
      onInfo: () => this.analysisInfo(),
      onDone: (best, analysis) => this.analysisDone(best, analysis.fen, analysis.seconds, analysis.info),
      onError: (message) => this.engineError(message),
    });
    this.reviewer = new ReviewSession({
      onResult: (gameId, index, result) => this.reviewResult(gameId, index, result),
      onProgress: () => this.redraw(),
      onFinished: () => this.redraw(),
      onError: (message) => {
        this.reviewError = message;
        this.redraw();
      },
    });
  }

  /** The game kept from the last visit, or a new one. */
  open(): void {
    this.games = loadGames();
    const saved = loadGame();
    const game = saved && GameModel.restore(saved);
    if (game) this.show(game);
    else this.startGame(START_FEN);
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

  humanCanMove(): boolean {
    return !this.game.over && this.game.turn === this.game.human && !this.promotion;
  }

  canTakeBack(): boolean {
    return this.game.lastHumanMove() >= 0 && this.game.record.result?.termination !== 'time forfeit';
  }

  /** The players' names, as the PGN and the side bars give them. */
  playerName(colour: Colour, long = false): string {
    const players = this.game.record.players;
    if (players.kind === 'imported') return players[colour];
    if (colour === players.human) return long ? 'Player' : 'You';
    const depth = levelById(this.game.record.level).depth;
    if (long) return `${this.engine.name ?? this.engineName}${depth ? ` (depth ${depth})` : ''}`;
    return `${this.engineName}${depth ? ` · depth ${depth}` : ''}`;
  }

  pgn(): string {
    const review = this.game.record.review;
    const judged = this.reviewView()?.moves;
    const notes = (ply: number): MoveNote => {
      const score = review?.positions[ply]?.score;
      const judgement = judged?.[ply - 1]?.judgement;
      return { nag: judgement ? nagText(judgement) : undefined, comment: (score && evalCommand(score)) || undefined };
    };
    return pgnText(this.game.record, this.playerName('white', true), this.playerName('black', true), notes);
  }

  /** The review of the game on the board, if it has one. */
  reviewView(): ReviewView | null {
    const { record } = this.game;
    if (!record.review) return null;
    const moves = reviewMoves(record.startFen, record.moves.map((m) => m.uci), record.review.positions);
    return { review: record.review, moves, summary: summarise(moves), complete: isComplete(record.review) };
  }

  /** A review may be asked for a game that is over, or one read from elsewhere. */
  canReview(): boolean {
    return this.game.plies > 0 && (this.game.over || this.game.human === null);
  }

  /** The review of the move that led to the position shown, with the position before it and its verdict. */
  shownMove(): { ply: number; review: MoveReview | null; before: PositionResult | null; after: PositionResult | null } | null {
    const ply = this.shownPly;
    const positions = this.game.record.review?.positions;
    if (!positions) return null;
    return { ply, review: ply > 0 ? (this.reviewView()!.moves[ply - 1] ?? null) : null, before: ply > 0 ? positions[ply - 1] : null, after: positions[ply] };
  }

  // ------------------------------------------------------------ the game

  // Puts a game on the board; the one there goes into the list of earlier games if it has a move.
  private show(game: GameModel): void {
    const before = this.game as GameModel | undefined;
    const earlier: SavedGame[] = before && before.plies > 0 ? [{ ...before.record, version: 2, clock: before.clock.snapshot() }] : [];
    const others = this.games.filter((g) => g.id !== game.record.id && g.id !== before?.record.id);
    this.games = saveGames([...earlier.filter((g) => g.id !== game.record.id), ...others]);
    this.game = game;
    this.viewPly = null;
    this.arrow = null;
    this.promotion = null;
    this.persist();
    this.redraw();
    if (game.engineToMove()) this.engineGo();
  }

  startGame(startFen: string): void {
    const { colour, control, level } = this.settings;
    const human: Colour = colour === 'random' ? (Math.random() < 0.5 ? 'white' : 'black') : colour;
    const record: Game = {
      id: newGameId(),
      startFen,
      moves: [],
      players: { kind: 'engine', human },
      control,
      level,
      result: null,
      date: new Date().toISOString(),
      orientation: human,
      review: null,
    };
    this.stopEngines();
    this.clearPanel('Engine');
    this.fenEdited = false;
    this.show(GameModel.of(record)!);
  }

  newGame(colour: Settings['colour'], control: string, level: string): void {
    Object.assign(this.settings, { colour, control, level });
    saveSettings(this.settings);
    this.fenMessage = { text: '', kind: '' };
    this.startGame(START_FEN);
  }

  persist(): void {
    saveGame(this.game.record, this.game.clock.snapshot());
  }

  // A move has been played on the game's position: record it, and let the engine answer.
  private moved(move: NonNullable<ReturnType<typeof playUci>>, book: boolean): void {
    this.game.recordMove(move, book);
    this.viewPly = null;
    this.arrow = null;
    if (this.game.over) this.player.stop();
    this.persist();
    this.redraw();
    if (this.game.engineToMove()) this.engineGo();
  }

  private finish(result: GameResult): void {
    this.game.finish(result);
    this.player.stop();
    this.persist();
    this.redraw();
  }

  private winnerText(winner: Colour): string {
    return winner === this.game.human ? 'You win.' : `${this.engineName} wins.`;
  }

  flag(colour: Colour): void {
    const { game } = this;
    game.clock.stop();
    game.clock.left[colour] = 0;
    const winner = other(colour);
    const who = colour === game.human ? 'You ran' : `${this.engineName} ran`;
    if (cannotMate(game.chess, winner)) {
      this.finish({ result: scoreFor(null), text: `${who} out of time, but ${capital(winner)} cannot mate. The game is drawn.`, termination: 'time forfeit' });
    } else this.finish({ result: scoreFor(winner), text: `${who} out of time. ${this.winnerText(winner)}`, termination: 'time forfeit' });
  }

  resign(): void {
    const human = this.game.human;
    if (this.game.over || !human) return;
    const winner = other(human);
    this.finish({ result: scoreFor(winner), text: `You resigned. ${this.winnerText(winner)}`, termination: 'normal' });
  }

  /** A move made on the board, from one square to another. */
  boardMove(from: Square, to: Square): void {
    if (!this.humanCanMove() || this.viewPly !== null) {
      this.redraw();
      return;
    }
    if (isPromotion(this.game.chess, from, to)) {
      this.promotion = { from, to };
      this.redraw();
      return;
    }
    this.humanMove(from, to);
  }

  /** The piece chosen for a promotion, or null to cancel it. */
  promote(piece: string | null): void {
    const pending = this.promotion;
    if (!pending) return;
    this.promotion = null;
    if (piece) this.humanMove(pending.from, pending.to, piece);
    else this.redraw();
  }

  private humanMove(from: Square, to: Square, promotion?: string): void {
    const move = playUci(this.game.chess, `${from}${to}${promotion ?? ''}`);
    if (!move) {
      this.redraw();
      return;
    }
    this.analyst.stop(); // an analysis of the old position is of no use any more
    this.moved(move, false);
  }

  /** Takes back the player's last move, and the engine's answer if it has come. */
  takeBack(): void {
    if (!this.canTakeBack()) return;
    this.stopEngines();
    if (this.reviewer.running?.gameId === this.game.record.id) this.reviewer.cancel();
    this.game.takeBackTo(this.game.lastHumanMove());
    this.viewPly = null;
    this.arrow = null;
    this.clearPanel('Engine');
    this.persist();
    this.redraw();
  }

  flip(): void {
    this.game.record.orientation = other(this.game.record.orientation);
    this.persist();
    this.redraw();
  }

  setView(ply: number): void {
    this.viewPly = ply >= this.game.plies ? null : Math.max(0, ply);
    this.redraw();
  }

  /** Sets up a position typed in as a FEN; a position that cannot be played is refused and the game kept. */
  setUp(text: string): void {
    const checked = checkFen(text);
    if (checked.error !== undefined) {
      this.fenMessage = { text: `Not a legal position: ${checked.error}. The game on the board goes on.`, kind: 'error' };
    } else if (checked.chess.moves().length === 0) {
      this.fenMessage = { text: 'This position is already over: the side to move has no legal move. The game on the board goes on.', kind: 'error' };
    } else {
      this.fenMessage = { text: 'Position set up.', kind: 'ok' };
      this.startGame(checked.fen);
      return;
    }
    this.redraw();
  }

  /** Runs every 100 ms: a clock that has run out ends the game. */
  tick(): void {
    const { clock } = this.game;
    if (!this.game.over && clock.timed && clock.running && clock.remaining(clock.running) <= 0) this.flag(clock.running);
  }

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

  // ------------------------------------------------------------ reviews

  setReviewSetting(setting: Setting): void {
    this.settings.reviewSetting = setting;
    saveSettings(this.settings);
    this.redraw();
  }

  /** Reviews the game on the board at the chosen setting, going on from an interrupted review at it. */
  review(): void {
    if (!this.canReview()) return;
    const { record } = this.game;
    const setting = this.settings.reviewSetting;
    if (record.review?.setting !== setting || isComplete(record.review)) record.review = freshReview(setting, record.moves.length);
    this.reviewError = null;
    this.persist();
    this.reviewer.start(record.id, this.game.fens, record.review);
    this.redraw();
  }

  cancelReview(): void {
    this.reviewer.cancel();
    this.redraw();
  }

  private reviewResult(gameId: string, index: number, result: PositionResult): void {
    if (gameId === this.game.record.id) {
      const review = this.game.record.review;
      if (!review) return;
      review.positions[index] = result;
      this.persist();
      this.redraw();
      return;
    }
    const kept = this.games.find((g) => g.id === gameId);
    if (!kept?.review) return;
    kept.review.positions[index] = result;
    saveGames(this.games);
  }

  /** Reads a pasted PGN and reviews it; a text that cannot be read is refused and the game on the board kept. */
  importAndReview(text: string): boolean {
    const read = importPgn(text);
    if ('error' in read) {
      this.pgnMessage = { text: `This PGN cannot be read: ${read.error}. The game on the board stays.`, kind: 'error' };
      this.redraw();
      return false;
    }
    const game = GameModel.of(importedGame(read.game, newGameId()));
    if (!game) {
      this.pgnMessage = { text: 'This PGN cannot be read: its moves cannot be replayed. The game on the board stays.', kind: 'error' };
      this.redraw();
      return false;
    }
    this.pgnMessage = { text: '', kind: '' };
    this.stopEngines();
    this.clearPanel('Engine');
    this.show(game);
    this.review();
    return true;
  }

  /** Puts an earlier game back on the board, and reviews it if asked. */
  openGame(id: string, review: boolean): void {
    const saved = this.games.find((g) => g.id === id);
    const game = saved && GameModel.restore(saved);
    if (!game) return;
    this.stopEngines();
    this.clearPanel('Engine');
    this.show(game);
    if (review && !(game.record.review && isComplete(game.record.review))) this.review();
  }

  // ------------------------------------------------------------ the engines

  private stopEngines(): void {
    this.player.stop();
    this.analyst.stop();
  }

  private engineGo(): void {
    this.analyst.stop();
    this.player.go(this.game);
    this.clearPanel(`${this.engineName} is thinking…`);
    this.redraw();
  }

  private clearPanel(title: string): void {
    this.panel = { title, fen: null, info: null, line: [], note: '' };
  }

  analyse(seconds: number): void {
    if (this.player.thinking) return;
    const fen = this.shownFen;
    this.arrow = null;
    if (new Chess(fen).moves().length === 0) {
      this.clearPanel('Nothing to analyse: no legal move');
    } else {
      this.analyst.start(fen, seconds);
      this.clearPanel(`Analysing for ${seconds} s…`);
    }
    this.redraw();
  }

  private analysisInfo(): void {
    const running = this.analyst.running!;
    const info = running.info!;
    this.panel = { ...this.panel, fen: running.fen, info, line: info.pv, note: '' };
    if (info.pv.length) this.arrow = { fen: running.fen, uci: info.pv[0] };
    this.redraw();
  }

  private analysisDone(best: string, fen: string, seconds: number, info: SearchInfo | null): void {
    this.panel = info
      ? { ...this.panel, title: `Analysis (${seconds} s)` }
      : { title: `Analysis (${seconds} s)`, fen, info: null, line: [best], note: '' };
    this.arrow = { fen, uci: best };
    this.redraw();
  }

  private gameInfo(): void {
    const search = this.player.thinking!;
    this.panel = { ...this.panel, fen: search.fen, info: search.info, line: search.info!.pv, note: '' };
    this.redraw();
  }

  private named(name: string): void {
    this.engine.name = name;
    this.redraw();
  }

  private engineReady(): void {
    this.engine.error = null;
    this.engine.readyMs ??= Math.round(this.player.firstReplyAt ?? performance.now());
    this.redraw();
  }

  private engineError(message: string): void {
    this.engine.error = message;
    this.redraw();
  }

  private engineMove(uci: string, search: GameSearch): void {
    const { game } = this;
    if (search.gameId !== game.record.id || search.ply !== game.plies || game.over) return;
    const move = playUci(game.chess, uci);
    if (!move) {
      console.error(`${this.engineName} answered with a move that is not legal here: ${uci}`);
      this.player.forget();
      this.finish({ result: '*', text: `${this.engineName} answered with a move that is not legal here (${uci}). The game is stopped.`, termination: 'abandoned' });
      return;
    }
    this.panel = search.info
      ? { ...this.panel, title: `${this.engineName}'s last search` }
      : { title: 'Book move', fen: search.fen, info: null, line: [uci], note: ' (from the opening book)' };
    this.moved(move, !search.info);
  }

  private engineResigns(gameId: string): void {
    const human = this.game.human;
    if (gameId !== this.game.record.id || this.game.over || !human) return;
    this.finish({ result: scoreFor(human), text: `${this.engineName} resigns. ${this.winnerText(human)}`, termination: 'normal' });
  }

  private engineClaims(claim: Claim, gameId: string): void {
    if (gameId !== this.game.record.id) return;
    const result = this.game.record.result;
    const drawText = `${this.engineName} claims a draw by ${claim.reason}.`;
    if (!result) {
      const text = claim.result === '1/2-1/2' ? drawText : `${capital(claim.reason)}. ${this.engineName} claims ${claim.result}.`;
      this.finish({ result: claim.result, text, termination: 'normal' });
    } else if (result.result === claim.result && claim.result === '1/2-1/2' && !result.text.includes('claims')) {
      // The rules ended the game on the board already; the engine's claim names the reason.
      result.text = drawText;
      this.persist();
      this.redraw();
    }
  }
}
