// The game's engine, in xboard mode: it holds the game itself, and is brought up to the page's game before
// each search. `synced` says which game and how many of its moves the worker holds.

import { other } from './colour.ts';
import type { GameModel } from './game.ts';
import { type Claim, parseClaim, parseName, parseThinking, XBOARD_HELLO } from './protocol.ts';
import { START_FEN } from './rules.ts';
import { controlById, levelById } from './settings.ts';
import type { SearchInfo } from './types.ts';
import { type BootWorker, EngineConnection, type EngineFactory } from './worker.ts';

/** A search for the engine's move in a game, at a ply; `info` is its latest report. */
export interface GameSearch {
  gameId: string;
  ply: number;
  fen: string;
  info: SearchInfo | null;
}

export interface GameSessionEvents {
  onName(name: string): void;
  onReady(): void;
  onInfo(): void;
  /** The engine's move in the search that asked for it. */
  onMove(uci: string, search: GameSearch): void;
  onResign(gameId: string): void;
  onClaim(claim: Claim, gameId: string): void;
  onError(message: string): void;
}

export class GameSession {
  thinking: GameSearch | null = null;
  private synced: { gameId: string; plies: number } | null = null;
  private readonly engine: EngineConnection;

  constructor(
    start: EngineFactory,
    boot: BootWorker | null,
    private readonly events: GameSessionEvents,
  ) {
    this.engine = new EngineConnection(start, XBOARD_HELLO, { onLine: (line) => this.onLine(line), onError: (m) => this.onError(m) }, boot);
  }

  get firstReplyAt(): number | null {
    return this.engine.firstReplyAt;
  }

  /** Stops a search under way: its move will not come. */
  stop(): void {
    if (!this.thinking) return;
    this.thinking = null;
    this.synced = null;
    this.engine.restart();
  }

  /** Asks for the engine's move in the game's current position. */
  go(game: GameModel): void {
    this.sync(game);
    const clock = game.clock;
    if (clock.timed) {
      const centiseconds = (ms: number) => Math.max(0, Math.floor(ms / 10));
      const engine = game.turn;
      this.engine.post(`time ${centiseconds(clock.remaining(engine))}`);
      this.engine.post(`otim ${centiseconds(clock.remaining(other(engine)))}`);
    }
    this.engine.post('go');
    this.thinking = { gameId: game.record.id, ply: game.plies, fen: game.chess.fen(), info: null };
  }

  private controlCommands(game: GameModel): string[] {
    const control = controlById(game.record.control);
    const lines =
      control.kind === 'move'
        ? [`st ${control.seconds}`]
        : [`level 0 ${Math.floor(control.base / 60)}:${String(control.base % 60).padStart(2, '0')} ${control.inc}`];
    const depth = levelById(game.record.level).depth;
    if (depth !== null) lines.push(`sd ${depth}`); // after "level" and "st", which clear it
    return lines;
  }

  // Brings the worker's game to the page's: moves added or taken back, or the whole game sent afresh.
  private sync(game: GameModel): void {
    const { id, moves, startFen } = game.record;
    const n = moves.length;
    if (this.synced && this.synced.gameId === id && this.synced.plies > n) {
      this.engine.post('force');
      for (; this.synced.plies > n; this.synced.plies--) this.engine.post('undo');
    }
    if (!this.synced || this.synced.gameId !== id) {
      for (const line of ['new', ...this.controlCommands(game), 'force']) this.engine.post(line);
      if (startFen !== START_FEN) this.engine.post(`setboard ${startFen}`);
      this.synced = { gameId: id, plies: 0 };
    }
    this.engine.post('force');
    for (; this.synced.plies < n; this.synced.plies++) this.engine.post(moves[this.synced.plies].uci);
  }

  private onLine(line: string): void {
    const name = parseName(line);
    const claim = parseClaim(line);
    const held = this.synced?.gameId;
    if (name) this.events.onName(name);
    else if (line === 'feature done=1') this.events.onReady();
    else if (line.startsWith('move ')) this.onMove(line.slice(5).trim());
    else if (line === 'resign') {
      if (held) this.events.onResign(held);
    } else if (claim) {
      if (held) this.events.onClaim(claim, held);
    } else if (this.thinking) {
      const info = parseThinking(line);
      if (info) {
        this.thinking.info = info;
        this.events.onInfo();
      }
    }
  }

  private onMove(uci: string): void {
    const done = this.thinking;
    this.thinking = null;
    if (!done || !this.synced || this.synced.gameId !== done.gameId || this.synced.plies !== done.ply) return;
    this.synced.plies++;
    this.events.onMove(uci, done);
  }

  private onError(message: string): void {
    this.thinking = null;
    this.events.onError(message);
  }

  /** Forgets the game the worker holds, after a move it sent was refused: the next search sends it afresh. */
  forget(): void {
    this.synced = null;
  }
}
