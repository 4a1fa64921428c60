// The review's analysis: a UCI engine of its own looks at each position of a game in turn and gives
// its score, best move and line. Positions whose verdict is known without a search (checkmate,
// stalemate, a draw by rule at the end) are not sent; a position with a single legal move takes the
// verdict of the position after it, as the engine gives no score for one.
import { Chess } from 'chess.js';
import { type Colour, other } from '../colour.ts';
import { parseInfo } from '../protocol.ts';
import { fenFields, lineToSan, turnOf } from '../rules.ts';
import type { SearchInfo } from '../types.ts';
import { isUciMove } from '../uci.ts';
import type { EngineFactory, EngineLink } from '../worker.ts';
import type { Evaluation, PositionResult, Setting } from './types.ts';
import { SETTINGS } from './types.ts';

export interface RunOptions {
  setting: Setting;
  /** From the last position back to the start (the default), or from the start forward. */
  order?: 'backward' | 'forward';
  /** Verdicts kept from an interrupted run, by position: those present are not searched again. */
  known?: (PositionResult | null)[];
  /** Called with each position's verdict as it is found. */
  onResult?(index: number, result: PositionResult): void;
  /** Called with the number of positions with a verdict, and the number of positions, as it grows. */
  onProgress?(done: number, total: number): void;
}

export interface ReviewRun {
  /** Every position's verdict once all are found; null once cancelled. Rejects if the engine fails. */
  done: Promise<PositionResult[] | null>;
  /** Stops the run at once, ending the engine. */
  cancel(): void;
}

/** The score and line of a search-info line. */
interface Info {
  score: Evaluation;
  pv: string[];
  exact: boolean;
}

/** A search's score for the side to move (`mover`) in White's view; null for a report without one. */
export function whiteEvaluation(info: Pick<SearchInfo, 'cp' | 'mate'>, mover: Colour): Evaluation | null {
  if (info.mate !== null) return { kind: 'mate', moves: Math.abs(info.mate), winner: info.mate > 0 ? mover : other(mover) };
  if (info.cp !== null) return { kind: 'cp', cp: mover === 'white' ? info.cp : -info.cp };
  return null;
}

/** A UCI "info" line with a score, in White's view given the side to move; other lines give null. */
function readInfo(line: string, mover: Colour): Info | null {
  const info = parseInfo(line);
  const score = info && whiteEvaluation(info, mover);
  return score ? { score, pv: info.pv, exact: info.bound === null } : null;
}

/** The first four fields of a FEN: the position, without the move counters. */
const placement = (fen: string) => fen.split(' ').slice(0, 4).join(' ');

/** The verdict on a position known without a search: checkmate, stalemate, a lack of mating material,
 * and at the game's end (`last`) the fifty-move rule or a third repetition within `earlier` positions. */
function knownVerdict(chess: Chess, last: boolean, earlier: string[]): PositionResult | null {
  const draw: PositionResult = { score: { kind: 'cp', cp: 0 }, best: null, line: [] };
  if (chess.isCheckmate()) {
    return { score: { kind: 'mate', moves: 0, winner: other(turnOf(chess)) }, best: null, line: [] };
  }
  if (chess.isStalemate() || chess.isInsufficientMaterial()) return draw;
  if (last) {
    const here = placement(chess.fen());
    if (chess.isDrawByFiftyMoves() || earlier.filter((fen) => placement(fen) === here).length >= 3) return draw;
  }
  return null;
}

class Cancelled extends Error {}

/** Follows an engine's output one line at a time. */
class Session {
  private readonly link: EngineLink;
  private readonly lines: string[] = [];
  private waiter: (() => void) | null = null;
  private failure: Error | null = null;

  constructor(link: EngineLink) {
    this.link = link;
    link.onLine((line) => {
      this.lines.push(line);
      this.wake();
    });
    link.onError((message) => this.fail(new Error(`the review's engine failed: ${message}`)));
  }

  private wake(): void {
    const waiter = this.waiter;
    this.waiter = null;
    waiter?.();
  }

  fail(error: Error): void {
    this.failure ??= error;
    this.wake();
  }

  post(line: string): void {
    this.link.post(line);
  }

  async next(): Promise<string> {
    for (;;) {
      if (this.failure) throw this.failure;
      const line = this.lines.shift();
      if (line !== undefined) return line;
      await new Promise<void>((resolve) => (this.waiter = resolve));
    }
  }

  /** Skips lines up to the one that `done` accepts. */
  async until(done: (line: string) => boolean): Promise<void> {
    while (!done(await this.next()));
  }

  end(): void {
    this.link.terminate();
  }
}

/** Runs the review of a game given its positions as FENs (index 0 the start, i after ply i). Each
 * position is sent as "position fen …" with the setting's "go" command, the engine started with "uci"
 * and "isready" first. */
export function runReview(fens: string[], engine: EngineFactory, options: RunOptions): ReviewRun {
  const total = fens.length;
  const results: (PositionResult | null)[] = fens.map((_, i) => options.known?.[i] ?? null);
  let session: Session | null = null;
  let cancelled = false;

  const progress = () => options.onProgress?.(results.filter(Boolean).length, total);
  const settle = (index: number, result: PositionResult) => {
    results[index] = result;
    options.onResult?.(index, result);
  };

  const started = async (): Promise<Session> => {
    if (session) return session;
    session = new Session(engine());
    if (cancelled) session.fail(new Cancelled());
    session.post('uci');
    await session.until((line) => line.trim() === 'uciok');
    session.post('isready');
    await session.until((line) => line.trim() === 'readyok');
    return session;
  };

  const search = async (fen: string): Promise<PositionResult> => {
    const s = await started();
    const mover = fenFields(fen).turn;
    s.post(`position fen ${fen}`);
    s.post(`go ${SETTINGS[options.setting].go}`);
    let exact: Info | null = null;
    let any: Info | null = null;
    for (;;) {
      const line = await s.next();
      const words = line.trim().split(/\s+/);
      if (words[0] === 'bestmove') {
        const info = exact ?? any;
        const best = isUciMove(words[1] ?? '') ? words[1] : '';
        const sans = lineToSan(fen, info?.pv[0] === best ? info.pv : [best]);
        // A best move that is not legal here (none at all) is not kept.
        return { score: info?.score ?? null, best: sans.length > 0 ? best : null, line: sans };
      }
      const info = readInfo(line, mover);
      if (info) {
        any = info;
        if (info.exact) exact = info;
      }
    }
  };

  // The verdict on the only move's position stands for a position with a single legal move.
  const byOnlyMove = (fen: string, after: PositionResult): PositionResult => {
    const only = new Chess(fen).moves({ verbose: true })[0];
    return { score: after.score, best: only.lan, line: [only.san, ...after.line] };
  };

  // A position past the game's end (or at it): known outright, through its only move, or searched.
  const beyond = async (fen: string, plies: number): Promise<PositionResult> => {
    const chess = new Chess(fen);
    const known = knownVerdict(chess, false, []);
    if (known) return known;
    const moves = chess.moves({ verbose: true });
    if (moves.length !== 1 || plies >= 8) return search(fen);
    return byOnlyMove(fen, await beyond(moves[0].after, plies + 1));
  };

  // A game position: known outright; with a single legal move, waiting for the next position's verdict
  // ('next'); else searched.
  const evaluate = async (index: number): Promise<PositionResult | 'next'> => {
    const chess = new Chess(fens[index]);
    const last = index === total - 1;
    const known = knownVerdict(chess, last, fens.slice(0, index + 1));
    if (known) return known;
    if (!last && chess.moves().length === 1) return 'next';
    return beyond(fens[index], 0);
  };

  // Positions with a single legal move, waiting for the verdict on the position after them.
  const waiting = new Set<number>();
  const settleWaiting = () => {
    for (const index of [...waiting].sort((a, b) => b - a)) {
      const next = results[index + 1];
      if (!next) continue;
      settle(index, byOnlyMove(fens[index], next));
      waiting.delete(index);
    }
  };

  const run = async (): Promise<PositionResult[] | null> => {
    const order = fens.map((_, i) => i);
    if (options.order !== 'forward') order.reverse();
    progress();
    try {
      for (const index of order) {
        if (cancelled) return null;
        if (results[index]) continue;
        const verdict = await evaluate(index);
        if (verdict === 'next') waiting.add(index);
        else settle(index, verdict);
        settleWaiting();
        progress();
      }
    } catch (e) {
      if (e instanceof Cancelled) return null;
      throw e;
    } finally {
      session?.end();
    }
    return cancelled ? null : (results as PositionResult[]);
  };

  return {
    done: run(),
    cancel: () => {
      cancelled = true;
      session?.fail(new Cancelled());
      session?.end();
    },
  };
}
