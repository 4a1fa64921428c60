// Chess rules through chess.js: legal moves for the board, move conversions, replays, results, move
// numbers and FEN checks.

import type { Move, Square } from 'chess.js';
import { Chess, DEFAULT_POSITION, validateFen } from 'chess.js';
import { type Colour, other } from './colour.ts';
import type { GameResult, Outcome } from './types.ts';
import { isUciMove } from './uci.ts';

export const START_FEN = DEFAULT_POSITION;

export const capital = (text: string): string => text[0].toUpperCase() + text.slice(1);

/** The fields of a FEN that the page reads: the side to move, castling rights, the en-passant square and
 * the number of the move to come. */
export function fenFields(fen: string): { turn: Colour; castling: string; ep: string; fullmove: number } {
  const f = fen.trim().split(/\s+/);
  return { turn: f[1] === 'b' ? 'black' : 'white', castling: f[2] ?? '-', ep: f[3] ?? '-', fullmove: Number(f[5]) || 1 };
}

export function turnOf(chess: Chess): Colour {
  return chess.turn() === 'w' ? 'white' : 'black';
}

/** The squares each piece of the side to move can go to, for the board. */
export function legalDests(chess: Chess): Map<Square, Square[]> {
  const dests = new Map<Square, Square[]>();
  for (const m of chess.moves({ verbose: true })) {
    const list = dests.get(m.from) ?? [];
    if (!list.includes(m.to)) list.push(m.to);
    dests.set(m.from, list);
  }
  return dests;
}

export function isPromotion(chess: Chess, from: Square, to: string): boolean {
  const piece = chess.get(from);
  return !!piece && piece.type === 'p' && (to[1] === '8' || to[1] === '1');
}

export function uciOf(move: Move): string {
  return move.from + move.to + (move.promotion ?? '');
}

/** Plays a move given in coordinate notation; answers the chess.js move, or null if it is not legal. */
export function playUci(chess: Chess, uci: string): Move | null {
  if (!isUciMove(uci)) return null;
  try {
    return chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
  } catch {
    return null;
  }
}

/** A game replayed from its start: the position reached, and the FEN after each ply (index 0 the start).
 * Null when the start is not a position or a move is not legal. */
export function replay(startFen: string, ucis: readonly string[]): { chess: Chess; fens: string[] } | null {
  let chess: Chess;
  try {
    chess = new Chess(startFen);
  } catch {
    return null;
  }
  const fens = [chess.fen()];
  for (const uci of ucis) {
    if (!playUci(chess, uci)) return null;
    fens.push(chess.fen());
  }
  return { chess, fens };
}

/** The legal prefix of a line of coordinate moves, in standard algebraic notation. */
export function lineToSan(fen: string, line: readonly string[]): string[] {
  const chess = new Chess(fen);
  const sans: string[] = [];
  for (const uci of line) {
    const m = playUci(chess, uci);
    if (!m) break;
    sans.push(m.san);
  }
  return sans;
}

/** The move number and mover of each of `plies` plies played from a position. */
export function moveNumbers(fen: string, plies: number): { number: number; white: boolean }[] {
  const start = fenFields(fen);
  let white = start.turn === 'white';
  let number = start.fullmove;
  const out = [];
  for (let i = 0; i < plies; i++) {
    out.push({ number, white });
    if (!white) number++;
    white = !white;
  }
  return out;
}

/** Numbers a SAN line from a position: "12. Nf3 Nc6 13. d4" or "12... Nc6 13. d4". */
export function numberedLine(fen: string, sans: readonly string[]): string {
  const numbers = moveNumbers(fen, sans.length);
  return sans
    .map((san, i) => {
      const { number, white } = numbers[i];
      if (white) return `${number}. ${san}`;
      return i === 0 ? `${number}... ${san}` : san;
    })
    .join(' ');
}

/** The score of a game won by `winner`, or drawn. */
export function scoreFor(winner: Colour | null): Outcome {
  return winner === null ? '1/2-1/2' : winner === 'white' ? '1-0' : '0-1';
}

/** The result the rules decide on the board after a move, or null while the game goes on. */
export function ruleResult(chess: Chess): GameResult | null {
  const draw = (text: string): GameResult => ({ result: scoreFor(null), text, termination: 'normal' });
  if (chess.isCheckmate()) {
    const mover = other(turnOf(chess));
    return { result: scoreFor(mover), text: `Checkmate. ${capital(mover)} wins.`, termination: 'normal' };
  }
  if (chess.isStalemate()) return draw('Stalemate. The game is drawn.');
  if (chess.isInsufficientMaterial()) return draw('Draw by insufficient material.');
  if (chess.isThreefoldRepetition()) return draw('Draw by threefold repetition.');
  if (chess.isDrawByFiftyMoves()) return draw('Draw by the fifty-move rule.');
  return null;
}

/** Only a king, or a king with one minor piece, cannot mate: running out of time against it draws. */
export function cannotMate(chess: Chess, colour: Colour): boolean {
  const men = chess
    .board()
    .flat()
    .filter((p) => p && p.color === colour[0] && p.type !== 'k');
  return men.length === 0 || (men.length === 1 && (men[0]!.type === 'n' || men[0]!.type === 'b'));
}

const KING_HOME = { w: 'e1', b: 'e8' } as const;
const ROOK_HOMES: Record<string, ['w' | 'b', Square]> = { K: ['w', 'h1'], Q: ['w', 'a1'], k: ['b', 'h8'], q: ['b', 'a8'] };

const reason = (message: string) => message.replace(/^Invalid FEN: /, '');

/** Checks a FEN as a legal game position. Answers the position, or an error a person can read. */
export function checkFen(text: string): { chess: Chess; fen: string; error?: undefined } | { error: string } {
  const fen = text.trim().split(/\s+/).join(' ');
  if (!fen) return { error: 'the FEN is empty' };
  const fields = fen.split(' ');
  // Positions are often shared without counters; complete them as the usual tools do.
  if (fields.length === 4) fields.push('0', '1');
  const full = fields.join(' ');
  const valid = validateFen(full);
  if (!valid.ok) return { error: reason(valid.error ?? 'not a FEN') };
  let chess: Chess;
  try {
    chess = new Chess(full);
  } catch (e) {
    return { error: reason(e instanceof Error ? e.message : String(e)) };
  }
  const board = chess
    .board()
    .flat()
    .filter((p) => p !== null);
  for (const colour of ['w', 'b']) {
    const name = colour === 'w' ? 'White' : 'Black';
    const men = board.filter((p) => p.color === colour);
    if (men.length > 16) return { error: `${name} has more than 16 men` };
    if (men.filter((p) => p.type === 'p').length > 8) return { error: `${name} has more than 8 pawns` };
  }
  if (board.some((p) => p.type === 'p' && (p.square[1] === '1' || p.square[1] === '8'))) {
    return { error: 'a pawn stands on the first or last rank' };
  }
  const toMove = chess.turn();
  const waiting = toMove === 'w' ? 'b' : 'w';
  const waitingKing = board.find((p) => p.type === 'k' && p.color === waiting)!;
  if (chess.isAttacked(waitingKing.square, toMove)) {
    return { error: `the side not to move (${waiting === 'w' ? 'White' : 'Black'}) is in check` };
  }
  const { castling, ep } = fenFields(full);
  for (const right of castling === '-' ? [] : castling) {
    const [colour, rookHome] = ROOK_HOMES[right];
    const king = chess.get(KING_HOME[colour]);
    const rook = chess.get(rookHome);
    if (king?.type !== 'k' || king.color !== colour || !rook || rook.type !== 'r' || rook.color !== colour) {
      return { error: `castling right "${right}" without king and rook on their squares` };
    }
  }
  if (ep !== '-') {
    const pawn = chess.get(`${ep[0]}${toMove === 'w' ? '5' : '4'}` as Square);
    if (pawn?.type !== 'p' || pawn.color !== waiting || chess.get(ep as Square)) {
      return { error: `no pawn can just have passed the en-passant square ${ep}` };
    }
  }
  return { chess, fen: chess.fen() };
}
