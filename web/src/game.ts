// The game on the board: its record, its positions, its clock and its result.
import type { Chess, Move } from 'chess.js';
import { Clock } from './clock.ts';
import type { Colour } from './colour.ts';
import { fenFields, replay, ruleResult, turnOf, uciOf } from './rules.ts';
import { controlById } from './settings.ts';
import type { ClockTimes, Game, GameResult, SavedGame } from './types.ts';

export class GameModel {
  private constructor(
    readonly record: Game,
    /** The current position, with its history. */
    public chess: Chess,
    /** fens[i]: the position after i plies. */
    public fens: string[],
    readonly clock: Clock,
  ) {}

  /** A new game, or one read from a record; null when the record's moves cannot be replayed. */
  static of(record: Game, clock?: ClockTimes): GameModel | null {
    const played = replay(
      record.startFen,
      record.moves.map((m) => m.uci),
    );
    if (!played) return null;
    const game = new GameModel(record, played.chess, played.fens, new Clock(controlById(record.control), clock));
    if (!record.result && record.moves.length > 0) game.clock.start(game.turn);
    return game;
  }

  static restore(saved: SavedGame): GameModel | null {
    const { version: _version, clock, ...record } = saved;
    return GameModel.of(record, clock);
  }

  get plies(): number {
    return this.record.moves.length;
  }

  get turn(): Colour {
    return turnOf(this.chess);
  }

  /** The player's side in a game against the engine; null in a game read from elsewhere. */
  get human(): Colour | null {
    return this.record.players.kind === 'engine' ? this.record.players.human : null;
  }

  get over(): boolean {
    return this.record.result !== null;
  }

  engineToMove(): boolean {
    return !this.over && this.human !== null && this.turn !== this.human;
  }

  /** Records a move just played on `chess`, runs the clocks, and ends the game if the rules say so. */
  recordMove(move: Move, book: boolean): void {
    this.record.moves.push({ uci: uciOf(move), san: move.san, book });
    this.fens.push(this.chess.fen());
    this.clock.moved(move.color === 'w' ? 'white' : 'black');
    const end = ruleResult(this.chess);
    if (end) this.finish(end);
    else this.clock.start(this.turn);
  }

  finish(result: GameResult): void {
    this.record.result = result;
    this.clock.stop();
  }

  /** Takes the game back to its first `plies` plies, and the result with them. */
  takeBackTo(plies: number): void {
    this.record.moves = this.record.moves.slice(0, plies);
    this.chess = replay(
      this.record.startFen,
      this.record.moves.map((m) => m.uci),
    )!.chess;
    this.fens = this.fens.slice(0, plies + 1);
    this.record.result = null;
    this.record.review = null;
    this.clock.stop();
    if (plies > 0) this.clock.start(this.turn);
  }

  /** The last ply at which the player moved, or -1. */
  lastHumanMove(): number {
    for (let i = this.plies - 1; i >= 0; i--) {
      if (fenFields(this.fens[i]).turn === this.human) return i;
    }
    return -1;
  }
}
