// The board editor, in its own dialog: pieces dragged from the palettes onto its board, moved freely
// and dragged off it; the start position or an empty board; the side to move and the castling rights.
// Its position goes to the game, or to the analysis, through the same check as a FEN typed in.
import { Chessground } from '@lichess-org/chessground';
import type { Api } from '@lichess-org/chessground/api';
import { dragNewPiece } from '@lichess-org/chessground/drag';
import type { Color, MouchEvent, Role } from '@lichess-org/chessground/types';
import type { Colour } from '../colour.ts';
import { EMPTY_BOARD, possibleCastling, type Setup, START_BOARD, setupFen, setupOf } from '../editor/setup.ts';
import { $, setText } from './dom.ts';

export interface EditorActions {
  /** The position the editor opens on (the one shown), and the board's orientation. */
  shown(): { fen: string; orientation: Colour };
  /** The position set up, as a FEN, to play from or to analyse; the reason when it is refused. */
  play(fen: string): string | null;
  analyse(fen: string): string | null;
}

export class EditorView {
  private ground: Api | null = null;
  private readonly dialog = $<HTMLDialogElement>('dlg-editor');
  private readonly turn = $<HTMLSelectElement>('editor-turn');
  private readonly castling = [...$('editor-castling').querySelectorAll<HTMLInputElement>('input[type=checkbox]')];

  constructor(private readonly actions: EditorActions) {
    for (const palette of this.dialog.querySelectorAll<HTMLElement>('.editor-palette')) {
      const start = (e: MouchEvent) => {
        const piece = (e.target as Element).closest<HTMLElement>('piece[data-role]');
        if (!piece || !this.ground || (e instanceof MouseEvent && e.button !== 0)) return;
        e.preventDefault();
        dragNewPiece(this.ground.state, { role: piece.dataset.role as Role, color: piece.dataset.color as Color }, e, true);
      };
      palette.addEventListener('mousedown', start);
      palette.addEventListener('touchstart', start, { passive: false });
    }
    $('btn-editor').addEventListener('click', () => {
      const { fen, orientation } = this.actions.shown();
      this.open(fen, orientation);
    });
    $('editor-start').addEventListener('click', () => this.load({ board: START_BOARD, turn: 'white', castling: 'KQkq' }));
    $('editor-empty').addEventListener('click', () => this.load({ board: EMPTY_BOARD, turn: this.setup().turn, castling: '' }));
    this.turn.addEventListener('change', () => this.changed());
    for (const box of this.castling) box.addEventListener('change', () => this.changed());
    $('editor-play').addEventListener('click', () => this.finish(this.actions.play));
    $('editor-analyse').addEventListener('click', () => this.finish(this.actions.analyse));
  }

  /** Opens the editor on a position, its board turned as the page's. */
  private open(fen: string, orientation: Colour): void {
    this.dialog.showModal();
    this.ground ??= Chessground($('editor-board'), {
      movable: { free: true, color: 'both', showDests: false },
      draggable: { enabled: true, deleteOnDropOff: true, showGhost: true },
      premovable: { enabled: false },
      drawable: { enabled: false },
      highlight: { lastMove: false, check: false },
      animation: { enabled: false },
      events: { change: () => this.changed() },
    });
    this.ground.set({ orientation });
    this.load(setupOf(fen));
  }

  private load(setup: Setup): void {
    this.ground?.set({ fen: setup.board, lastMove: undefined, selected: undefined });
    this.turn.value = setup.turn;
    for (const box of this.castling) box.checked = setup.castling.includes(box.value);
    this.changed();
  }

  private setup(): Setup {
    const castling = this.castling.filter((box) => box.checked).map((box) => box.value);
    return { board: this.ground?.getFen() ?? START_BOARD, turn: this.turn.value as Colour, castling: castling.join('') };
  }

  // A change of the board or the fields: rights the board no longer allows are unticked and disabled,
  // and the FEN follows.
  private changed(): void {
    const setup = this.setup();
    const possible = possibleCastling(setup.board);
    for (const box of this.castling) {
      box.disabled = !possible.includes(box.value);
      if (box.disabled) box.checked = false;
    }
    $<HTMLInputElement>('editor-fen').value = setupFen(this.setup());
    this.message('');
  }

  private message(text: string): void {
    const el = $('editor-message');
    setText(el, text);
    el.className = `message ${text ? 'error' : ''}`;
  }

  private finish(action: (fen: string) => string | null): void {
    const error = action(setupFen(this.setup()));
    if (error) this.message(error);
    else this.dialog.close();
  }
}
