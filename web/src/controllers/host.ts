// What the four controllers (play, analysis, review, learning) see of the root that holds them: the state
// they share, the changes every job makes, and of each other job the few calls another makes. The root
// implements it; a controller knows the root only through it.
import type { Chess, Square } from 'chess.js';
import type { Colour } from '../colour.ts';
import type { GameModel } from '../game.ts';
import type { GameSearch } from '../gamesession.ts';
import type { MoveReview, PositionResult, SavedReview } from '../review/types.ts';
import type { SideSummary } from '../review/winchances.ts';
import type { Settings } from '../settings.ts';
import type { SoundKind } from '../sound.ts';
import type { SearchInfo } from '../types.ts';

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

export const NO_MESSAGE: Message = { text: '', kind: '' };

/** A job that takes the moves made on the board: the game by default. */
export interface BoardInput {
  /** The position the board takes a move in and the side that moves there, or null when it takes none. */
  movable(): { chess: Chess; colour: Colour } | null;
  /** A legal move made on the board, in coordinate notation, with the promotion piece chosen. */
  move(uci: string): void;
}

/** The review of the game on the board, read for the views. */
export interface ReviewView {
  review: SavedReview;
  /** The judgement of each move (index 0 the first move); null where a position is not analysed yet. */
  moves: (MoveReview | null)[];
  summary: Record<Colour, SideSummary>;
  complete: boolean;
}

/** The game's job, as the others use it. */
export interface PlayJob extends BoardInput {
  /** The engine's search for its move, while it runs. */
  readonly thinking: GameSearch | null;
  persist(): void;
  replace(game: GameModel): void;
  openGame(id: string): boolean;
  keepEarlierResult(gameId: string, index: number, result: PositionResult): void;
}

/** The analysis's job, as the others use it. */
export interface AnalysisJob {
  analyse(seconds: number): void;
  stop(): void;
}

/** The review's job, as the others use it. */
export interface ReviewJob {
  view(): ReviewView | null;
  cancelFor(gameId: string): void;
}

export interface Host {
  readonly settings: Settings;
  /** The game on the board. */
  game: GameModel;
  /** The ply shown on the board; null follows the game. */
  viewPly: number | null;
  /** The engine's best move in a position, drawn on the board while that position is shown. */
  arrow: { fen: string; uci: string } | null;
  panel: ThinkingPanel;
  /** A promotion waiting for the player's choice of piece. */
  promotion: { from: Square; to: Square; colour: Colour } | null;
  /** The job the board's moves go to. */
  input: BoardInput;
  fenMessage: Message;
  /** The FEN field has been typed in since the game began: it no longer follows the board. */
  fenEdited: boolean;
  /** The engine as it introduced itself, and when its first reply came. */
  readonly engine: { name: string | null; readyMs: number | null; error: string | null };
  /** The engine's name in sentences. */
  readonly engineName: string;
  readonly shownPly: number;
  readonly shownFen: string;
  readonly play: PlayJob;
  readonly analysis: AnalysisJob;
  readonly review: ReviewJob;

  redraw(): void;
  /** A game is put on the board: the view goes back to following it. */
  gameShown(): void;
  clearPanel(title: string): void;
  engineNamed(name: string): void;
  engineReady(firstReplyAt: number | null): void;
  engineFailed(message: string): void;
  /** A search's report on a position of the game. */
  searched(fen: string, info: SearchInfo): void;
  setSettings(changes: Partial<Settings>): void;
  sound(kind: SoundKind): void;
  /** Stops the game's search and any analysis; a review goes on. */
  stopEngines(): void;
}
