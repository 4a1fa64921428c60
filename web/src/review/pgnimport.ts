// A game pasted as PGN, as other sites export it (tags, comments, clock and eval commands, NAGs,
// variations, a result), read into its start position, its moves and its tags; or the reason it
// cannot be read, in one line.
import { Chess } from 'chess.js';

export interface ImportedGame {
  startFen: string;
  moves: { san: string; uci: string }[];
  /** The tags the text gives; the placeholders chess.js fills in for missing ones ("?") are left out. */
  tags: Record<string, string>;
}

export type ImportResult = { game: ImportedGame } | { error: string };

const STANDARD_VARIANTS = ['standard', 'from position'];
const PLACEHOLDERS = ['?', '????.??.??'];

/** The first game of the text: it ends where a tag line follows the moves, outside comments. */
function firstGame(text: string): string {
  const lines = text.split('\n');
  let depth = 0;
  let moves = false;
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    if (depth === 0 && line.trimStart().startsWith('[')) {
      if (moves) return lines.slice(0, i).join('\n');
      continue;
    }
    for (const c of line) {
      if (c === ';' && depth === 0) break;
      if (c === '{') depth++;
      else if (c === '}') depth = Math.max(0, depth - 1);
    }
    if (line.trim()) moves = true;
  }
  return text;
}

/** Reads one game of PGN; with several, the first. */
export function importPgn(text: string): ImportResult {
  const pgn = firstGame(text.replace(/\r\n?/g, '\n'));
  const variant = /^\s*\[Variant\s+"([^"]*)"\s*\]/m.exec(pgn)?.[1];
  if (variant && !STANDARD_VARIANTS.includes(variant.toLowerCase())) {
    return { error: `only standard chess can be reviewed, and this game is ${variant}` };
  }
  const chess = new Chess();
  try {
    chess.loadPgn(pgn);
  } catch (e) {
    return { error: reason(e, chess) };
  }
  const history = chess.history({ verbose: true });
  if (history.length === 0) return { error: 'no moves were found in the text' };
  const tags: Record<string, string> = {};
  for (const [name, value] of Object.entries(chess.getHeaders())) {
    if (!PLACEHOLDERS.includes(value)) tags[name] = value;
  }
  return { game: { startFen: history[0].before, moves: history.map((m) => ({ san: m.san, uci: m.lan })), tags } };
}

/** The one-line reason a text was refused, from what chess.js threw and the moves it had played. */
function reason(e: unknown, chess: Chess): string {
  const message = String(e instanceof Error ? e.message : e).trim();
  const move = /^Invalid move in PGN: (\S+)/.exec(message);
  if (move) {
    const side = chess.turn() === 'w' ? 'White' : 'Black';
    return `${side}'s move ${chess.moveNumber()}, ${move[1]}, is not a legal move there`;
  }
  const fen = /^Invalid FEN: (.*)/.exec(message);
  if (fen) return `the FEN tag is not a position that can be played: ${fen[1]}`;
  const at = (e as { location?: { start?: { line: number; column: number } } }).location?.start;
  if (at) return `the text is not a PGN game: it cannot be read at line ${at.line}, column ${at.column}`;
  return `the text cannot be read as PGN: ${message.split('\n')[0]}`;
}
