// A position's key for the table of opening names: a 32-bit hash of how its board differs from the start
// position, the side to move and the castling rights. The en-passant square and the counters are left
// out, so that every move order reaching a position finds its name.

const START_SQUARES = squares('rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR');

/** The 64 squares of a FEN's board field, from a8 to h1: a piece letter, or '.' for an empty square. */
function squares(board: string): string {
  return board.replace(/\//g, '').replace(/[1-8]/g, (n) => '.'.repeat(Number(n)));
}

/** The key of the position of a FEN, in base 36. The hash (FNV-1a) is of each square whose content
 * differs from the start position (its index and what is on it), the side to move and the castling
 * rights; the table's maker checks that no two of its positions share a key. */
export function positionKey(fen: string): string {
  const [board, turn = 'w', castling = '-'] = fen.trim().split(/\s+/);
  const now = squares(board);
  let text = '';
  for (let i = 0; i < 64; i++) if (now[i] !== START_SQUARES[i]) text += String.fromCharCode(48 + i) + now[i];
  text += ` ${turn}${castling}`;
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; i++) hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193);
  return (hash >>> 0).toString(36);
}
