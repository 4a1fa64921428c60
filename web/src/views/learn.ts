// The lesson of a reviewed game's mistakes, in the review panel: the button that starts it, what the
// exercise on the board asks and what came of the move tried, and how many were solved.
import type { LearningController } from '../controllers/learning.ts';
import type { RootController } from '../controllers/root.ts';
import { MARKS } from '../review/winchances.ts';
import { capital, numberedLine } from '../rules.ts';
import { $, setText } from './dom.ts';

function statusOf(root: RootController, learning: LearningController): { text: string; kind: string } {
  const exercise = learning.current();
  if (!exercise) return { text: '', kind: '' };
  const { game } = root;
  const before = game.fens[exercise.ply - 1];
  const played = `${numberedLine(before, [game.record.moves[exercise.ply - 1].san])}${MARKS[exercise.judgement]}`;
  switch (learning.state) {
    case 'asking':
      return { text: `${played} was a ${exercise.judgement}. Find a better move for ${capital(exercise.mover)}.`, kind: '' };
    case 'checking':
      return { text: `Looking at ${learning.tried}…`, kind: '' };
    case 'wrong':
      return { text: `${learning.tried} is no better. Try another move, or Show.`, kind: 'wrong' };
    case 'solved':
      return { text: `${learning.tried}: solved!`, kind: 'solved' };
    case 'shown':
      return { text: `The best move was ${root.review.view()?.review.positions[exercise.ply - 1]?.line[0] ?? exercise.best}`, kind: '' };
  }
}

export function renderLearn(root: RootController): void {
  const { learning } = root;
  const exercises = learning.exercises();
  const button = $<HTMLButtonElement>('btn-learn');
  const count = exercises.length;
  const done = exercises.filter((e) => learning.lessons[e.ply]).length;
  button.hidden = learning.active;
  button.disabled = count === 0;
  setText(button, count === 0 ? 'Learn from your mistakes' : `Learn from your mistakes (${count})${done === count ? ' again' : ''}`);
  $('learn-actions').hidden = !learning.active;
  const settled = learning.state === 'solved' || learning.state === 'shown';
  $<HTMLButtonElement>('btn-learn-show').disabled = settled || learning.state === 'checking';
  $<HTMLButtonElement>('btn-learn-next').disabled = !settled;
  const status = statusOf(root, learning);
  const el = $('learn-status');
  setText(el, status.text);
  el.className = `learn-status ${status.kind}`;
  setText($('learn-score'), count > 0 && done > 0 ? `Solved ${learning.solved()} of ${count}` : '');
  $('learn').hidden = !root.review.view()?.complete;
}
