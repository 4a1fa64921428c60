// The two sides of the board.

export type Colour = 'white' | 'black';

export const other = (colour: Colour): Colour => (colour === 'white' ? 'black' : 'white');
