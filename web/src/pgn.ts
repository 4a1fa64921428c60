// The game in Portable Game Notation: the seven tags and a few more, then the numbered moves, each with the
// marks and comments a review gives it.
import { moveNumbers, START_FEN } from './rules.ts';
import { controlById } from './settings.ts';
import type { Game } from './types.ts';

/** What a review adds after a move: a numeric annotation glyph ("$2") and a comment's text. */
export interface MoveNote {
  nag?: string;
  comment?: string;
}

const tagValue = (text: string) => text.replace(/\\/g, '\\\\').replace(/"/g, '\\"');
const commentText = (text: string) => `{ ${text.replace(/[{}]/g, '')} }`;

/** The PGN date of an ISO time, in the local calendar: "2026.12.17". */
export function pgnDate(iso: string): string {
  const d = new Date(iso);
  if (Number.isNaN(d.getTime())) return '????.??.??';
  return `${d.getFullYear()}.${String(d.getMonth() + 1).padStart(2, '0')}.${String(d.getDate()).padStart(2, '0')}`;
}

/** The name a downloaded PGN takes from the game's start: "kelvo-20261217-143005.pgn". */
export function pgnFileName(iso: string): string {
  return `kelvo-${iso.slice(0, 19).replace(/[-:]/g, '').replace('T', '-')}.pgn`;
}

// Joins tokens into lines of at most 80 characters, as the standard asks of export format.
function wrap(tokens: string[]): string {
  const lines: string[] = [];
  let line = '';
  for (const token of tokens) {
    if (line && line.length + 1 + token.length > 80) {
      lines.push(line);
      line = token;
    } else line = line ? `${line} ${token}` : token;
  }
  if (line) lines.push(line);
  return lines.join('\n');
}

/**
 * The game's PGN. `white` and `black` name the players; `notes(ply)` gives what follows the move of that
 * ply (1 is the first move), if anything.
 */
export function pgnText(game: Game, white: string, black: string, notes: (ply: number) => MoveNote = () => ({})): string {
  const result = game.result ? game.result.result : '*';
  const control = controlById(game.control);
  const tags: [string, string][] = [
    ['Event', game.players.kind === 'engine' ? 'Casual game' : 'Imported game'],
    ['Site', 'Kelvo in the browser'],
    ['Date', pgnDate(game.date)],
    ['Round', '-'],
    ['White', white],
    ['Black', black],
    ['Result', result],
  ];
  if (game.players.kind === 'engine') tags.push(['TimeControl', control.kind === 'move' ? '-' : `${control.base}+${control.inc}`]);
  if (game.startFen !== START_FEN) tags.push(['SetUp', '1'], ['FEN', game.startFen]);
  if (game.result) tags.push(['Termination', game.result.termination]);

  const numbers = moveNumbers(game.startFen, game.moves.length);
  const tokens: string[] = [];
  game.moves.forEach((move, i) => {
    const { number, white: whiteMoves } = numbers[i];
    if (whiteMoves) tokens.push(`${number}.`);
    else if (i === 0 || notes(i).comment) tokens.push(`${number}...`); // black's move after a comment is numbered again
    tokens.push(move.san);
    const note = notes(i + 1);
    // The result's text goes into the last move's comment: one comment a move, as readers expect.
    const last = i === game.moves.length - 1 && game.result ? game.result.text : '';
    const comment = [note.comment, last].filter(Boolean).join(' ');
    if (note.nag) tokens.push(note.nag);
    if (comment) tokens.push(commentText(comment));
  });
  tokens.push(result);
  return `${tags.map(([k, v]) => `[${k} "${tagValue(v)}"]`).join('\n')}\n\n${wrap(tokens)}\n`;
}
