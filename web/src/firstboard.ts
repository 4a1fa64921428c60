// The board's first pieces: those of the position the page opens on, drawn into the board's element as
// the board library (chessground) draws them, so that they are on the screen at the page's first paint,
// before the page's script has loaded. That script's board then takes the element over.
// The position is the one the page kept with the game when it last changed (saved.ts, saveGame): a
// returning visitor sees their game, never a flash of the starting position. A game kept by an earlier
// version of the page, without that position, gives an empty board until the script draws it.
import { FIRST_BOARD_KEY, GAME_KEY } from './storagekeys.ts';

const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR';
const ROLES: Record<string, string> = { p: 'pawn', n: 'knight', b: 'bishop', r: 'rook', q: 'queen', k: 'king' };

/** Draws the kept position's pieces, with the coordinates, into the board's (empty) element. */
export function drawFirstBoard(board: HTMLElement): void {
  let placement = START;
  let orientation = 'white';
  try {
    const kept = localStorage.getItem(FIRST_BOARD_KEY);
    if (kept) [placement, orientation] = kept.split(' ');
    else if (localStorage.getItem(GAME_KEY)) placement = '';
  } catch {
    // No storage (refused, or a private window): the starting position.
  }
  const white = orientation !== 'black';
  let pieces = '';
  placement.split('/').forEach((rank, row) => {
    let file = 0;
    for (const c of rank) {
      const role = ROLES[c.toLowerCase()];
      if (c >= '1' && c <= '8') file += Number(c);
      else if (role && file < 8 && row < 8) {
        const [x, y] = white ? [file, row] : [7 - file, 7 - row];
        const colour = c === c.toUpperCase() ? 'white' : 'black';
        pieces += `<piece class="${colour} ${role}" style="transform:translate(${x * 100}%,${y * 100}%)"></piece>`;
        file++;
      }
    }
  });
  // As chessground colours them: the first rank's and the first file's coordinate on their square's colour.
  const coords = (names: string, kind: string, firstLight: boolean) =>
    `<coords class="${kind}${white ? '' : ' black'}">${[...names]
      .map((n, i) => `<coord class="coord-${i % 2 === (firstLight ? 0 : 1) ? 'light' : 'dark'}">${n}</coord>`)
      .join('')}</coords>`;
  board.classList.add(`orientation-${white ? 'white' : 'black'}`);
  board.innerHTML = `<cg-container><cg-board class="first">${pieces}</cg-board>${coords('12345678', 'ranks', white)}${coords('abcdefgh', 'files', !white)}</cg-container>`;
}
