// The page's controls wired to the controllers: buttons, keys, the move list, the FEN form and the
// dialogs. Each handler reads what the control holds and calls a controller; the controllers change the
// state, keep it and redraw.
import type { RootController } from './controllers/root.ts';
import { pgnFileName } from './pgn.ts';
import type { Setting } from './review/types.ts';
import type { Settings } from './settings.ts';
import { closeGames, closePaste, openAbout, openGames, openNewGame, openPaste } from './views/dialogs.ts';
import { $ } from './views/dom.ts';
import { copyText, downloadFile } from './views/exportpgn.ts';

const click = (id: string, action: () => void) => $(id).addEventListener('click', action);

/** The keys that act on the page outside its fields and dialogs, by KeyboardEvent.key. */
const KEYS: Record<string, (ctrl: RootController) => void> = {
  ArrowLeft: (ctrl) => ctrl.setView(ctrl.shownPly - 1),
  ArrowRight: (ctrl) => ctrl.setView(ctrl.shownPly + 1),
  Home: (ctrl) => ctrl.setView(0),
  End: (ctrl) => ctrl.setView(ctrl.game.plies),
  f: (ctrl) => ctrl.play.flip(),
};

export function wireEvents(ctrl: RootController): void {
  document.addEventListener('pointerdown', () => ctrl.firstTouch(), { once: true, capture: true });
  $('moves').addEventListener('click', (e) => {
    const cell = (e.target as Element).closest<HTMLElement>('button.move');
    if (cell) ctrl.setView(Number(cell.dataset.ply));
  });
  click('nav-first', () => ctrl.setView(0));
  click('nav-prev', () => ctrl.setView(ctrl.shownPly - 1));
  click('nav-next', () => ctrl.setView(ctrl.shownPly + 1));
  click('nav-last', () => ctrl.setView(ctrl.game.plies));
  document.addEventListener('keydown', (e) => {
    const action = KEYS[e.key];
    if (!action || e.ctrlKey || e.metaKey || e.altKey || (e.target as Element).closest('input, select, textarea, dialog')) return;
    e.preventDefault();
    action(ctrl);
  });

  $('promotion').addEventListener('click', (e) => {
    const button = (e.target as Element).closest<HTMLElement>('button');
    if (button) ctrl.promote(button.dataset.piece || null);
  });
  click('btn-takeback', () => ctrl.play.takeBack());
  click('btn-flip', () => ctrl.play.flip());
  click('btn-resign', () => ctrl.play.resign());

  const seconds = $<HTMLSelectElement>('analyse-seconds');
  click('btn-analyse', () => ctrl.analysis.analyse(Number(seconds.value)));
  seconds.addEventListener('change', () => ctrl.analysis.setSeconds(seconds.value));

  click('btn-copy-pgn', async () => {
    await copyText(ctrl.play.pgn());
    ctrl.showFlash('PGN copied.');
  });
  click('btn-download-pgn', () => downloadFile(pgnFileName(ctrl.game.record.date), ctrl.play.pgn(), 'application/x-chess-pgn'));

  const fen = $<HTMLInputElement>('fen-input');
  fen.addEventListener('input', () => ctrl.fenTyped());
  $('fen-form').addEventListener('submit', (e) => {
    e.preventDefault();
    ctrl.play.setUp(fen.value);
  });

  const dialog = $<HTMLDialogElement>('dlg-new');
  click('btn-new', () => openNewGame(ctrl));
  dialog.addEventListener('close', () => {
    if (dialog.returnValue !== 'play') return;
    const colour = dialog.querySelector<HTMLInputElement>('input[name=colour]:checked')!.value as Settings['colour'];
    ctrl.play.newGame(colour, $<HTMLSelectElement>('new-control').value, $<HTMLSelectElement>('new-level').value);
  });
  click('btn-about', openAbout);
  click('btn-sound', () => ctrl.toggleSound());

  click('btn-review', () => ctrl.review.start());
  click('btn-review-cancel', () => ctrl.review.cancel());
  const setting = $<HTMLSelectElement>('review-setting');
  setting.addEventListener('change', () => ctrl.review.setSetting(setting.value as Setting));
  click('btn-learn', () => ctrl.learning.start());
  click('btn-learn-show', () => ctrl.learning.show());
  click('btn-learn-next', () => ctrl.learning.next());
  click('btn-learn-stop', () => ctrl.learning.stop());
  click('btn-paste-pgn', openPaste);
  $('pgn-form').addEventListener('submit', (e) => {
    e.preventDefault();
    if (ctrl.review.importAndReview($<HTMLTextAreaElement>('pgn-text').value)) closePaste();
  });
  click('btn-pgn-cancel', closePaste);
  click('btn-games', openGames);
  $('games-list').addEventListener('click', (e) => {
    const button = (e.target as Element).closest<HTMLButtonElement>('button[data-id]');
    if (!button) return;
    closeGames();
    ctrl.review.openGame(button.dataset.id!, button.dataset.action === 'review');
  });

  // The game is kept as it goes, and when the page is left.
  const keep = () => ctrl.play.persist();
  addEventListener('pagehide', keep);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keep();
  });
}
