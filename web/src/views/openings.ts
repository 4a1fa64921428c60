// The opening's name under the moves, and the book's moves in the position shown, each with the number
// of the book's lines that go on with it.
import type { BookMove } from '../openings/book.ts';
import type { Opening } from '../openings/openings.ts';
import { $, setText } from './dom.ts';

export function renderOpening(opening: Opening | null): void {
  const el = $('opening');
  setText(el, opening ? `${opening.eco} ${opening.name}` : '');
  el.hidden = !opening;
}

export function renderBookMoves(moves: readonly BookMove[]): void {
  const list = $('book-moves');
  const text = moves.map((m) => `${m.san} ${m.weight}`).join(' ');
  // Redrawn only when the moves change.
  if (list.dataset.moves === text) return;
  list.dataset.moves = text;
  list.textContent = '';
  const total = moves.reduce((sum, m) => sum + m.weight, 0);
  for (const m of moves) {
    const item = document.createElement('li');
    item.title = `${m.weight} of the book's ${total} lines go on with ${m.san}`;
    const san = document.createElement('span');
    san.className = 'san';
    san.textContent = m.san;
    const weight = document.createElement('span');
    weight.className = 'weight';
    weight.textContent = String(m.weight);
    const share = document.createElement('span');
    share.className = 'share';
    share.style.width = `${Math.round((100 * m.weight) / total)}%`;
    item.append(san, share, weight);
    list.append(item);
  }
  $('book').hidden = moves.length === 0;
}
