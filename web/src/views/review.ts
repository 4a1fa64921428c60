// The review panel: what the review is doing, the move shown with its judgement and the better move, and
// each side's summary. The graph is its own view (graph.ts).

import type { Colour } from '../colour.ts';
import type { RootController } from '../controllers/root.ts';
import { formatWhiteScore } from '../format.ts';
import { isComplete, SETTINGS } from '../review/types.ts';
import { MARKS } from '../review/winchances.ts';
import { capital, numberedLine } from '../rules.ts';
import { $, setText } from './dom.ts';

function statusOf(ctrl: RootController): string {
  const { record } = ctrl.game;
  const running = ctrl.review.running;
  if (running && running.gameId === record.id) {
    return `Reviewing, ${SETTINGS[running.setting].label}: ${running.done} of ${running.total} positions…`;
  }
  const background = running ? ` An earlier game is being reviewed (${running.done} of ${running.total} positions).` : '';
  if (ctrl.review.error) return `The review stopped: ${ctrl.review.error}.${background}`;
  const review = record.review;
  if (review && isComplete(review)) return `Reviewed, ${SETTINGS[review.setting].label}.${background}`;
  if (review) {
    const done = review.positions.filter(Boolean).length;
    return `Review interrupted after ${done} of ${review.positions.length} positions (${SETTINGS[review.setting].label}).${background}`;
  }
  if (!ctrl.review.canReview()) return `A game can be reviewed once it is over; or paste a game's PGN.${background}`;
  return `This game can be reviewed.${background}`;
}

function renderMove(ctrl: RootController): void {
  const el = $('review-move');
  const shown = ctrl.review.shownMove();
  el.textContent = '';
  if (!shown?.after?.score) return;
  const { game } = ctrl;
  const head = document.createElement('strong');
  if (shown.ply === 0) head.textContent = 'Start';
  else {
    const judgement = shown.review?.judgement;
    head.textContent = `${numberedLine(game.fens[shown.ply - 1], [game.record.moves[shown.ply - 1].san])}${judgement ? MARKS[judgement] : ''}`;
    if (judgement) head.className = judgement;
  }
  el.append(head, ` ${shown.review?.judgement ? `${capital(shown.review.judgement)}. ` : ''}${formatWhiteScore(shown.after.score)}`);
  const before = shown.before;
  if (shown.review?.judgement && before?.line.length) {
    const better = document.createElement('span');
    better.className = 'better';
    better.textContent = `Best: ${numberedLine(game.fens[shown.ply - 1], before.line.slice(0, 8))}`;
    el.append(better);
  }
}

function renderSummary(ctrl: RootController): void {
  const table = $('review-summary');
  const view = ctrl.review.view();
  table.hidden = !view?.complete;
  if (!view?.complete) return;
  const body = table.querySelector('tbody')!;
  body.textContent = '';
  for (const side of ['white', 'black'] as Colour[]) {
    const s = view.summary[side];
    const row = document.createElement('tr');
    row.dataset.side = side;
    const name = document.createElement('th');
    name.textContent = ctrl.play.playerName(side);
    row.append(name);
    for (const value of [s.inaccuracy, s.mistake, s.blunder, s.averageCpLoss ?? '–']) {
      const cell = document.createElement('td');
      cell.textContent = String(value);
      row.append(cell);
    }
    body.append(row);
  }
}

export function renderReview(ctrl: RootController): void {
  const running = ctrl.review.running;
  const mine = running?.gameId === ctrl.game.record.id;
  setText($('review-status'), statusOf(ctrl));
  $('review-status').className = `message ${ctrl.review.error ? 'error' : ''}`;
  const progress = $<HTMLProgressElement>('review-progress');
  progress.hidden = !mine;
  if (running && mine) {
    progress.max = running.total;
    progress.value = running.done;
  }
  const review = ctrl.game.record.review;
  const button = $<HTMLButtonElement>('btn-review');
  button.hidden = mine;
  button.disabled = !ctrl.review.canReview() || (!!review && isComplete(review) && review.setting === ctrl.settings.reviewSetting);
  setText(button, review && !isComplete(review) && review.setting === ctrl.settings.reviewSetting ? 'Go on reviewing' : 'Review');
  $('btn-review-cancel').hidden = !running;
  $<HTMLSelectElement>('review-setting').value = ctrl.settings.reviewSetting;
  renderMove(ctrl);
  renderSummary(ctrl);
}
