// The page in a real browser, used as a person uses it: clicks and drags on the board and the buttons.
// Usage: node tests/web/page.test.mjs BUILD_WEB_DIR OUTPUT_DIR
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { assert, casesSummary, launch, requireWeb, seededRandom, serve, waitFor } from './harness.mjs';
import {
  boardPieces, boardShowsPly, centreOf, clockText, firstBoard, markedMoves, moveList, newGame, pasteReview, piecesOf, play, reviewStatus,
  recordFirstBoard, runPageCases, samePieces, setFen, shownGame, statusText, testFolders, turn, waitForEngineReady, waitForHumanTurn, waitForReview,
} from './pagekit.mjs';

const { Chess, DEFAULT_POSITION } = requireWeb('chess.js');

const { webDir, outDir } = testFolders('page.test.mjs');
const random = seededRandom();

async function downloadPgn(page) {
  const downloads = mkdtempSync(join(tmpdir(), 'kelvo-pgn-'));
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#btn-download-pgn');
  const file = await waitFor(() => readdirSync(downloads).find((f) => f.endsWith('.pgn')), 'the PGN download', 20000);
  const text = readFileSync(join(downloads, file), 'utf8');
  rmSync(downloads, { recursive: true, force: true });
  return text;
}

// ---------------------------------------------------------------- the cases

const cases = [];
const test = (name, fn) => cases.push({ name, fn });

let page;
let server;
let session;
const figures = [];

// Every line the engine worker sends is kept, to compare its moves with the ones the page shows.
async function tapWorkers(p) {
  await p.evaluateOnNewDocument(() => {
    const Original = window.Worker;
    // One list per worker; while one game is played only its worker talks (the engines the page keeps in
    // reserve, started later, say nothing until taken), and the lists flattened only grow at the end.
    // For each worker also when it was started and when it first spoke, on the page's clock.
    window.__engineLines = [];
    window.__engineTimes = [];
    window.Worker = class extends Original {
      constructor(...args) {
        super(...args);
        const id = window.__engineLines.length;
        window.__engineLines.push([]);
        window.__engineTimes.push({ started: performance.now(), spoke: null });
        this.addEventListener('message', (e) => {
          window.__engineLines[id].push(String(e.data));
          window.__engineTimes[id].spoke ??= performance.now();
        });
      }
    };
  });
}

test("a first visit's board shows the starting position before the page's script has run", async () => {
  const first = await firstBoard(page);
  assert(!first.live && first.white && samePieces(first.pieces, piecesOf(new Chess())), `the first board: ${JSON.stringify(first)}`);
  // Raster images, which the browser decodes off the page's thread: one for each kind of piece, its own.
  const imageOf = new Map();
  for (const [square, piece] of Object.entries(first.pieces)) {
    const image = first.images[square];
    assert(image.startsWith('image/png '), `${piece} on ${square} shows ${image}, not a raster image`);
    assert((imageOf.get(piece) ?? image) === image, `two ${piece}s with different images`);
    imageOf.set(piece, image);
  }
  assert(new Set(imageOf.values()).size === 12, `${new Set(imageOf.values()).size} images for the 12 kinds of piece`);
});

// The engine searches to depth 4 only, well within its clock: the game checks the moves, not the
// clock, and takes seconds, not a minute.
test('a whole game at 1 + 0 against the engine at depth 4, every engine move legal and on the board', async () => {
  await newGame(page, { colour: 'white', control: '1+0', level: 'd4' });
  const linesBefore = await page.evaluate(() => window.__engineLines.flat().length);
  let plies = 0;
  for (;;) {
    await waitForHumanTurn(page, 'the engine to move');
    await boardShowsPly(page, DEFAULT_POSITION);
    if ((await turn(page)) === 'over') break;
    const chess = await shownGame(page, DEFAULT_POSITION);
    const moves = chess.moves({ verbose: true });
    await play(page, random.pick(moves), plies % 4 === 0 ? 'drag' : 'click');
    plies += 2;
    if (plies === 10) await page.click('#btn-flip'); // the rest of the game is played on the turned board
    assert(plies < 600, 'the game does not end');
  }
  const chess = await shownGame(page, DEFAULT_POSITION);
  const status = await statusText(page);
  console.log(`  game over after ${chess.history().length} plies: ${status}`);
  assert(chess.isGameOver() || /resign|claims|time/.test(status), `the game ended without a reason the rules or the engine give: ${status}`);
  const result = await page.$eval('#moves li.result', (e) => e.textContent);
  assert(['1-0', '0-1', '1/2-1/2'].includes(result), `no result under the moves: ${result}`);
  // The engine's moves on the page are the moves the engine sent, one for one.
  const lines = await page.evaluate((from) => window.__engineLines.flat().slice(from), linesBefore);
  const sent = lines.filter((l) => l.startsWith('move ')).map((l) => l.split(' ')[1]);
  const shown = chess.history({ verbose: true }).filter((m) => m.color === 'b').map((m) => m.from + m.to + (m.promotion || ''));
  assert(JSON.stringify(sent) === JSON.stringify(shown), `the engine's moves ${sent.join(' ')} differ from the moves shown ${shown.join(' ')}`);
  await page.screenshot({ path: join(outDir, 'finished-game.png') });
  console.log(`  screenshot: ${join(outDir, 'finished-game.png')}`);

  // The downloaded PGN has the tags, the moves played and the result.
  const text = await downloadPgn(page);
  const parsed = new Chess();
  parsed.loadPgn(text);
  const headers = parsed.getHeaders();
  assert(JSON.stringify(parsed.history()) === JSON.stringify(chess.history()), 'the PGN moves differ from the moves played');
  assert(headers.Result === result, `the PGN result ${headers.Result} is not the game's ${result}`);
  for (const tag of ['Event', 'Site', 'Date', 'Round', 'White', 'Black', 'TimeControl']) assert(headers[tag], `the PGN has no ${tag} tag`);
  assert(headers.White === 'Player' && /^Kelvo/.test(headers.Black), `the players are not named: ${headers.White} - ${headers.Black}`);
});

test('the finished game reviewed: a graph point for every move, hovering names a move, a click shows its position', async () => {
  const moves = await moveList(page);
  await page.select('#review-setting', 'quick');
  const started = Date.now();
  await page.click('#btn-review');
  await waitForReview(page);
  figures.push(`review of the finished game (${moves.length} plies) at quick: ${((Date.now() - started) / 1000).toFixed(1)} s`);
  assert(/quick/.test(await reviewStatus(page)), `the page does not say which setting the review used: ${await reviewStatus(page)}`);
  const points = await page.$$eval('#review-graph .point', (ps) => ps.map((p) => Number(p.dataset.ply)));
  assert(JSON.stringify(points) === JSON.stringify(moves.map((_, i) => i + 1)), `graph points ${points} for ${moves.length} moves`);
  const ply = Math.ceil(moves.length / 2);
  const point = await centreOf(page, `#review-graph .point[data-ply="${ply}"]`);
  await page.mouse.move(point.x, point.y);
  const tip = await waitFor(() => page.$eval('#review-tip', (e) => !e.hidden && e.textContent), 'the graph to name the move under the pointer', 5000);
  assert(tip.includes(moves[ply - 1]), `hovering over the point of ${moves[ply - 1]} shows "${tip}"`);
  await page.mouse.click(point.x, point.y);
  await boardShowsPly(page, DEFAULT_POSITION, ply);
  assert(await page.$eval(`#review-graph .point[data-ply="${ply}"]`, (e) => e.classList.contains('shown')), 'the point of the move shown is not marked');
  assert(await page.$('#review-graph .current'), 'the graph does not mark the move shown');
  const current = await page.$eval('#moves .move.current', (e) => e.dataset.ply);
  assert(Number(current) === ply, `the move list shows ply ${current}, not ${ply}`);
  assert(await page.$eval('#review-summary', (e) => !e.hidden), 'no summary after the review');
  await page.click('#nav-last');
});

test('analyse: the engine thinks on the position shown and gives its line', async () => {
  await page.click('#nav-prev');
  await page.select('#analyse-seconds', '1');
  await page.click('#btn-analyse');
  await waitFor(async () => (await page.$eval('#thinking-title', (e) => e.textContent)).startsWith('Analysis'), 'the analysis to end', 30000);
  const pv = await page.$eval('#info-pv', (e) => e.textContent);
  assert(/[a-hKQRBNO]/.test(pv), `the analysis shows no line: "${pv}"`);
  assert((await page.$eval('#info-depth', (e) => e.textContent)) !== '–', 'the analysis shows no depth');
  await page.click('#nav-last');
});

const PROMOTION_FEN = '8/1P4p1/8/8/8/2k5/8/4K3 w - - 0 1';

test('a FEN set-up, and a promotion through the dialog', async () => {
  await setFen(page, PROMOTION_FEN);
  await waitFor(async () => (await page.$eval('#fen-message', (e) => e.className)).includes('ok'), 'the position to be set up');
  await boardShowsPly(page, PROMOTION_FEN);
  await play(page, { from: 'b7', to: 'b8', promotion: 'n', san: 'b8=N' }, 'drag');
  const moves = await moveList(page);
  assert(moves[0] === 'b8=N', `the promotion was played as ${moves[0]}`);
  const pieces = await boardPieces(page);
  assert(pieces.b8 === 'N', `the board shows ${pieces.b8} on b8 after the promotion`);
  await waitForHumanTurn(page, "the engine's answer");
  await boardShowsPly(page, PROMOTION_FEN);
});

test('a bad FEN is refused with a message, and the game stays', async () => {
  const before = await moveList(page);
  const pieces = await boardPieces(page);
  for (const bad of [
    'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0',
    '4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1',
    '8/8/8/8/8/8/8/8 w - - 0 1',
    'not a position',
  ]) {
    await setFen(page, bad);
    await waitFor(async () => (await page.$eval('#fen-message', (e) => e.className)).includes('error'), `a refusal of ${bad}`, 5000);
    const message = await page.$eval('#fen-message', (e) => e.textContent);
    assert(/not a legal position/i.test(message), `unclear message for ${bad}: ${message}`);
    assert(JSON.stringify(await moveList(page)) === JSON.stringify(before), `the game changed after the bad FEN ${bad}`);
    assert(samePieces(await boardPieces(page), pieces), `the board changed after the bad FEN ${bad}`);
  }
});

// Black's third move lets White mate at once.
const BLUNDER_PGN = '[Event "Casual"]\n[White "Ann"]\n[Black "Bob"]\n[Result "1-0"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n';

test('a pasted PGN with a blunder reviewed: the blunder marked ??, the better move given', async () => {
  await pasteReview(page, BLUNDER_PGN);
  await waitFor(() => page.$eval('#dlg-pgn', (d) => !d.open), 'the PGN dialog to close', 5000);
  await waitForReview(page);
  const marked = await markedMoves(page);
  assert(marked[5] === 'Nf6??', `the blunder is shown as ${marked[5]} (moves: ${marked.join(' ')})`);
  assert(!marked[6].endsWith('?'), `the mate is marked: ${marked[6]}`);
  await page.click('#moves button.move[data-ply="6"]');
  await boardShowsPly(page, DEFAULT_POSITION, 6);
  const said = await page.$eval('#review-move', (e) => e.textContent);
  assert(/Blunder/.test(said) && /Best: 3\.\.\. (?!Nf6)\S+/.test(said), `the blunder's better move is not given: ${said}`);
  await waitFor(() => page.$('#board svg.cg-shapes line'), 'the better move drawn as an arrow', 5000);
  await page.evaluate(() => scrollTo(0, 0));
  await page.screenshot({ path: join(outDir, 'review.png') });
  const blunders = await page.$eval('#review-summary tr[data-side="black"]', (r) => [r.cells[0].textContent, r.cells[3].textContent]);
  assert(JSON.stringify(blunders) === JSON.stringify(['Bob', '1']), `the summary gives Black ${blunders}`);
});

test('the downloaded PGN of a review carries its scores as %eval comments and its marks as NAGs', async () => {
  const text = await downloadPgn(page);
  const parsed = new Chess();
  parsed.loadPgn(text);
  assert(JSON.stringify(parsed.history()) === JSON.stringify(await moveList(page)), 'the PGN moves differ from the game');
  assert(/Nf6 \$4 \{ \[%eval #1\] \}/.test(text.replace(/\s+/g, ' ')), `no blunder mark and mate score after Nf6:\n${text}`);
  const evals = parsed.getComments().filter((c) => /\[%eval (-?\d+\.\d\d|#-?\d+)\]/.test(c.comment));
  assert(evals.length === 6, `${evals.length} positions with an %eval comment, not the 6 before the mate:\n${text}`);
});

test('a PGN that cannot be read is refused with a message, and the game stays', async () => {
  const before = await markedMoves(page);
  for (const bad of ['this is not a game of chess', '1. e4 e5 2. Ke3 Nc6 *', '[Variant "Atomic"]\n\n1. e4 e5 *']) {
    await pasteReview(page, bad);
    await waitFor(async () => (await page.$eval('#pgn-message', (e) => e.className)).includes('error'), `a refusal of ${bad}`, 5000);
    const message = await page.$eval('#pgn-message', (e) => e.textContent);
    assert(/cannot be read/.test(message) && /stays/.test(message), `unclear message for "${bad}": ${message}`);
    await page.click('#btn-pgn-cancel');
    assert(JSON.stringify(await markedMoves(page)) === JSON.stringify(before), `the game changed after "${bad}"`);
  }
});

// Twelve plies of an opening, with a knight left to be taken.
const SHORT_PGN = '1. d4 d5 2. c4 e6 3. Nc3 Nf6 4. Bg5 Be7 5. e3 Ne4 6. Nxe4 dxe4 *';

test('a reload in the middle of a review and after it: the interrupted one goes on, the finished one is kept', async () => {
  await page.select('#review-setting', 'deep');
  await pasteReview(page, SHORT_PGN);
  await waitFor(async () => {
    const m = /: (\d+) of \d+ positions/.exec(await reviewStatus(page));
    return m && Number(m[1]) >= 2;
  }, 'the review to find two positions', 60000, 200);
  await page.reload({ waitUntil: 'load' });
  await waitForEngineReady(page);
  const interrupted = await reviewStatus(page);
  assert(/interrupted after ([2-9]|1\d) of 13/.test(interrupted) && /deep/.test(interrupted), `after the reload: ${interrupted}`);
  assert(await page.$eval('#btn-review', (b) => b.textContent) === 'Go on reviewing', 'no way to go on with the review');
  await page.click('#btn-review');
  await waitForReview(page);
  const points = (await page.$$('#review-graph .point')).length;
  const marked = await markedMoves(page);
  await page.reload({ waitUntil: 'load' });
  await waitForEngineReady(page);
  assert(/^Reviewed, deep/.test(await reviewStatus(page)), `the finished review is not kept: ${await reviewStatus(page)}`);
  assert((await page.$$('#review-graph .point')).length === points && points === 12, `${points} points before the reload`);
  assert(JSON.stringify(await markedMoves(page)) === JSON.stringify(marked), 'the marks changed with the reload');
  await page.select('#review-setting', 'quick');
});

test('an earlier game reviewed from the list of games, and the graph on a phone', async () => {
  await page.click('#btn-games');
  await page.waitForSelector('#dlg-games[open]');
  const entries = await page.$$eval('#games-list li', (items) => items.map((i) => i.textContent));
  const scholar = entries.findIndex((t) => /Ann – Bob/.test(t));
  assert(scholar >= 0, `the pasted game is not in the list: ${entries.join(' | ')}`);
  await page.click(`#games-list li:nth-child(${scholar + 1}) button[data-action="review"]`);
  await waitForReview(page);
  assert((await markedMoves(page))[5] === 'Nf6??', 'the game from the list lost its review');

  const phone = await browser.browser.newPage();
  await phone.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await phone.goto(server.url, { waitUntil: 'load' });
  await waitForEngineReady(phone);
  await phone.waitForSelector('#review-graph .point');
  const width = await phone.$eval('#review-graph svg', (e) => e.getBoundingClientRect().width);
  assert(width > 300 && width <= 390, `the graph is ${width} px wide on a 390 px screen`);
  await phone.tap('#review-graph .point[data-ply="6"]');
  await boardShowsPly(phone, DEFAULT_POSITION, 6);
  await phone.$eval('#review', (e) => e.scrollIntoView());
  await phone.screenshot({ path: join(outDir, 'review-phone.png') });
  await phone.close();
});

test('a game played while an earlier one is reviewed, and the review cancelled with what it found kept', async () => {
  await page.select('#review-setting', 'deep');
  await pasteReview(page, SHORT_PGN);
  await waitFor(async () => /: [1-9]\d* of 13 positions/.test(await reviewStatus(page)), 'the review to find a position', 60000, 200);
  await newGame(page, { colour: 'white', control: 'move1', level: 'd4' });
  await play(page, { from: 'e2', to: 'e4', san: 'e4' }, 'click');
  await waitForHumanTurn(page, 'the engine to answer while the review runs');
  assert((await moveList(page)).length === 2, 'the engine does not answer while a review runs');
  assert(/An earlier game is being reviewed/.test(await reviewStatus(page)), `the review does not go on: ${await reviewStatus(page)}`);
  await page.click('#btn-review-cancel');
  await waitFor(async () => !/being reviewed/.test(await reviewStatus(page)), 'the review to stop', 5000);
  await page.click('#btn-games');
  await page.waitForSelector('#dlg-games[open]');
  const entry = await page.$$eval('#games-list li', (items) => items.findIndex((i) => /White – Black/.test(i.textContent)));
  await page.click(`#games-list li:nth-child(${entry + 1}) button[data-action="open"]`);
  const status = await reviewStatus(page);
  assert(/^Review interrupted after [1-9]\d* of 13 positions \(deep/.test(status), `the cancelled review: ${status}`);
  await page.select('#review-setting', 'quick');
});

// The player's moves that keep the game going: no mate, no stalemate, nothing left for the lone king to
// take, and a choice of replies for it: with one legal move the engine plays it without a search, and a
// move without a search has no score to count towards resigning.
function quietMoves(chess) {
  return chess.moves({ verbose: true }).filter((m) => {
    chess.move(m);
    const replies = chess.moves({ verbose: true });
    const ok = !chess.isGameOver() && replies.length > 1 && !replies.some((r) => r.captured);
    chess.undo();
    return ok;
  });
}

test('results stated: the engine resigns a hopeless game, and claims a draw', async () => {
  await newGame(page, { colour: 'white', control: 'move1', level: 'full' });
  const hopeless = '7k/8/8/8/8/8/8/1QRQ2K1 w - - 0 1';
  await setFen(page, hopeless);
  await boardShowsPly(page, hopeless);
  for (let i = 0; i < 10 && (await turn(page)) === 'human'; i++) {
    await play(page, random.pick(quietMoves(await shownGame(page, hopeless))), 'click');
    await waitForHumanTurn(page, "the engine's answer");
  }
  let status = await statusText(page);
  assert(/Kelvo resigns/.test(status), `the game did not end by resignation: ${status} after ${(await moveList(page)).join(' ')}`);
  assert((await page.$eval('#moves li.result', (e) => e.textContent)) === '1-0', 'a resignation by Black does not score 1-0');
  assert((await moveList(page)).length >= 6, `the engine resigned after ${(await moveList(page)).length / 2} moves, before its third`);

  // The player gives the last rook away; the engine takes it and claims the draw of two bare kings.
  const giveaway = '8/8/8/8/8/2k5/R7/4K3 w - - 0 1';
  await setFen(page, giveaway);
  await boardShowsPly(page, giveaway);
  await play(page, { from: 'a2', to: 'b2', san: 'Rb2' }, 'click');
  await waitFor(async () => /claims/.test(await statusText(page)), "the engine's claim", 30000);
  status = await statusText(page);
  assert(/insufficient material/.test(status), `the claim is not insufficient material: ${status}`);
  assert((await page.$eval('#moves li.result', (e) => e.textContent)) === '1/2-1/2', 'the claimed draw does not score 1/2-1/2');
});

const THINKING_FEN = 'r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/P4PPP/R1BQKB1R w KQ - 0 9';

test('take-back and a new game while the engine thinks', async () => {
  await newGame(page, { colour: 'white', control: 'move10', level: 'full' });
  await setFen(page, THINKING_FEN);
  await boardShowsPly(page, THINKING_FEN);
  await play(page, { from: 'f1', to: 'd3', san: 'Bd3' }, 'click');
  await waitFor(async () => (await page.$eval('#info-depth', (e) => e.textContent)) !== '–', 'the engine to think', 30000);
  assert((await turn(page)) === 'engine', 'the engine is not thinking');
  await page.evaluate(() => scrollTo(0, 0));
  await page.screenshot({ path: join(outDir, 'playing.png') });
  const stoppedAt = await page.evaluate(() => performance.now());
  await page.click('#btn-takeback');
  await waitFor(async () => (await moveList(page)).length === 0, 'the take-back', 10000);
  assert((await turn(page)) === 'human', 'after the take-back it is not the player\'s move');
  await boardShowsPly(page, THINKING_FEN);
  // The stopped search must not come back with its move.
  await new Promise((ok) => setTimeout(ok, 1500));
  assert((await moveList(page)).length === 0, 'the stopped search still played a move');

  await play(page, { from: 'a2', to: 'a3', san: 'a3' }, 'drag');
  await waitFor(async () => (await page.$eval('#info-depth', (e) => e.textContent)) !== '–', 'the engine to think again', 30000);
  // The engine that took over had been started and was waiting: the stop did not wait for a new one.
  const takers = await page.evaluate((at) => window.__engineTimes.filter((t) => t.spoke !== null && t.spoke > at), stoppedAt);
  assert(takers.length > 0 && takers.every((t) => t.started < stoppedAt), `an engine that answered after the stop was started after it: ${JSON.stringify(takers)} (stop at ${stoppedAt})`);
  await newGame(page, { colour: 'white', control: '5+0', level: 'full' });
  await boardShowsPly(page, DEFAULT_POSITION);
  assert((await turn(page)) === 'human', 'the new game does not wait for the player');
  await new Promise((ok) => setTimeout(ok, 1500));
  assert((await moveList(page)).length === 0, 'the stopped search played into the new game');
  await play(page, { from: 'e2', to: 'e4', san: 'e4' }, 'click');
  await waitForHumanTurn(page, "the engine's first move in the new game");
  assert((await moveList(page)).length === 2, 'the engine does not answer in the new game');
});

test('a reload in the middle of a game keeps the game', async () => {
  const chess = await shownGame(page, DEFAULT_POSITION);
  const move = chess.moves({ verbose: true }).find((m) => m.san === 'Nf3') || chess.moves({ verbose: true })[0];
  await play(page, move, 'drag');
  await waitForHumanTurn(page, "the engine's answer");
  const before = await moveList(page);
  const whiteClock = await clockText(page, 'white');
  await page.click('#btn-flip'); // the board turned to Black's side, which is kept too
  await page.reload({ waitUntil: 'load' });
  figures.push(`start-up after a reload (files from the service worker's cache): ${await waitForEngineReady(page)} ms`);
  // The game's position is the first the board shows, on the side it was turned to, before the page's
  // script has run: never the starting position first.
  const first = await firstBoard(page);
  const position = await shownGame(page, DEFAULT_POSITION);
  assert(!first.live && !first.white && samePieces(first.pieces, piecesOf(position)),
    `the reloaded page first showed ${JSON.stringify(first)}, not the game's position ${position.fen()} from Black's side before its script ran`);
  await page.click('#btn-flip');
  await boardShowsPly(page, DEFAULT_POSITION);
  assert(JSON.stringify(await moveList(page)) === JSON.stringify(before), `the reload lost the game: ${await moveList(page)}`);
  assert((await turn(page)) === 'human', 'after the reload it is not the player\'s move');
  const afterClock = await clockText(page, 'white');
  assert(afterClock !== '5:00', `the reload reset the clock (${whiteClock} before, ${afterClock} after)`);
  // The settings of the last new game are offered again.
  await page.click('#btn-new');
  await page.waitForSelector('#dlg-new[open]');
  const offered = await page.evaluate(() => [document.querySelector('#new-control').value, document.querySelector('#new-level').value,
    document.querySelector('#dlg-new input[name=colour]:checked').value]);
  assert(JSON.stringify(offered) === JSON.stringify(['5+0', 'full', 'white']), `the settings were not kept: ${offered}`);
  await page.click('#dlg-new button[value=cancel]');
  await waitFor(() => page.$eval('#dlg-new', (d) => !d.open), 'the dialog to close', 5000);
  assert((await moveList(page)).length === before.length, 'cancelling the dialog changed the game');
  const next = (await shownGame(page, DEFAULT_POSITION)).moves({ verbose: true })[0];
  await play(page, next, 'click');
  await waitForHumanTurn(page, 'the engine to play on after the reload');
  assert((await moveList(page)).length === before.length + 2, 'the game does not go on after the reload');
});

test('the clocks run down, and a flag ends the game', async () => {
  await newGame(page, { colour: 'white', control: '0.25+0', level: 'full' });
  await play(page, { from: 'd2', to: 'd4', san: 'd4' }, 'click');
  await waitForHumanTurn(page, "the engine's first move");
  const first = await clockText(page, 'white');
  await waitFor(async () => (await clockText(page, 'white')) !== first, 'the clock to run', 10000);
  await waitFor(async () => (await turn(page)) === 'over', 'the flag to fall', 90000, 250);
  const status = await statusText(page);
  assert(/out of time/i.test(status) && /Kelvo wins/.test(status), `the flag is not stated: ${status}`);
  assert((await clockText(page, 'white')) === '0:00.0', `the flagged clock shows ${await clockText(page, 'white')}`);
  assert((await page.$eval('#moves li.result', (e) => e.textContent)) === '0-1', 'a lost flag does not score 0-1');
  // The same finished game on a phone held upright, in a second tab.
  const phone = await browser.browser.newPage();
  await phone.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await phone.goto(server.url, { waitUntil: 'load' });
  await waitForEngineReady(phone);
  assert((await turn(phone)) === 'over', 'the second tab does not show the finished game');
  await phone.screenshot({ path: join(outDir, 'finished-game-phone.png') });
  await phone.close();
});

test('the page and its engine start with the server gone (offline)', async () => {
  await server.close();
  await page.reload({ waitUntil: 'load' });
  figures.push(`start-up offline: ${await waitForEngineReady(page)} ms`);
  assert((await turn(page)) === 'over', 'the finished game was not kept offline');
  // Playing Black this time: the engine opens, on the board seen from Black's side.
  await newGame(page, { colour: 'black', control: '3+2', level: 'd4' });
  await waitFor(async () => (await moveList(page)).length === 1, "the engine's first move offline", 30000);
  assert(await page.$eval('#board', (e) => e.classList.contains('orientation-black')), 'the board is not turned for Black');
  const reply = (await shownGame(page, DEFAULT_POSITION)).moves({ verbose: true })[0];
  await play(page, reply, 'drag');
  await waitForHumanTurn(page, 'the engine to answer offline');
  await boardShowsPly(page, DEFAULT_POSITION);
  assert((await moveList(page)).length === 3, 'the engine does not play on offline');
});

// ---------------------------------------------------------------- running them

const browser = await launch();
let result;
try {
  server = await serve(webDir);
  page = await browser.browser.newPage();
  session = await browser.browser.target().createCDPSession();
  await tapWorkers(page);
  await recordFirstBoard(page);
  await page.setViewport({ width: 1280, height: 860 });
  await page.goto(server.url, { waitUntil: 'load' });
  figures.unshift(`start-up on the first visit: ${await waitForEngineReady(page)} ms`);
  // Let the service worker take the files into its cache before the server can go away.
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  result = await runPageCases(browser, page, cases, outDir);
} finally {
  await browser.close();
  await server?.close().catch(() => {});
}
console.log('Figures (local server): the time from loading the page to the engine\'s first reply, and reviews:');
for (const f of figures) console.log(`  ${f}`);
console.log(`${casesSummary(result)}${result.failed ? ` (KELVO_SEED=${random.seed} plays the same moves again)` : ''}`);
process.exit(result.failed ? 1 : 0);
