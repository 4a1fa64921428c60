// Inlined first thing in the page's head, before the stylesheet (an inline script waits for the
// stylesheets above it): the game's engine starts at once, while the page loads. Its WebAssembly is
// fetched and compiled here, while the worker itself loads, and posted to it among its lines; if that
// fails, the worker fetches it itself (web/engine/worker.js). The compiled module is kept for the
// engines started later (worker.ts, workerEngines), which then start without fetching or compiling.
//
// The engine's start needs the page's thread at a few points (the worker's start, the lines and the
// module posted to it, its answer), which the page's script would hold up: that script (app.js) is
// fetched and run once the engine has answered, and its game session takes this worker over with the
// lines it has sent (worker.ts, bootLink). Fetched any sooner (a modulepreload in the head), its
// download and compile take processor time from the engine's start, and the first reply comes later.
//
// The board does not wait for that script: its pieces are drawn here as soon as the parser has put the
// board's element in the page, before anything is painted (a mutation observer's callback runs before
// the next frame; the head's render-blocking "expect" link holds the first paint until the board's
// column is parsed).
import { drawFirstBoard } from './firstboard.ts';
import { ENGINE_URL, XBOARD_HELLO } from './protocol.ts';
import { type PageBoot, startWorker } from './worker.ts';

declare global {
  interface Window {
    kelvoBoot?: PageBoot;
  }
}

const PAGE_SCRIPT = 'app.js';
const ENGINE_WASM = 'kelvo.wasm';
/** The page's script waits no longer than this for the engine, whatever becomes of it. */
const LONGEST_WAIT_MS = 1000;

const boardSeen = new MutationObserver(() => {
  const board = document.getElementById('board');
  if (!board) return;
  boardSeen.disconnect();
  drawFirstBoard(board);
});
boardSeen.observe(document, { childList: true, subtree: true });

let pageStarted = false;
const startPage = () => {
  if (pageStarted) return;
  pageStarted = true;
  const script = document.createElement('script');
  script.type = 'module';
  script.src = PAGE_SCRIPT;
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', () => document.head.append(script));
  else document.head.append(script);
};
setTimeout(startPage, LONGEST_WAIT_MS);

const compiled = WebAssembly.compileStreaming(fetch(ENGINE_WASM)).catch(() => null);
const boot: PageBoot = Object.assign(startWorker(ENGINE_URL, compiled), { compiled });
boot.worker.addEventListener('message', startPage);
boot.worker.addEventListener('error', startPage);
for (const line of XBOARD_HELLO) boot.worker.postMessage(line);
window.kelvoBoot = boot;
