// The engine's opening book read by the page: the book's moves in a game's position, and how many of
// the book's lines go on with each, as the engine counts them when it picks a book move.
//
// The file (book.bk): byte 0 unused, then lines of moves, each move two bytes (the from square's
// code, then the to square's; a square's code is 10 × file + rank, a1 = 11, h8 = 88), each line ended
// by a zero byte. A line goes on from a game when its first moves are the game's moves from the start
// position; a byte that is no square's code ends a line as the zero does.
import { Chess } from 'chess.js';
import { playUci, START_FEN } from '../rules.ts';

export type BookLine = readonly string[];

export interface BookMove {
  /** The move in coordinate notation, and in SAN. */
  uci: string;
  san: string;
  /** How many of the book's lines go on with it. */
  weight: number;
}

function squareOf(code: number): string | null {
  const file = Math.floor(code / 10);
  const rank = code % 10;
  if (file < 1 || file > 8 || rank < 1 || rank > 8) return null;
  return String.fromCharCode(96 + file) + rank;
}

/** The lines of a book file, each as its moves' from and to squares (e2e4). */
export function readBook(bytes: Uint8Array): BookLine[] {
  const lines: BookLine[] = [];
  let line: string[] = [];
  let ended = false;
  for (let pos = 1; pos < bytes.length; ) {
    if (bytes[pos] === 0) {
      if (line.length) lines.push(line);
      line = [];
      ended = false;
      pos++;
      continue;
    }
    const from = squareOf(bytes[pos]);
    const to = pos + 1 < bytes.length ? squareOf(bytes[pos + 1]) : null;
    if (!from || !to) ended = true;
    else if (!ended) line.push(from + to);
    pos += ended ? 1 : 2;
  }
  if (line.length) lines.push(line);
  return lines;
}

/** The book's moves after a game's moves (coordinate notation) from `startFen`, the most played first.
 * The engine follows its book only from the start position, and a book move must be legal (a pawn
 * reaching the last rank becomes a queen). */
export function bookMoves(lines: readonly BookLine[], startFen: string, moves: readonly string[]): BookMove[] {
  if (startFen !== START_FEN) return [];
  const n = moves.length;
  const counts = new Map<string, number>();
  for (const line of lines) {
    if (line.length <= n) continue;
    let i = 0;
    while (i < n && line[i] === moves[i].slice(0, 4)) i++;
    if (i === n) counts.set(line[n], (counts.get(line[n]) ?? 0) + 1);
  }
  if (counts.size === 0) return [];
  const chess = new Chess();
  for (const uci of moves) if (!playUci(chess, uci)) return [];
  const fen = chess.fen();
  const found: BookMove[] = [];
  for (const [squares, weight] of counts) {
    const here = new Chess(fen);
    const move = playUci(here, squares) ?? playUci(here, `${squares}q`);
    if (move) found.push({ uci: move.lan, san: move.san, weight });
  }
  return found.sort((a, b) => b.weight - a.weight);
}
