// The page's controls wired to the controller: buttons, keys, the move list, the FEN form and the dialogs.
import type { Controller } from './controller.ts';
import type { Settings } from './settings.ts';
import { saveSettings } from './settings.ts';
import type { Setting } from './review/types.ts';
import { closeGames, closePaste, openAbout, openGames, openNewGame, openPaste } from './views/dialogs.ts';
import { $ } from './views/dom.ts';
import { copyText, downloadFile } from './views/exportpgn.ts';

const click = (id: string, action: () => void) => $(id).addEventListener('click', action);

export function wireEvents(ctrl: Controller): void {
  $('moves').addEventListener('click', (e) => {
    const cell = (e.target as Element).closest<HTMLElement>('button.move');
    if (cell) ctrl.setView(Number(cell.dataset.ply));
  });
  click('nav-first', () => ctrl.setView(0));
  click('nav-prev', () => ctrl.setView(ctrl.shownPly - 1));
  click('nav-next', () => ctrl.setView(ctrl.shownPly + 1));
  click('nav-last', () => ctrl.setView(ctrl.game.plies));
  document.addEventListener('keydown', (e) => {
    if ((e.target as Element).closest('input, select, textarea, dialog')) return;
    if (e.key === 'ArrowLeft') ctrl.setView(ctrl.shownPly - 1);
    else if (e.key === 'ArrowRight') ctrl.setView(ctrl.shownPly + 1);
  });

  $('promotion').addEventListener('click', (e) => {
    const button = (e.target as Element).closest<HTMLElement>('button');
    if (button) ctrl.promote(button.dataset.piece || null);
  });
  click('btn-takeback', () => ctrl.takeBack());
  click('btn-flip', () => ctrl.flip());
  click('btn-resign', () => ctrl.resign());

  const seconds = $<HTMLSelectElement>('analyse-seconds');
  click('btn-analyse', () => ctrl.analyse(Number(seconds.value)));
  seconds.addEventListener('change', () => {
    ctrl.settings.analyseSeconds = seconds.value;
    saveSettings(ctrl.settings);
  });

  click('btn-copy-pgn', async () => {
    await copyText(ctrl.pgn());
    ctrl.showFlash('PGN copied.');
  });
  click('btn-download-pgn', () => {
    const stamp = ctrl.game.record.date.slice(0, 19).replace(/[-:]/g, '').replace('T', '-');
    downloadFile(`kelvo-${stamp}.pgn`, ctrl.pgn(), 'application/x-chess-pgn');
  });

  const fen = $<HTMLInputElement>('fen-input');
  fen.addEventListener('input', () => {
    ctrl.fenEdited = true;
  });
  $('fen-form').addEventListener('submit', (e) => {
    e.preventDefault();
    ctrl.setUp(fen.value);
  });

  const dialog = $<HTMLDialogElement>('dlg-new');
  click('btn-new', () => openNewGame(ctrl));
  dialog.addEventListener('close', () => {
    if (dialog.returnValue !== 'play') return;
    const colour = dialog.querySelector<HTMLInputElement>('input[name=colour]:checked')!.value as Settings['colour'];
    ctrl.newGame(colour, $<HTMLSelectElement>('new-control').value, $<HTMLSelectElement>('new-level').value);
  });
  click('btn-about', openAbout);

  click('btn-review', () => ctrl.review());
  click('btn-review-cancel', () => ctrl.cancelReview());
  const setting = $<HTMLSelectElement>('review-setting');
  setting.addEventListener('change', () => ctrl.setReviewSetting(setting.value as Setting));
  click('btn-paste-pgn', openPaste);
  $('pgn-form').addEventListener('submit', (e) => {
    e.preventDefault();
    if (ctrl.importAndReview($<HTMLTextAreaElement>('pgn-text').value)) closePaste();
  });
  click('btn-pgn-cancel', closePaste);
  click('btn-games', openGames);
  $('games-list').addEventListener('click', (e) => {
    const button = (e.target as Element).closest<HTMLButtonElement>('button[data-id]');
    if (!button) return;
    closeGames();
    ctrl.openGame(button.dataset.id!, button.dataset.action === 'review');
  });

  // The game is kept as it goes, and when the page is left.
  const keep = () => ctrl.persist();
  addEventListener('pagehide', keep);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keep();
  });
}
