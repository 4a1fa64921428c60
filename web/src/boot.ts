// Inlined first thing in the page's head, before the stylesheet (an inline script waits for the
// stylesheets above it): the game's engine starts at once, while the page loads. Its WebAssembly is
// fetched and compiled here, while the worker itself loads, and posted to it among its lines; if that
// fails, the worker fetches it itself (web/engine/worker.js).
//
// The engine's start needs the page's thread at a few points (the worker's start, the lines and the
// module posted to it, its answer), which the page's script would hold up: that script (app.js, fetched
// meanwhile through the head's modulepreload) runs once the engine has answered, and takes it over
// (EngineConnection's adopt). On this machine that brings the answer forward by more than it holds the
// board back (docs/web-speed.md).
import { ENGINE_URL, XBOARD_HELLO } from './protocol.ts';
import type { BootWorker } from './worker.ts';

declare global {
  interface Window {
    kelvoBoot?: BootWorker;
  }
}

const PAGE_SCRIPT = 'app.js';
const ENGINE_WASM = 'kelvo.wasm';
/** The name that tells the engine's worker its compiled WebAssembly comes from the page. */
const ENGINE_COMPILED_BY_PAGE = 'kelvo-compiled-by-page';
/** The page's script waits no longer than this for the engine, whatever becomes of it. */
const LONGEST_WAIT_MS = 1000;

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

const worker = new Worker(ENGINE_URL, { name: ENGINE_COMPILED_BY_PAGE });
const boot: BootWorker = { worker, lines: [], error: null, firstReplyAt: null };
WebAssembly.compileStreaming(fetch(ENGINE_WASM)).then(
  (module) => worker.postMessage(module),
  () => worker.postMessage(null),
);
worker.onmessage = (e) => {
  boot.firstReplyAt ??= performance.now();
  boot.lines.push(String(e.data));
  startPage();
};
worker.onerror = (e) => {
  e.preventDefault();
  boot.error = e.message || 'the engine could not be loaded';
  startPage();
};
for (const line of XBOARD_HELLO) worker.postMessage(line);
window.kelvoBoot = boot;
