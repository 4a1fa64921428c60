// The dialogs: the choice of a promotion piece, the new game's settings, and About.
import type { RootController } from '../controllers/root.ts';
import { CONTROLS, controlLabel, LEVELS } from '../settings.ts';
import { $ } from './dom.ts';

/** The promotion box, open while the controller waits for a piece. */
export function renderPromotion(ctrl: RootController): void {
  const box = $('promotion');
  const colour = ctrl.promotion?.colour;
  for (const p of box.querySelectorAll('piece')) {
    p.classList.toggle('white', colour === 'white');
    p.classList.toggle('black', colour === 'black');
  }
  box.hidden = !ctrl.promotion;
}

/** Opens the new-game dialog with the last settings chosen. */
export function openNewGame(ctrl: RootController): void {
  const dialog = $<HTMLDialogElement>('dlg-new');
  const control = $<HTMLSelectElement>('new-control');
  control.textContent = '';
  const groups = new Map<string, HTMLOptGroupElement>();
  for (const c of CONTROLS) {
    let group = groups.get(c.group);
    if (!group) {
      group = document.createElement('optgroup');
      group.label = c.group;
      groups.set(c.group, group);
      control.append(group);
    }
    group.append(new Option(controlLabel(c, ctrl.engineName), c.id));
  }
  const level = $<HTMLSelectElement>('new-level');
  level.textContent = '';
  for (const l of LEVELS) level.append(new Option(l.label, l.id));
  for (const radio of dialog.querySelectorAll<HTMLInputElement>('input[name=colour]')) radio.checked = radio.value === ctrl.settings.colour;
  control.value = ctrl.settings.control;
  level.value = ctrl.settings.level;
  dialog.showModal();
}

export function openAbout(): void {
  $<HTMLDialogElement>('dlg-about').showModal();
}

/** The answer to a pasted PGN, under its text. */
export function renderPasteMessage(ctrl: RootController): void {
  const message = $('pgn-message');
  message.textContent = ctrl.review.pgnMessage.text;
  message.className = `message ${ctrl.review.pgnMessage.kind}`;
}

export function openPaste(): void {
  $<HTMLTextAreaElement>('pgn-text').value = '';
  $('pgn-message').textContent = '';
  $<HTMLDialogElement>('dlg-pgn').showModal();
}

export function closePaste(): void {
  $<HTMLDialogElement>('dlg-pgn').close();
}

/** The list of earlier games, newest first, each to be opened or reviewed. */
export function renderGames(ctrl: RootController): void {
  const list = $('games-list');
  list.textContent = '';
  ($('btn-games') as HTMLButtonElement).disabled = ctrl.play.games.length === 0;
  for (const g of ctrl.play.games) {
    const item = document.createElement('li');
    const players =
      g.players.kind === 'engine'
        ? g.players.human === 'white'
          ? `You – ${ctrl.engineName}`
          : `${ctrl.engineName} – You`
        : `${g.players.white} – ${g.players.black}`;
    const text = document.createElement('span');
    text.textContent = `${new Date(g.date).toLocaleDateString()} · ${players} · ${g.result?.result ?? 'unfinished'} · ${Math.ceil(g.moves.length / 2)} moves${g.review ? ' · reviewed' : ''}`;
    const open = document.createElement('button');
    open.type = 'button';
    open.dataset.id = g.id;
    open.dataset.action = 'open';
    open.textContent = 'Open';
    const review = document.createElement('button');
    review.type = 'button';
    review.dataset.id = g.id;
    review.dataset.action = 'review';
    review.textContent = 'Review';
    // A game in progress is played on, not reviewed.
    review.disabled = !g.result && g.players.kind === 'engine';
    item.append(text, open, review);
    list.append(item);
  }
}

export function openGames(): void {
  $<HTMLDialogElement>('dlg-games').showModal();
}

export function closeGames(): void {
  $<HTMLDialogElement>('dlg-games').close();
}
