// The board editor's position: the board as a FEN's first field, the side to move and the castling
// rights, made into a FEN. A castling right counts only while its king and rook stand on their squares.
import type { Colour } from '../colour.ts';
import { fenFields } from '../rules.ts';

export interface Setup {
  board: string;
  turn: Colour;
  /** The rights asked for, among K, Q, k and q. */
  castling: string;
}

export const START_BOARD = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR';
export const EMPTY_BOARD = '8/8/8/8/8/8/8/8';

const CASTLING_RIGHTS = ['K', 'Q', 'k', 'q'] as const;

/** The squares a right needs: the king's, then the rook's, as index in a FEN's order (a8 = 0 .. h1 = 63). */
const HOMES: Record<(typeof CASTLING_RIGHTS)[number], [number, string, number, string]> = {
  K: [60, 'K', 63, 'R'],
  Q: [60, 'K', 56, 'R'],
  k: [4, 'k', 7, 'r'],
  q: [4, 'k', 0, 'r'],
};

function squares(board: string): string {
  return board.replace(/\//g, '').replace(/[1-8]/g, (n) => '.'.repeat(Number(n)));
}

/** The rights whose king and rook stand on their squares on a board. */
export function possibleCastling(board: string): string {
  const s = squares(board);
  return CASTLING_RIGHTS.filter((r) => s[HOMES[r][0]] === HOMES[r][1] && s[HOMES[r][2]] === HOMES[r][3]).join('');
}

/** The FEN of a setup: the rights asked for that the board allows, no en-passant square, move 1. */
export function setupFen(setup: Setup): string {
  const possible = possibleCastling(setup.board);
  const castling = CASTLING_RIGHTS.filter((r) => setup.castling.includes(r) && possible.includes(r)).join('') || '-';
  return `${setup.board} ${setup.turn === 'white' ? 'w' : 'b'} ${castling} - 0 1`;
}

/** The setup of a position given as a FEN, for the editor to begin from. */
export function setupOf(fen: string): Setup {
  const { turn, castling } = fenFields(fen);
  return { board: fen.trim().split(/\s+/)[0], turn, castling: castling === '-' ? '' : castling };
}
