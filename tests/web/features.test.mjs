// The analysis board's features in a real browser, used as a person uses them: the evaluation bar, the
// opening's name and the book's moves, the keys, move sounds and their switch, the board editor, and
// learning from one's mistakes after a review.
// Usage: node tests/web/features.test.mjs BUILD_WEB_DIR OUTPUT_DIR
import { join } from 'node:path';
import { assert, casesSummary, launch, requireWeb, serve, waitFor } from './harness.mjs';
import {
  boardPieces, boardShowsPly, centreOf, drag, dragMove, moveList, newGame, pasteReview, play, reviewStatus, setFen, squareCentre,
  runPageCases, testFolders, textOf, turn, waitForEngineReady, waitForHumanTurn, waitForReview,
} from './pagekit.mjs';

const { Chess, DEFAULT_POSITION } = requireWeb('chess.js');

const { webDir, outDir } = testFolders('features.test.mjs');

const cases = [];
const test = (name, fn) => cases.push({ name, fn });
let page;
let server;

// ---------------------------------------------------------------- reading the page

// The evaluation bar: White's share of its height, and whether White's part grows from the bottom.
const evalBar = () => page.evaluate(() => {
  const bar = document.querySelector('#eval-bar').getBoundingClientRect();
  const white = document.querySelector('#eval-bar .eval-white').getBoundingClientRect();
  return {
    share: white.height / bar.height,
    fromBottom: Math.abs(white.bottom - bar.bottom) < 1.5,
    fromTop: Math.abs(white.top - bar.top) < 1.5,
    empty: document.querySelector('#eval-bar').classList.contains('empty'),
  };
});
// Waits for the bar to show what `ok` accepts (it moves smoothly to a new score); fails with what it shows.
async function barShows(ok, what) {
  let bar;
  await waitFor(async () => ok((bar = await evalBar())), what, 5000).catch(() => {
    throw new Error(`the bar does not show ${what}: ${JSON.stringify(bar)}`);
  });
}
const orientation = () => page.$eval('#board', (e) => (e.classList.contains('orientation-black') ? 'black' : 'white'));
const opening = () => textOf(page, '#opening');
const bookMoves = () => page.$$eval('#book-moves li', (items) => items.map((i) => [i.querySelector('.san').textContent, Number(i.querySelector('.weight').textContent)]));

// The sounds played, each as the waveforms of its tones, recorded as the page starts them (the page
// makes its sounds with Web Audio oscillators; nothing is heard in a headless browser).
async function recordSounds(p) {
  await p.evaluateOnNewDocument(() => {
    window.__sounds = [];
    let batch = null;
    const start = OscillatorNode.prototype.start;
    OscillatorNode.prototype.start = function (...args) {
      if (!batch) {
        batch = [];
        window.__sounds.push(batch);
        queueMicrotask(() => (batch = null));
      }
      batch.push(this.type);
      return start.apply(this, args);
    };
  });
}
const SOUNDS = { triangle: 'move', 'triangle square': 'capture', 'sine sine': 'check', 'sine sine sine': 'end' };
const soundsSince = async (count) => (await page.evaluate(() => window.__sounds.map((s) => s.join(' ')))).slice(count).map((s) => SOUNDS[s] ?? s);
const soundCount = () => page.evaluate(() => window.__sounds.length);

// ---------------------------------------------------------------- the cases

// A Nimzo-Indian reached by the English's order of moves.
const TRANSPOSED_PGN = '[White "Ann"]\n[Black "Bob"]\n\n1. c4 e6 2. Nc3 Nf6 3. d4 Bb4 4. a3 Bxc3+ 5. bxc3 *\n';

test("the book's moves with their weights, and the opening named by its position, reached by another order", async () => {
  await newGame(page, { colour: 'white', control: 'move1', level: 'full' });
  const book = await waitFor(async () => (await bookMoves()).length && bookMoves(), 'the book moves at the start', 10000);
  assert(book.some(([san]) => san === 'e4') && book.every(([san, w]) => new Chess().moves().includes(san) && w > 0), `book moves at the start: ${book}`);
  assert(book.every(([, w], i) => i === 0 || w <= book[i - 1][1]), `the book moves are not the most played first: ${book}`);
  assert((await opening()) === '', `an opening is named at the start: ${await opening()}`);
  await play(page, { from: 'e2', to: 'e4', san: 'e4' }, 'click');
  await waitForHumanTurn(page, "the engine's answer");
  assert(/^B|^C/.test(await opening()), `no name of a king's pawn opening after 1. e4 and ${(await moveList(page))[1]}: ${await opening()}`);

  await pasteReview(page, TRANSPOSED_PGN);
  await waitForReview(page);
  const named = await opening();
  assert(/^E\d\d Nimzo-Indian/.test(named), `the transposed Nimzo-Indian is named "${named}"`);
  assert((await bookMoves()).length === 0, 'book moves shown after the book has ended');
});

test('Home, End and the arrows step through the moves; f turns the board', async () => {
  const plies = (await moveList(page)).length;
  await page.keyboard.press('Home');
  await boardShowsPly(page, DEFAULT_POSITION, 0);
  assert((await opening()) === '', 'the start position has a name');
  assert((await bookMoves()).length > 0, 'no book moves at the start of the game');
  await barShows((bar) => !bar.empty && bar.share > 0.4 && bar.share < 0.6, "the review's score of the start position");
  await page.keyboard.press('ArrowRight');
  await boardShowsPly(page, DEFAULT_POSITION, 1);
  assert(/^A\d\d English/.test(await opening()), `1. c4 is named "${await opening()}"`);
  await page.keyboard.press('End');
  await boardShowsPly(page, DEFAULT_POSITION, plies);
  await page.keyboard.press('ArrowLeft');
  await boardShowsPly(page, DEFAULT_POSITION, plies - 1);
  const before = await orientation();
  await page.keyboard.press('f');
  await waitFor(async () => (await orientation()) !== before, 'the board to turn', 5000);
  await boardShowsPly(page, DEFAULT_POSITION, plies - 1);
  await page.keyboard.press('f');
  await waitFor(async () => (await orientation()) === before, 'the board to turn back', 5000);
  await page.keyboard.press('End');
});

const WHITE_WINS_FEN = '4k3/8/8/8/8/8/PPP5/1K1Q4 w - - 0 1';

test("the evaluation bar: White's winning chances from the analysis, turning with the board", async () => {
  await newGame(page, { colour: 'white', control: 'move1', level: 'full' });
  await setFen(page, WHITE_WINS_FEN);
  await boardShowsPly(page, WHITE_WINS_FEN);
  await barShows((bar) => bar.empty && Math.abs(bar.share - 0.5) < 0.02, 'an even score before any search');
  await page.select('#analyse-seconds', '1');
  await page.click('#btn-analyse');
  await waitFor(async () => (await textOf(page, '#thinking-title')).startsWith('Analysis'), 'the analysis to end', 30000);
  await barShows((bar) => bar.share > 0.9 && bar.fromBottom, "White a queen up, White's part from the bottom");
  await page.keyboard.press('f');
  await barShows((bar) => bar.share > 0.9 && bar.fromTop, "White's part from the top once the board is turned");
  await page.keyboard.press('f');

  // In play, from the game engine's own search: Black to move in a lost position, and the bar still
  // gives White's side.
  const blackLost = WHITE_WINS_FEN.replace(' w ', ' b ');
  await setFen(page, blackLost);
  await waitForHumanTurn(page, "the engine's move");
  await barShows((bar) => bar.share > 0.9 && bar.fromBottom, "White winning after Black's own search in its lost position");
});

test('move sounds for a move, a capture, a check and the end of a game, and the switch that mutes them', async () => {
  const cases = [
    ['4k3/8/8/8/8/8/4P3/4K3 w - - 0 1', { from: 'e2', to: 'e3', san: 'e3' }, 'move'],
    ['4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1', { from: 'e4', to: 'd5', san: 'exd5' }, 'capture'],
    ['4k3/8/8/8/8/8/8/R3K3 w - - 0 1', { from: 'a1', to: 'a8', san: 'Ra8+' }, 'check'],
    ['6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1', { from: 'a1', to: 'a8', san: 'Ra8#' }, 'end'],
  ];
  // The engine's answers only have to come, and make their sounds: at depth 4 they come at once.
  await newGame(page, { colour: 'white', control: 'move1', level: 'd4' });
  for (const [fen, move, sound] of cases) {
    await setFen(page, fen);
    await boardShowsPly(page, fen);
    const count = await soundCount();
    await play(page, move, 'drag');
    const heard = await waitFor(async () => (await soundsSince(count)).length && soundsSince(count), `a sound for ${move.san}`, 5000);
    assert(heard[0] === sound, `${move.san} sounded as ${heard.join(', ')}, not ${sound}`);
    await waitForHumanTurn(page, "the engine's answer");
  }
  assert((await soundsSince(0)).length >= 6, 'the engine\'s moves make no sound');

  await page.click('#btn-sound');
  assert((await page.$eval('#btn-sound', (b) => b.getAttribute('aria-pressed'))) === 'false', 'the sound switch does not show it is off');
  await page.reload({ waitUntil: 'load' });
  await waitForEngineReady(page);
  assert((await page.$eval('#btn-sound', (b) => b.getAttribute('aria-pressed'))) === 'false', 'muting is not kept');
  await setFen(page, cases[0][0]);
  await play(page, cases[0][1], 'click');
  await waitForHumanTurn(page, "the engine's answer");
  assert((await soundCount()) === 0, `muted, the page still made ${await soundCount()} sounds`);
  await page.click('#btn-sound');
  await setFen(page, cases[1][0]);
  await play(page, cases[1][1], 'click');
  await waitFor(async () => (await soundCount()) > 0, 'a sound once the switch is on again', 5000);
});

// The editor's palette piece of a colour and role.
const palettePiece = (colour, role) => `#dlg-editor .editor-palette piece[data-color="${colour}"][data-role="${role}"]`;
const editorFen = () => page.$eval('#editor-fen', (e) => e.value);
const editorMessage = () => textOf(page, '#editor-message');

async function placeFromPalette(colour, role, square) {
  await drag(page, await centreOf(page, palettePiece(colour, role)), await squareCentre(page, square, '#editor-board'));
}

test('the board editor: pieces dragged on and off, side to move and castling; a refused position, then play and analysis', async () => {
  await page.click('#btn-editor');
  await page.waitForSelector('#dlg-editor[open]');
  await page.click('#editor-empty');
  assert((await editorFen()).startsWith('8/8/8/8/8/8/8/8 '), `the empty board's FEN: ${await editorFen()}`);
  await page.click('#editor-play');
  await waitFor(async () => /king/i.test(await editorMessage()), 'the empty board to be refused with its reason', 5000);
  assert(await page.$eval('#dlg-editor', (d) => d.open), 'the editor closed on a refused position');

  await placeFromPalette('white', 'king', 'e1');
  await placeFromPalette('white', 'rook', 'h1');
  await placeFromPalette('white', 'rook', 'a1');
  await placeFromPalette('black', 'king', 'e8');
  await placeFromPalette('black', 'queen', 'e2');
  assert((await editorMessage()) === '', 'the refusal stayed after the board changed');
  const placed = JSON.stringify({ a1: 'R', e1: 'K', e2: 'q', e8: 'k', h1: 'R' });
  const editorPieces = async () => JSON.stringify(Object.fromEntries(Object.entries(await boardPieces(page, '#editor-board')).sort()));
  await waitFor(async () => (await editorPieces()) === placed, 'the pieces dragged from the palettes', 5000).catch(async (e) => {
    throw new Error(`${e.message}: the editor's board holds ${await editorPieces()}`);
  });
  const castling = () => page.$$eval('#editor-castling input', (boxes) => boxes.map((b) => `${b.value}${b.disabled ? '-' : b.checked ? '+' : ''}`).join(' '));
  assert((await castling()) === 'K Q k- q-', `castling rights offered on this board: ${await castling()}`);
  await page.click('#editor-castling input[value="K"]');
  await page.click('#editor-castling input[value="Q"]');
  // With White to move, the black king is not in check but the white one is: legal. Black to move leaves White in check.
  await page.select('#editor-turn', 'black');
  await page.click('#editor-play');
  await waitFor(async () => /check/i.test(await editorMessage()), 'the side not to move in check to be refused', 5000);
  await page.select('#editor-turn', 'white');
  // The queen dragged off the board, and the rook of h1 too: the right to castle short goes with it.
  await drag(page, await squareCentre(page, 'e2', '#editor-board'), await centreOf(page, '#dlg-editor h2'));
  await drag(page, await squareCentre(page, 'h1', '#editor-board'), await centreOf(page, '#dlg-editor h2'));
  const fen = '4k3/8/8/8/8/8/8/R3K3 w Q - 0 1';
  await waitFor(async () => (await editorFen()) === fen, `the FEN ${fen}`, 5000);
  assert((await castling()) === 'K- Q+ k- q-', `castling rights after the rook left h1: ${await castling()}`);
  await page.click('#editor-play');
  await waitFor(() => page.$eval('#dlg-editor', (d) => !d.open), 'the editor to close', 5000);
  await boardShowsPly(page, fen);
  assert((await page.$eval('#fen-input', (e) => e.value)) === fen, 'the game does not start from the position set up');
  assert((await turn(page)) === 'human', 'the player does not have the move in the position set up');
  await play(page, { from: 'e1', to: 'c1', san: 'O-O-O' }, 'drag');
  // As a person would, the engine's answer is awaited before the editor is opened again: its move
  // redraws the page beside the button.
  await waitForHumanTurn(page);

  await page.click('#btn-editor');
  await page.waitForSelector('#dlg-editor[open]');
  await page.click('#editor-start');
  await drag(page, await squareCentre(page, 'd8', '#editor-board'), await centreOf(page, '#dlg-editor h2'));
  const noQueen = 'rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
  await waitFor(async () => (await editorFen()) === noQueen, "the FEN of the start position less Black's queen", 5000);
  await page.click('#editor-analyse');
  await waitFor(() => page.$eval('#dlg-editor', (d) => !d.open), 'the editor to close', 5000);
  await boardShowsPly(page, noQueen);
  await waitFor(async () => (await textOf(page, '#thinking-title')).startsWith('Analys'), 'the analysis of the position set up', 10000);
  await waitFor(async () => (await evalBar()).share > 0.8, 'the bar to show White a queen up', 30000);
});

// Black's third move lets White mate at once.
const BLUNDER_PGN = '[White "Ann"]\n[Black "Bob"]\n[Result "1-0"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n';
const learnStatus = () => textOf(page, '#learn-status');

test('learning from the mistakes of a review: a wrong try, the answer shown, then found; the results kept with the game', async () => {
  await pasteReview(page, BLUNDER_PGN);
  await waitForReview(page);
  if ((await orientation()) === 'white') await page.keyboard.press('f'); // Bob's side
  const button = await textOf(page, '#btn-learn');
  assert(/1/.test(button) && !(await page.$eval('#btn-learn', (b) => b.disabled)), `Bob's one blunder is not offered: "${button}"`);
  await page.click('#btn-learn');
  const beforeBlunder = '[White "Ann"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 *';
  const chess = new Chess();
  chess.loadPgn(beforeBlunder);
  await boardShowsPly(page, DEFAULT_POSITION, 5);
  assert(/Nf6/.test(await learnStatus()) && /Black/.test(await learnStatus()), `the exercise does not ask for a move in place of Nf6: ${await learnStatus()}`);
  // The page with the exercise, for the README: tall enough to show the lesson under the review.
  await page.setViewport({ width: 1280, height: 1000 });
  await page.evaluate(() => scrollTo(0, 0));
  await page.screenshot({ path: join(outDir, 'learning.png') });
  await page.setViewport({ width: 1280, height: 860 });
  // The board takes its new size when its resize observer has run, a frame later.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));

  await dragMove(page, 'a7', 'a6');
  await waitFor(async () => /try/i.test(await learnStatus()), 'a6 to be refused', 30000);
  await boardShowsPly(page, DEFAULT_POSITION, 5);
  await page.click('#btn-learn-show');
  const shown = await waitFor(async () => /best move was ([A-Za-z0-9+#=-]+)/.exec(await learnStatus()), 'the best move to be shown', 5000);
  const best = chess.move(shown[1]);
  assert(best, `the move shown, ${shown[1]}, is not legal here`);
  assert(/0 of 1/.test(await textOf(page, '#learn-score')), `after the answer was shown: ${await textOf(page, '#learn-score')}`);

  // That was the only exercise: the lesson ends, and may be taken again.
  await page.click('#btn-learn-next');
  await waitFor(async () => /again/.test(await textOf(page, '#btn-learn')), 'the lesson to end with an offer to take it again', 5000);
  await page.click('#btn-learn');
  await boardShowsPly(page, DEFAULT_POSITION, 5);
  await dragMove(page, best.from, best.to);
  await waitFor(async () => /solved|good/i.test(await learnStatus()), `the best move ${best.san} to be accepted`, 30000);
  assert(/1 of 1/.test(await textOf(page, '#learn-score')), `after solving: ${await textOf(page, '#learn-score')}`);

  await page.reload({ waitUntil: 'load' });
  await waitForEngineReady(page);
  await waitFor(async () => /1 of 1/.test(await textOf(page, '#learn-score')), 'the result to be kept with the game', 10000);
  assert((await moveList(page)).length === 7, 'the game changed');
  assert(/Reviewed/.test(await reviewStatus(page)), 'the review is lost');
});

// ---------------------------------------------------------------- running them

const browser = await launch();
let result;
try {
  server = await serve(webDir);
  page = await browser.browser.newPage();
  await recordSounds(page);
  await page.setViewport({ width: 1280, height: 860 });
  await page.goto(server.url, { waitUntil: 'load' });
  await waitForEngineReady(page);
  result = await runPageCases(browser, page, cases, outDir);
} finally {
  await browser.close();
  await server?.close().catch(() => {});
}
console.log(casesSummary(result));
process.exit(result.failed ? 1 : 0);
