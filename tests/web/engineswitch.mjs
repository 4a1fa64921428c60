// How soon an engine answers when the page must change engines, a benchmark: the time from a person's
// click to the first line of the engine that takes over, when
//   stop      "Take back" is clicked while the engine thinks (the search is stopped);
//   new game  "Play" of the new game's dialog is clicked while the engine thinks;
//   learning  a wrong move is dropped in an exercise of "learn from your mistakes" (two searches check it).
// The first line is the first message of a worker that had sent none before the click. Each run starts
// Chromium with a fresh profile; given several folders (builds to compare), each run visits each in turn.
// Usage: node tests/web/engineswitch.mjs [--runs N] [WEB_FOLDER...]   (default: 5 runs of build/web)
import { resolve } from 'node:path';
import { launch, median, serve, waitFor } from './harness.mjs';
import { boardShowsPly, dragMove, newGame, pasteReview, play, setFen, waitForEngineReady, waitForHumanTurn, waitForReview } from './pagekit.mjs';

const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt < 0 ? 5 : Number(args.splice(runsAt, 2)[1]);
const folders = (args.length ? args : ['build/web']).map((folder) => resolve(folder));
const KINDS = ['stop', 'new game', 'learning'];

const THINKING_FEN = 'r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/P4PPP/R1BQKB1R w KQ - 0 9';
const START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1';
const BLUNDER_PGN = '[White "Ann"]\n[Black "Bob"]\n[Result "1-0"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n';

// Every worker's first line, and the person's last click or release, on the page's clock.
async function tap(page) {
  await page.evaluateOnNewDocument(() => {
    const Original = window.Worker;
    window.__firstLines = [];
    window.Worker = class extends Original {
      constructor(...args) {
        super(...args);
        const id = window.__firstLines.length;
        window.__firstLines.push(null);
        this.addEventListener('message', () => {
          window.__firstLines[id] ??= performance.now();
        });
      }
    };
    const mark = () => {
      window.__actionAt = performance.now();
    };
    addEventListener('pointerup', mark, true);
    addEventListener('click', mark, true);
  });
}

// Runs `act` (which ends with the click) and gives the time from the click to the first line of an
// engine that had not spoken before it.
async function switchTime(page, act) {
  const spoken = await page.evaluate(() => window.__firstLines.map((t) => t !== null));
  await act();
  return waitFor(() => page.evaluate((before) => {
    const fresh = window.__firstLines.filter((t, i) => t !== null && !before[i] && t >= window.__actionAt);
    return fresh.length ? Math.min(...fresh) - window.__actionAt : null;
  }, spoken), 'a new engine to answer', 30000, 2);
}

async function thinking(page) {
  await newGame(page, { colour: 'white', control: 'move10', level: 'full' });
  await setFen(page, THINKING_FEN);
  await boardShowsPly(page, THINKING_FEN);
  await play(page, { from: 'f1', to: 'd3', san: 'Bd3' }, 'click');
  await waitFor(() => page.$eval('#info-depth', (e) => e.textContent !== '–'), 'the engine to think', 30000);
}

async function run(url) {
  const browser = await launch();
  try {
    const page = await browser.browser.newPage();
    await tap(page);
    await page.setViewport({ width: 1280, height: 860 });
    await page.goto(url, { waitUntil: 'load' });
    await waitForEngineReady(page);
    // The reserve, where there is one, is started once the game's engine has answered.
    await new Promise((ok) => setTimeout(ok, 1500));
    const times = {};
    await thinking(page);
    times.stop = await switchTime(page, () => page.click('#btn-takeback'));
    await waitForHumanTurn(page, 'the take-back');
    await thinking(page);
    times['new game'] = await switchTime(page, async () => {
      await page.click('#btn-new');
      await page.waitForSelector('#dlg-new[open]');
      await page.select('#new-control', 'move1');
      await page.click('#btn-play');
    });
    await pasteReview(page, BLUNDER_PGN);
    await waitForReview(page);
    await page.keyboard.press('f'); // Bob's side, whose blunder is the exercise
    await page.click('#btn-learn');
    await boardShowsPly(page, START, 5);
    await new Promise((ok) => setTimeout(ok, 1500));
    times.learning = await switchTime(page, () => dragMove(page, 'a7', 'a6'));
    await page.close();
    return times;
  } finally {
    await browser.close();
  }
}

const servers = [];
for (const folder of folders) servers.push(await serve(folder));
const results = folders.map(() => []);
try {
  for (let r = 0; r < runs; r++) {
    for (const [i, server] of servers.entries()) {
      const times = await run(server.url);
      results[i].push(times);
      process.stderr.write(`run ${r + 1}/${runs} of ${folders[i]}: ${KINDS.map((k) => `${k} ${Math.round(times[k])} ms`).join(', ')}\n`);
    }
  }
} finally {
  for (const server of servers) await server.close();
}

for (const [i, folder] of folders.entries()) {
  console.log(`${folder}: from the click to the first line of the engine that takes over, over ${runs} runs, ms, median (min-max)`);
  for (const kind of KINDS) {
    const values = results[i].map((t) => t[kind]);
    console.log(`  ${kind.padEnd(10)}${`${Math.round(median(values))} (${Math.round(Math.min(...values))}-${Math.round(Math.max(...values))})`.padStart(18)}`);
  }
}
