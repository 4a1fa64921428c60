// Moves in coordinate notation, as the engine and the saved games write them: e2e4, e7e8q.

const UCI_MOVE = /^[a-h][1-8][a-h][1-8][qrbn]?$/;

export const isUciMove = (text: string): boolean => UCI_MOVE.test(text);

/** The squares a move goes from and to. */
export function squaresOf<S extends string = string>(uci: string): [S, S] {
  return [uci.slice(0, 2) as S, uci.slice(2, 4) as S];
}
