// The game against the engine: its life from the first move to the result, the saved games, the
// player's moves and the clocks, and the game engine's answers.
import type { Chess } from 'chess.js';
import { type Colour, other } from '../colour.ts';
import { GameModel } from '../game.ts';
import { type GameSearch, GameSession } from '../gamesession.ts';
import type { Claim } from '../protocol.ts';
import { claimResult, engineResignsResult, flagResult, illegalMoveResult, resignResult } from '../results.ts';
import { annotatedPgn } from '../review/annotate.ts';
import type { PositionResult } from '../review/types.ts';
import { cannotMate, checkFen, fenFields, playUci, START_FEN } from '../rules.ts';
import { loadGame, loadGames, saveGame, saveGames } from '../saved.ts';
import { levelById, type Settings } from '../settings.ts';
import { soundOf } from '../sound.ts';
import type { Game, GameResult, SavedGame } from '../types.ts';
import type { BootWorker, EngineFactory } from '../worker.ts';
import { type BoardInput, type Host, NO_MESSAGE } from './host.ts';

/** A position a game can start from: its FEN, or why it cannot. */
export function playablePosition(text: string): { fen: string } | { error: string } {
  const checked = checkFen(text);
  if (checked.error !== undefined) return { error: `Not a legal position: ${checked.error}.` };
  if (checked.chess.moves().length === 0) return { error: 'This position is already over: the side to move has no legal move.' };
  return { fen: checked.fen };
}

export const newGameId = (): string => `${Date.now().toString(36)}${Math.random().toString(36).slice(2, 8)}`;

export class PlayController implements BoardInput {
  readonly session: GameSession;
  /** The earlier games, newest first. */
  games: SavedGame[] = [];

  constructor(
    private readonly root: Host,
    engine: EngineFactory,
    boot: BootWorker | null,
  ) {
    this.session = new GameSession(engine, boot, {
      onName: (name) => root.engineNamed(name),
      onReady: () => root.engineReady(this.session.firstReplyAt),
      onInfo: () => this.engineInfo(),
      onMove: (uci, search) => this.engineMove(uci, search),
      onResign: (gameId) => this.engineResigns(gameId),
      onClaim: (claim, gameId) => this.engineClaims(claim, gameId),
      onError: (message) => root.engineFailed(message),
    });
  }

  private get game(): GameModel {
    return this.root.game;
  }

  /** The engine's search for its move, while it runs. */
  get thinking(): GameSearch | null {
    return this.session.thinking;
  }

  humanCanMove(): boolean {
    return !this.game.over && this.game.turn === this.game.human && !this.root.promotion;
  }

  canTakeBack(): boolean {
    return this.game.lastHumanMove() >= 0 && this.game.record.result?.termination !== 'time forfeit';
  }

  canResign(): boolean {
    return !this.game.over && this.game.plies > 0 && this.game.human !== null;
  }

  /** The players' names, as the PGN (`long`) and the side bars give them. */
  playerName(colour: Colour, long = false): string {
    const players = this.game.record.players;
    const { engineName, engine } = this.root;
    if (players.kind === 'imported') return players[colour];
    if (colour === players.human) return long ? 'Player' : 'You';
    const depth = levelById(this.game.record.level).depth;
    if (long) return `${engine.name ?? engineName}${depth ? ` (depth ${depth})` : ''}`;
    return `${engineName}${depth ? ` · depth ${depth}` : ''}`;
  }

  /** The game's PGN, with its review's marks and scores. */
  pgn(): string {
    return annotatedPgn(this.game.record, this.playerName('white', true), this.playerName('black', true));
  }

  // ------------------------------------------------------------ the game's life and the saved games

  /** The game kept from the last visit, or a new one. */
  open(): void {
    this.games = loadGames();
    const saved = loadGame();
    const game = saved && GameModel.restore(saved);
    if (game) this.show(game);
    else this.startGame(START_FEN);
  }

  /** Puts a game on the board; the one there goes into the list of earlier games if it has a move. */
  show(game: GameModel): void {
    const before = this.root.game as GameModel | undefined;
    const earlier: SavedGame[] = before && before.plies > 0 ? [{ ...before.record, version: 2, clock: before.clock.snapshot() }] : [];
    const others = this.games.filter((g) => g.id !== game.record.id && g.id !== before?.record.id);
    this.games = saveGames([...earlier.filter((g) => g.id !== game.record.id), ...others]);
    this.root.game = game;
    this.root.gameShown();
    this.persist();
    this.root.redraw();
    if (game.engineToMove()) this.engineGo();
  }

  /** Stops the engines and puts a game on the board, its panel cleared. */
  replace(game: GameModel): void {
    this.root.stopEngines();
    this.root.clearPanel('Engine');
    this.show(game);
  }

  /** A new game from a position, the player at the side chosen in the settings or at `human`. */
  startGame(startFen: string, human = this.chosenColour()): void {
    const { control, level } = this.root.settings;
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
    this.root.fenEdited = false;
    this.replace(GameModel.of(record)!);
  }

  private chosenColour(): Colour {
    const { colour } = this.root.settings;
    return colour === 'random' ? (Math.random() < 0.5 ? 'white' : 'black') : colour;
  }

  newGame(colour: Settings['colour'], control: string, level: string): void {
    this.root.setSettings({ colour, control, level });
    this.root.fenMessage = NO_MESSAGE;
    this.startGame(START_FEN);
  }

  /** Sets up a position typed in as a FEN; a position that cannot be played is refused and the game kept. */
  setUp(text: string): void {
    const position = playablePosition(text);
    if ('error' in position) {
      this.root.fenMessage = { text: `${position.error} The game on the board goes on.`, kind: 'error' };
      this.root.redraw();
      return;
    }
    this.root.fenMessage = { text: 'Position set up.', kind: 'ok' };
    this.startGame(position.fen);
  }

  /** A position made in the board editor, played from with the player at the side to move, or analysed
   * there; the reason when it is refused, as for a FEN typed in. */
  fromEditor(fen: string, then: 'play' | 'analyse'): string | null {
    const position = playablePosition(fen);
    if ('error' in position) return position.error;
    this.root.fenMessage = { text: 'Position set up.', kind: 'ok' };
    this.startGame(position.fen, fenFields(position.fen).turn);
    if (then === 'analyse') this.root.analysis.analyse(Number(this.root.settings.analyseSeconds));
    return null;
  }

  /** Puts an earlier game back on the board; false if it cannot be read. */
  openGame(id: string): boolean {
    const saved = this.games.find((g) => g.id === id);
    const game = saved && GameModel.restore(saved);
    if (!game) return false;
    this.replace(game);
    return true;
  }

  /** Keeps a review's verdict on a position of an earlier game. */
  keepEarlierResult(gameId: string, index: number, result: PositionResult): void {
    const kept = this.games.find((g) => g.id === gameId);
    if (!kept?.review) return;
    kept.review.positions[index] = result;
    saveGames(this.games);
  }

  persist(): void {
    saveGame(this.game.record, this.game.clock.snapshot(), this.game.chess.fen());
  }

  flip(): void {
    this.game.record.orientation = other(this.game.record.orientation);
    this.persist();
    this.root.redraw();
  }

  // A move has been played on the game's position: record it, and let the engine answer.
  private moved(move: NonNullable<ReturnType<typeof playUci>>, book: boolean): void {
    this.game.recordMove(move, book);
    this.root.sound(soundOf(move, this.game.over));
    this.root.viewPly = null;
    this.root.arrow = null;
    if (this.game.over) this.session.stop();
    this.persist();
    this.root.redraw();
    if (this.game.engineToMove()) this.engineGo();
  }

  private finish(result: GameResult): void {
    this.game.finish(result);
    this.root.sound('end');
    this.session.stop();
    this.persist();
    this.root.redraw();
  }

  // ------------------------------------------------------------ the player

  movable(): { chess: Chess; colour: Colour } | null {
    const { game } = this;
    if (!this.humanCanMove() || this.root.viewPly !== null || game.human === null) return null;
    return { chess: game.chess, colour: game.human };
  }

  move(uci: string): void {
    const move = playUci(this.game.chess, uci);
    if (!move) {
      this.root.redraw();
      return;
    }
    this.root.analysis.stop(); // an analysis of the old position is of no use any more
    this.moved(move, false);
  }

  /** Takes back the player's last move, and the engine's answer if it has come. */
  takeBack(): void {
    if (!this.canTakeBack()) return;
    this.root.stopEngines();
    this.root.review.cancelFor(this.game.record.id);
    this.game.takeBackTo(this.game.lastHumanMove());
    this.root.viewPly = null;
    this.root.arrow = null;
    this.root.clearPanel('Engine');
    this.persist();
    this.root.redraw();
  }

  resign(): void {
    const human = this.game.human;
    if (this.game.over || !human) return;
    this.finish(resignResult(human, this.root.engineName));
  }

  /** Runs every 100 ms: a clock that has run out ends the game. */
  tick(): void {
    const { clock, human } = this.game;
    const flagged = clock.running;
    if (this.game.over || !human || !clock.timed || !flagged || clock.remaining(flagged) > 0) return;
    clock.stop();
    clock.left[flagged] = 0;
    this.finish(flagResult(flagged, human, this.root.engineName, cannotMate(this.game.chess, other(flagged))));
  }

  // ------------------------------------------------------------ the game's engine

  stopEngine(): void {
    this.session.stop();
  }

  private engineGo(): void {
    this.root.analysis.stop();
    this.session.go(this.game);
    this.root.clearPanel(`${this.root.engineName} is thinking…`);
    this.root.redraw();
  }

  private engineInfo(): void {
    const search = this.session.thinking!;
    this.root.searched(search.fen, search.info!);
    this.root.panel = { ...this.root.panel, fen: search.fen, info: search.info, line: search.info!.pv, note: '' };
    this.root.redraw();
  }

  private engineMove(uci: string, search: GameSearch): void {
    const { game } = this;
    const name = this.root.engineName;
    if (search.gameId !== game.record.id || search.ply !== game.plies || game.over) return;
    const move = playUci(game.chess, uci);
    if (!move) {
      console.error(`${name} answered with a move that is not legal here: ${uci}`);
      this.session.forget();
      this.finish(illegalMoveResult(name, uci));
      return;
    }
    this.root.panel = search.info
      ? { ...this.root.panel, title: `${name}'s last search` }
      : { title: 'Book move', fen: search.fen, info: null, line: [uci], note: ' (from the opening book)' };
    this.moved(move, !search.info);
  }

  private engineResigns(gameId: string): void {
    const human = this.game.human;
    if (gameId !== this.game.record.id || this.game.over || !human) return;
    this.finish(engineResignsResult(human, this.root.engineName));
  }

  private engineClaims(claim: Claim, gameId: string): void {
    if (gameId !== this.game.record.id) return;
    const before = this.game.record.result;
    const result = claimResult(claim, this.root.engineName, before);
    if (!result) return;
    if (!before) {
      this.finish(result);
      return;
    }
    this.game.record.result = result;
    this.persist();
    this.root.redraw();
  }
}
