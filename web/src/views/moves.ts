// The move list: numbered rows of moves, the one shown marked, the result under them.
import type { RootController } from '../controllers/root.ts';
import { MARKS } from '../review/winchances.ts';
import { moveNumbers } from '../rules.ts';
import { $ } from './dom.ts';

export function renderMoves(ctrl: RootController): void {
  const { record } = ctrl.game;
  const list = $('moves');
  list.textContent = '';
  const numbers = moveNumbers(record.startFen, record.moves.length);
  const judged = ctrl.review.view()?.moves;
  let row: HTMLLIElement | null = null;
  record.moves.forEach((m, i) => {
    const { number, white } = numbers[i];
    if (white || row === null) {
      row = document.createElement('li');
      row.value = number;
      const num = document.createElement('span');
      num.className = 'num';
      num.textContent = `${number}.`;
      row.append(num);
      if (!white) {
        const gap = document.createElement('span');
        gap.className = 'move empty';
        gap.textContent = '…';
        row.append(gap);
      }
      list.append(row);
    }
    const cell = document.createElement('button');
    cell.type = 'button';
    cell.className = 'move';
    cell.dataset.ply = String(i + 1);
    cell.textContent = m.san;
    if (m.book) {
      cell.classList.add('book');
      cell.title = 'Book move';
    }
    const judgement = judged?.[i]?.judgement;
    if (judgement) {
      const mark = document.createElement('span');
      mark.className = 'mark';
      mark.textContent = MARKS[judgement];
      cell.append(mark);
      cell.classList.add(judgement);
      cell.title = judgement[0].toUpperCase() + judgement.slice(1);
    }
    if (i + 1 === ctrl.shownPly) cell.classList.add('current');
    row.append(cell);
  });
  if (record.result) {
    const res = document.createElement('li');
    res.className = 'result';
    res.textContent = record.result.result;
    list.append(res);
  }
  // The move shown is scrolled into the list's view, and the page itself is left where it is.
  const current = list.querySelector<HTMLElement>('.current');
  if (current) {
    const top = current.offsetTop; // the list is the positioned parent
    if (top < list.scrollTop) list.scrollTop = top;
    else if (top + current.offsetHeight > list.scrollTop + list.clientHeight)
      list.scrollTop = top + current.offsetHeight - list.clientHeight;
  }
}
