// The page's start-up in headless Chromium, a benchmark: each run starts Chromium with a fresh profile,
// visits the page served from localhost, then visits it again from its offline cache (the service
// worker active), and times, from the navigation's start, the parts up to the engine's first reply:
//   page      the page's HTML in;
//   script    the engine's worker script (kelvo.js) in, and the worker's glue running;
//   wasm      the engine's WebAssembly in (fetched by the worker or the page, compiled as it streams in);
//   compiled  compiled and instantiated, the runtime up (the embedded book in its file system);
//   started   the engine's start-up done (tables, book, configuration, hash tables);
//   replied   the answer to the page's first lines ("xboard", "protover 2") out of the worker;
//   footer    that answer seen by the page: the figure its footer shows;
//   paint     the page's first contentful paint;
//   board     the board with its pieces on the screen (cg-board and its piece elements, as chessground
//             draws them): the first paint if they were in the page by then, else the frame after they
//             came;
//   live      the board taken over by chessground, which takes moves (the page's script has run);
//   move      the engine's answer to the player's first move (1. e4), from the click.
// Each line gives the median and the range of a figure over the runs. Given several folders (builds to
// compare), each run visits each of them in turn, so that a machine growing busier or quieter favours none.
// Usage: node tests/web/firstreply.mjs [--runs N] [WEB_FOLDER...]   (default: 9 runs of build/web)
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { median, requireWeb, serve, waitFor } from './harness.mjs';

const puppeteer = requireWeb('puppeteer-core');
const args = process.argv.slice(2);
const runsAt = args.indexOf('--runs');
const runs = runsAt < 0 ? 9 : Number(args.splice(runsAt, 2)[1]);
const folders = (args.length ? args : ['build/web']).map((folder) => resolve(folder));
const STEPS = ['page', 'script', 'wasm', 'compiled', 'started', 'replied', 'footer', 'paint', 'board', 'live', 'move'];

// The parts of one visit, in milliseconds from the navigation's start.
async function visit(browser, url, withMove) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1200, height: 900 });
  await page.evaluateOnNewDocument(() => {
    const seen = new MutationObserver(() => {
      if (window.piecesAt === undefined && document.querySelector('cg-board piece')) {
        window.piecesAt = performance.now();
        requestAnimationFrame(() => {
          window.piecesFrameAt = performance.now();
        });
      }
      if (document.querySelector('#board.manipulable cg-board piece')) {
        window.boardLiveAt = performance.now();
        seen.disconnect();
      }
    });
    seen.observe(document, { childList: true, subtree: true, attributes: true, attributeFilter: ['class'] });
  });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const footer = Number(await waitFor(() => page.$eval('#engine-status', (e) => e.dataset.startupMs), 'the first reply', 60000, 5));
  const live = await waitFor(() => page.evaluate(() => window.boardLiveAt), 'the board taken over by its library', 10000, 5);
  const { paint, board } = await waitFor(() => page.evaluate(() => {
    const paint = performance.getEntriesByName('first-contentful-paint')[0]?.startTime;
    if (paint === undefined || window.piecesFrameAt === undefined) return null;
    return { paint, board: window.piecesAt <= paint ? paint : window.piecesFrameAt };
  }), 'the first paint and the board', 10000, 5);
  const inPage = await page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    const wasm = performance.getEntriesByType('resource').find((r) => r.name.endsWith('/kelvo.wasm'));
    return { origin: performance.timeOrigin, html: nav.responseEnd, wasm: wasm ? wasm.responseEnd : null };
  });
  const inWorker = await engineTimeline(page.browser());
  const shift = inWorker.origin - inPage.origin;
  const at = (ms) => (ms === null ? null : ms + shift);
  const times = {
    page: inPage.html,
    script: at(inWorker.glue),
    wasm: inWorker.wasm === null ? inPage.wasm : at(inWorker.wasm), // fetched by the worker, or by the page
    compiled: at(inWorker.runtime),
    started: at(inWorker.started),
    replied: at(inWorker.replied),
    footer,
    paint,
    board,
    live,
    move: withMove ? await firstMove(page) : null,
  };
  await page.close();
  return times;
}

// The marks and the WebAssembly's fetch on the timeline of the game's engine: the first worker the page
// started (the page keeps others in reserve, started later). The browser is started without attaching
// to workers (an attached worker waits for its debugger before it runs): this attaches to the engine's
// workers only now, once the game's has answered.
async function engineTimeline(browser) {
  const cdp = await browser.target().createCDPSession();
  try {
    const { targetInfos } = await cdp.send('Target.getTargets');
    const timelines = [];
    for (const worker of targetInfos.filter((t) => t.type === 'worker' && t.url.endsWith('/kelvo.js'))) {
      const { sessionId } = await cdp.send('Target.attachToTarget', { targetId: worker.targetId, flatten: true });
      const { result } = await cdp.connection().session(sessionId).send('Runtime.evaluate', {
        returnByValue: true,
        expression: `(() => {
          const mark = (name) => performance.getEntriesByName(name)[0]?.startTime ?? null;
          const wasm = performance.getEntriesByType('resource').find((r) => r.name.endsWith('/kelvo.wasm'));
          return {
            origin: performance.timeOrigin,
            glue: mark('kelvo:glue'),
            wasm: wasm ? wasm.responseEnd : null,
            runtime: mark('kelvo:runtime'),
            started: mark('kelvo:started'),
            replied: mark('kelvo:first-line'),
          };
        })()`,
      });
      await cdp.send('Target.detachFromTarget', { sessionId });
      timelines.push(result.value);
    }
    return timelines.reduce((first, t) => (t.origin < first.origin ? t : first));
  } finally {
    await cdp.detach();
  }
}

// Plays 1. e4 by two clicks and times the engine's answer on the board.
async function firstMove(page) {
  await waitFor(() => page.$eval('#moves', () => true), 'the move list');
  const square = async (name) => {
    const box = await (await page.$('cg-board')).boundingBox();
    const size = box.width / 8;
    return { x: box.x + ('abcdefgh'.indexOf(name[0]) + 0.5) * size, y: box.y + (8 - Number(name[1]) + 0.5) * size };
  };
  const from = await square('e2');
  const to = await square('e4');
  await page.mouse.click(from.x, from.y);
  const clicked = Date.now();
  await page.mouse.click(to.x, to.y);
  await waitFor(() => page.$$eval('#moves button.move', (cells) => cells.length >= 2), 'the engine to move', 30000, 2);
  return Date.now() - clicked;
}

// Waits until the service worker has cached the page and the engine and controls new visits.
async function cached(browser, url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.close();
}

// One run of a folder: a fresh profile's first visit, then a visit from the offline cache.
async function run(url) {
  const profile = mkdtempSync(join(tmpdir(), 'kelvo-firstreply-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    targetFilter: (target) => !['worker', 'service_worker', 'shared_worker'].includes(target.type()),
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage'],
  });
  try {
    const first = await visit(browser, url, true);
    await cached(browser, url);
    return { first, cache: await visit(browser, url, false) };
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const servers = [];
for (const folder of folders) servers.push(await serve(folder));
const results = folders.map(() => ({ first: [], cache: [] }));
try {
  for (let r = 0; r < runs; r++) {
    for (const [i, server] of servers.entries()) {
      const { first, cache } = await run(server.url);
      results[i].first.push(first);
      results[i].cache.push(cache);
      process.stderr.write(`run ${r + 1}/${runs} of ${folders[i]}: first reply ${first.footer} ms, from cache ${cache.footer} ms\n`);
    }
  }
} finally {
  for (const server of servers) await server.close();
}

const ms = (value) => `${Math.round(value)}`.padStart(5);
for (const [i, folder] of folders.entries()) {
  console.log(`${folder}: the first reply over ${runs} fresh profiles, ms from the navigation's start ` +
    '(move: from the click), median (min-max)');
  console.log(`${'part'.padEnd(10)}${'first visit'.padStart(22)}${'from cache'.padStart(22)}`);
  for (const step of STEPS) {
    const cells = ['first', 'cache'].map((kind) => {
      const values = results[i][kind].map((r) => r[step]).filter((v) => v !== null);
      if (values.length === 0) return '–'.padStart(22);
      return `${ms(median(values))} (${Math.round(Math.min(...values))}-${Math.round(Math.max(...values))})`.padStart(22);
    });
    console.log(`${step.padEnd(10)}${cells.join('')}`);
  }
}
