// Chess rules through chess.js: legal moves for the board, move conversions, and FEN checks.
import { Chess, DEFAULT_POSITION, validateFen } from 'chess.js';

export const START_FEN = DEFAULT_POSITION;

export function legalDests(chess) {
  const dests = new Map();
  for (const m of chess.moves({ verbose: true })) {
    const list = dests.get(m.from) || [];
    if (!list.includes(m.to)) list.push(m.to);
    dests.set(m.from, list);
  }
  return dests;
}

export function isPromotion(chess, from, to) {
  const piece = chess.get(from);
  return !!piece && piece.type === 'p' && (to[1] === '8' || to[1] === '1');
}

export function uciOf(move) {
  return move.from + move.to + (move.promotion || '');
}

// Plays a move given in coordinate notation; answers the chess.js move, or null if it is not legal.
export function playUci(chess, uci) {
  if (!/^[a-h][1-8][a-h][1-8][qrbn]?$/.test(uci)) return null;
  try {
    return chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4), promotion: uci[4] });
  } catch {
    return null;
  }
}

// The legal prefix of a line of coordinate moves, in standard algebraic notation.
export function lineToSan(fen, line) {
  const chess = new Chess(fen);
  const sans = [];
  for (const uci of line) {
    const m = playUci(chess, uci);
    if (!m) break;
    sans.push(m.san);
  }
  return sans;
}

// Numbers a SAN line from a position: "12. Nf3 Nc6 13. d4" or "12... Nc6 13. d4".
export function numberedLine(fen, sans) {
  const parts = fen.split(' ');
  let white = parts[1] !== 'b';
  let number = Number(parts[5]) || 1;
  const out = [];
  sans.forEach((san, i) => {
    if (white) out.push(`${number}.`);
    else if (i === 0) out.push(`${number}...`);
    out.push(san);
    if (!white) number++;
    white = !white;
  });
  return out.join(' ');
}

const KING_HOME = { w: 'e1', b: 'e8' };
const ROOK_HOMES = { K: ['w', 'h1'], Q: ['w', 'a1'], k: ['b', 'h8'], q: ['b', 'a8'] };

// Checks a FEN as a legal game position. Answers { chess } or { error } with a reason a person can read.
export function checkFen(text) {
  const fen = text.trim().split(/\s+/).join(' ');
  if (!fen) return { error: 'the FEN is empty' };
  const fields = fen.split(' ');
  // Positions are often shared without counters; complete them as the usual tools do.
  if (fields.length === 4) fields.push('0', '1');
  const full = fields.join(' ');
  const valid = validateFen(full);
  if (!valid.ok) return { error: valid.error.replace(/^Invalid FEN: /, '') };
  let chess;
  try {
    chess = new Chess(full);
  } catch (e) {
    return { error: String(e.message || e).replace(/^Invalid FEN: /, '') };
  }
  const board = chess.board().flat().filter(Boolean);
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
  const other = toMove === 'w' ? 'b' : 'w';
  const otherKing = board.find((p) => p.type === 'k' && p.color === other);
  if (chess.isAttacked(otherKing.square, toMove)) {
    return { error: `the side not to move (${other === 'w' ? 'White' : 'Black'}) is in check` };
  }
  for (const right of fields[2] === '-' ? [] : fields[2]) {
    const [colour, rookHome] = ROOK_HOMES[right];
    const king = chess.get(KING_HOME[colour]);
    const rook = chess.get(rookHome);
    if (!king || king.type !== 'k' || king.color !== colour || !rook || rook.type !== 'r' || rook.color !== colour) {
      return { error: `castling right "${right}" without king and rook on their squares` };
    }
  }
  if (fields[3] !== '-') {
    const ep = fields[3];
    const pawnSquare = ep[0] + (toMove === 'w' ? '5' : '4');
    const pawn = chess.get(pawnSquare);
    if (!pawn || pawn.type !== 'p' || pawn.color !== other || chess.get(ep)) {
      return { error: `no pawn can just have passed the en-passant square ${ep}` };
    }
  }
  return { chess, fen: chess.fen() };
}
