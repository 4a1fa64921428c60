// The side of the board: the players' bars and clocks, the status line, the buttons, the FEN field and
// the engine's state.

import { type Colour, other } from '../colour.ts';
import type { RootController } from '../controllers/root.ts';
import { formatClock } from '../format.ts';
import { capital } from '../rules.ts';
import { $, setText } from './dom.ts';

const BARS = ['bar-top', 'bar-bottom'] as const;

function barColour(ctrl: RootController, bar: (typeof BARS)[number]): Colour {
  const top = other(ctrl.game.record.orientation);
  return bar === 'bar-top' ? top : other(top);
}

/** The clocks only: redrawn ten times a second. */
export function renderClocks(ctrl: RootController): void {
  const { clock } = ctrl.game;
  for (const id of BARS) {
    const colour = barColour(ctrl, id);
    const el = $(id).querySelector('.clock')!;
    const running = clock.running === colour;
    let text: string;
    if (ctrl.game.human === null) text = '–';
    else if (clock.control.kind === 'clock') text = formatClock(clock.remaining(colour));
    else if (colour === ctrl.game.human) text = '–';
    else text = formatClock(clock.control.seconds * 1000 - (running ? clock.spent() : 0));
    setText(el, text);
    el.classList.toggle('running', running);
    el.classList.toggle('low', clock.timed && clock.remaining(colour) < 10000);
    el.classList.toggle('flagged', clock.timed && clock.remaining(colour) <= 0);
  }
}

function statusText(ctrl: RootController): string {
  const { game } = ctrl;
  if (ctrl.flash) return ctrl.flash;
  if (game.record.result) return game.record.result.text;
  let text: string;
  if (ctrl.play.thinking) text = `${ctrl.engineName} is thinking…`;
  else if (game.turn === game.human)
    text = game.chess.inCheck() ? 'Your move — you are in check.' : `Your move (you play ${capital(game.human)}).`;
  else text = `${ctrl.engineName} to move.`;
  if (ctrl.viewPly !== null) text += ` Showing move ${ctrl.viewPly}.`;
  return text;
}

export function renderSide(ctrl: RootController, fenFocused: boolean): void {
  const { game } = ctrl;
  for (const id of BARS) {
    const bar = $(id);
    const colour = barColour(ctrl, id);
    bar.dataset.colour = colour;
    bar.querySelector('.dot')!.className = `dot ${colour}`;
    setText(bar.querySelector('.name')!, ctrl.play.playerName(colour));
  }
  renderClocks(ctrl);

  const status = $('status');
  setText(status, statusText(ctrl));
  status.className = `status ${game.over ? 'over' : ''}`;
  document.body.dataset.turn = game.over ? 'over' : game.turn === game.human ? 'human' : 'engine';

  ($('btn-takeback') as HTMLButtonElement).disabled = !ctrl.play.canTakeBack();
  ($('btn-resign') as HTMLButtonElement).disabled = !ctrl.play.canResign();
  ($('btn-analyse') as HTMLButtonElement).disabled = !ctrl.analysis.canAnalyse();
  $<HTMLSelectElement>('analyse-seconds').value = ctrl.settings.analyseSeconds;
  const ply = ctrl.shownPly;
  for (const [id, off] of [
    ['nav-first', ply === 0],
    ['nav-prev', ply === 0],
    ['nav-next', ply === game.plies],
    ['nav-last', ply === game.plies],
  ] as const) {
    ($(id) as HTMLButtonElement).disabled = off;
  }

  if (!ctrl.fenEdited && !fenFocused) ($('fen-input') as HTMLInputElement).value = ctrl.shownFen;
  const message = $('fen-message');
  setText(message, ctrl.fenMessage.text);
  message.className = `message ${ctrl.fenMessage.kind}`;

  const engine = $('engine-status');
  const { name, readyMs, error } = ctrl.engine;
  const ready =
    readyMs === null ? '' : `${name ?? ctrl.engineName} · WebAssembly · first reply ${readyMs} ms after the page started loading`;
  if (error) setText(engine, `The engine could not run: ${error}`);
  else if (ready) setText(engine, ready);
  engine.classList.toggle('error', !!error);
  if (readyMs !== null) engine.dataset.startupMs = String(readyMs);
  setText($('about-engine'), ready);
}

/** The switch of the move sounds, pressed while they are on. */
export function renderSoundSwitch(on: boolean): void {
  const button = $('btn-sound');
  button.setAttribute('aria-pressed', String(on));
  button.title = on ? 'Move sounds are on: switch them off' : 'Move sounds are off: switch them on';
}
