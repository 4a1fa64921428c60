// The dialogs: the choice of a promotion piece, the new game's settings, and About.
import type { Controller } from '../controller.ts';
import { CONTROLS, LEVELS, controlLabel } from '../settings.ts';
import { $ } from './dom.ts';

/** The promotion box, open while the controller waits for a piece. */
export function renderPromotion(ctrl: Controller): void {
  const box = $('promotion');
  const human = ctrl.game.human;
  for (const p of box.querySelectorAll('piece')) {
    p.classList.toggle('white', human === 'white');
    p.classList.toggle('black', human === 'black');
  }
  box.hidden = !ctrl.promotion;
}

/** Opens the new-game dialog with the last settings chosen. */
export function openNewGame(ctrl: Controller): void {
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
