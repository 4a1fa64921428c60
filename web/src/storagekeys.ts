// The keys of what the page keeps in the browser's storage, shared by the page's script and the piece of
// it inlined into the HTML (firstboard.ts).

/** The game on the board (saved.ts). */
export const GAME_KEY = 'kelvo.game';
/** The pieces of the game's position and the side the board is turned to, as "PLACEMENT white|black". */
export const FIRST_BOARD_KEY = 'kelvo.board';
