// What the browser tests of the page read from it and do on it, as a person would: the pieces on the
// board, the move list, moves made by clicks and drags, the dialogs and the review.
import { mkdirSync, readdirSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { allCounts, browserCases, requireWeb, runCases, waitFor } from './harness.mjs';

const { Chess } = requireWeb('chess.js');

// Runs a page test's cases, which build on each other's state: the first failure ends them, with a
// screenshot of the page as it was, and the cases after it are not run. Then the cases every browser
// test ends with. How many passed, failed and were not run.
export async function runPageCases(browser, page, cases, outDir) {
  const counts = await runCases(cases, async (index) => {
    await page.screenshot({ path: join(outDir, `failed-${index}.png`) }).catch(() => {});
    return true;
  });
  return allCounts(counts, await runCases(browserCases(browser)));
}

// The folders a page test takes on its command line: the built page, and where its screenshots go
// (cleared of the failures' screenshots of an earlier run).
export function testFolders(script) {
  if (process.argv.length !== 4) {
    console.error(`usage: node tests/web/${script} BUILD_WEB_DIR OUTPUT_DIR`);
    process.exit(2);
  }
  const webDir = resolve(process.argv[2]);
  const outDir = resolve(process.argv[3]);
  mkdirSync(outDir, { recursive: true });
  for (const old of readdirSync(outDir)) if (/^failed-\d+\.png$/.test(old)) rmSync(join(outDir, old));
  return { webDir, outDir };
}

const ROLE = { pawn: 'p', knight: 'n', bishop: 'b', rook: 'r', queen: 'q', king: 'k' };

// The pieces drawn on a board (the page's by default), as a map from square to piece letter (upper
// case for White).
export async function boardPieces(page, board = '#board') {
  const pieces = await page.evaluate((selector) => {
    const wrap = document.querySelector(selector);
    const white = wrap.classList.contains('orientation-white');
    const size = wrap.querySelector('cg-board').getBoundingClientRect().width / 8;
    const out = {};
    for (const p of wrap.querySelectorAll('cg-board piece')) {
      if (p.classList.contains('ghost') || p.classList.contains('fading') || p.classList.contains('dragging')) continue;
      const m = /translate\(([-\d.]+)px,\s*([-\d.]+)px\)/.exec(p.style.transform);
      if (!m) continue;
      const col = Math.round(Number(m[1]) / size);
      const row = Math.round(Number(m[2]) / size);
      const file = white ? col : 7 - col;
      const rank = white ? 7 - row : row;
      const [colour, role] = [...p.classList].filter((c) => c !== 'anim');
      out[`${'abcdefgh'[file]}${rank + 1}`] = { colour, role };
    }
    return out;
  }, board);
  const map = {};
  for (const [sq, p] of Object.entries(pieces)) {
    const letter = ROLE[p.role];
    map[sq] = p.colour === 'white' ? letter.toUpperCase() : letter;
  }
  return map;
}

// Keeps, on every page load, the first pieces the board shows (whoever drew them), the image each shows
// in the frame they are first painted in, and whether the board library had taken the board over by
// then; firstBoard(page) reads them as boardPieces does.
export async function recordFirstBoard(page) {
  await page.evaluateOnNewDocument(() => {
    const seen = new MutationObserver(() => {
      const wrap = document.querySelector('#board');
      const pieces = wrap ? [...wrap.querySelectorAll('cg-board piece')] : [];
      if (pieces.length === 0) return;
      seen.disconnect();
      const live = wrap.classList.contains('manipulable');
      requestAnimationFrame(() => {
        const size = wrap.querySelector('cg-board').getBoundingClientRect().width / 8;
        window.__firstBoard = {
          live,
          white: !wrap.classList.contains('orientation-black'),
          pieces: pieces.map((p) => {
            // chessground places its pieces in pixels; the page's first board in shares of a square.
            const m = /translate\(([-\d.]+)(px|%),\s*([-\d.]+)(px|%)\)/.exec(p.style.transform);
            const unit = m[2] === '%' ? 100 : size;
            // The image, as its kind and a digest of its URL (the URLs are whole images).
            const url = getComputedStyle(p).backgroundImage;
            let digest = 0;
            for (let i = 0; i < url.length; i++) digest = (digest * 31 + url.charCodeAt(i)) | 0;
            const image = `${/^url\("data:(image\/[\w+]+)/.exec(url)?.[1] ?? url.slice(0, 40)} ${digest}`;
            return { classes: [...p.classList], col: Math.round(Number(m[1]) / unit), row: Math.round(Number(m[3]) / unit), image };
          }),
        };
      });
    });
    seen.observe(document, { childList: true, subtree: true });
  });
}

export async function firstBoard(page) {
  const first = await waitFor(() => page.evaluate(() => window.__firstBoard), 'the first board', 10000);
  const map = {};
  const images = {};
  for (const { classes, col, row, image } of first.pieces) {
    const [colour, role] = classes;
    const square = `${'abcdefgh'[first.white ? col : 7 - col]}${first.white ? 8 - row : row + 1}`;
    map[square] = colour === 'white' ? ROLE[role].toUpperCase() : ROLE[role];
    images[square] = image;
  }
  return { live: first.live, white: first.white, pieces: map, images };
}

export function piecesOf(chess) {
  const map = {};
  for (const row of chess.board()) {
    for (const p of row) if (p) map[p.square] = p.color === 'w' ? p.type.toUpperCase() : p.type;
  }
  return map;
}

export const samePieces = (a, b) => JSON.stringify(Object.entries(a).sort()) === JSON.stringify(Object.entries(b).sort());

// The moves as SAN, without the marks a review puts after them.
export const moveList = (page) => page.$$eval('#moves button.move', (cells) => cells.map((c) => c.textContent.replace(/[?!]+$/, '')));
export const markedMoves = (page) => page.$$eval('#moves button.move', (cells) => cells.map((c) => c.textContent));
export const turn = (page) => page.evaluate(() => document.body.dataset.turn);
export const statusText = (page) => page.$eval('#status', (e) => e.textContent);
export const textOf = (page, selector) => page.$eval(selector, (e) => e.textContent);

// The game shown, replayed with chess.js from its start position.
export async function shownGame(page, startFen) {
  const chess = new Chess(startFen);
  for (const san of await moveList(page)) chess.move(san);
  return chess;
}

// Waits until the board shows the position after the first `plies` moves of the move list (all of them
// by default).
export async function boardShowsPly(page, startFen, plies = Infinity) {
  let last = '';
  await waitFor(async () => {
    const chess = new Chess(startFen);
    for (const san of (await moveList(page)).slice(0, plies)) chess.move(san);
    last = chess.fen();
    return samePieces(await boardPieces(page), piecesOf(chess));
  }, `the board to show the position after ${plies} plies`, 20000).catch((e) => {
    throw new Error(`${e.message} (expected ${last})`);
  });
}

// The centre of a square of a board (the page's by default), in the page's pixels.
export async function squareCentre(page, square, board = '#board') {
  return page.evaluate((sq, selector) => {
    const wrap = document.querySelector(selector);
    const rect = wrap.querySelector('cg-board').getBoundingClientRect();
    const white = wrap.classList.contains('orientation-white');
    const file = sq.charCodeAt(0) - 97;
    const rank = Number(sq[1]) - 1;
    const col = white ? file : 7 - file;
    const row = white ? 7 - rank : rank;
    const size = rect.width / 8;
    return { x: rect.left + (col + 0.5) * size, y: rect.top + (row + 0.5) * size };
  }, square, board);
}

export async function centreOf(page, selector) {
  const box = await (await page.$(selector)).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

// Presses the mouse at one point and lets it go at another, moving in steps as a hand does.
export async function drag(page, a, b) {
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  await page.mouse.move((a.x + b.x) / 2, (a.y + b.y) / 2, { steps: 4 });
  await page.mouse.move(b.x, b.y, { steps: 4 });
  await page.mouse.up();
}

export async function clickMove(page, from, to) {
  const a = await squareCentre(page, from);
  const b = await squareCentre(page, to);
  await page.mouse.click(a.x, a.y);
  await page.mouse.click(b.x, b.y);
}

export async function dragMove(page, from, to) {
  await drag(page, await squareCentre(page, from), await squareCentre(page, to));
}

export async function choosePromotion(page, piece) {
  await page.waitForSelector('#promotion:not([hidden])', { timeout: 10000 });
  await page.click(`#promotion button[data-piece="${piece}"]`);
}

// Plays a move as a person: by clicks or by a drag, and through the dialog for a promotion.
export async function play(page, move, how) {
  const count = (await moveList(page)).length;
  if (how === 'drag') await dragMove(page, move.from, move.to);
  else await clickMove(page, move.from, move.to);
  if (move.promotion) await choosePromotion(page, move.promotion);
  await waitFor(async () => (await moveList(page)).length > count, `the move ${move.san} to be taken`, 10000);
}

export async function newGame(page, { colour, control, level }) {
  await page.click('#btn-new');
  await page.waitForSelector('#dlg-new[open]');
  await page.click(`#dlg-new input[value="${colour}"] + span`);
  await page.select('#new-control', control);
  await page.select('#new-level', level);
  await page.click('#btn-play');
  await waitFor(async () => (await moveList(page)).length === 0 || colour === 'black', 'a new game');
}

export async function setFen(page, fen) {
  await page.click('#fen-input');
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.type('#fen-input', fen);
  await page.click('#btn-load-fen');
}

export async function waitForHumanTurn(page, what) {
  await waitFor(async () => ['human', 'over'].includes(await turn(page)), what, 120000);
}

export async function waitForEngineReady(page) {
  const ms = await waitFor(() => page.$eval('#engine-status', (e) => e.dataset.startupMs), 'the engine to answer', 60000);
  return Number(ms);
}

export async function clockText(page, colour) {
  return page.$eval(`.player-bar[data-colour="${colour}"] .clock`, (e) => e.textContent);
}

export const reviewStatus = (page) => textOf(page, '#review-status');

export async function waitForReview(page, timeout = 120000) {
  await waitFor(async () => (await reviewStatus(page)).startsWith('Reviewed'), 'the review to end', timeout, 200);
}

// Pastes a PGN into its dialog as a person would type it, and asks for its review.
export async function pasteReview(page, pgn) {
  await page.click('#btn-paste-pgn');
  await page.waitForSelector('#dlg-pgn[open]');
  await page.type('#pgn-text', pgn);
  await page.click('#btn-pgn-review');
}

