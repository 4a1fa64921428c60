// Inlined into the page's head: the game's engine starts loading at once, while the page itself loads,
// and the page's script takes it over (EngineWorker's adopt).
import { ENGINE_URL, XBOARD_HELLO } from './protocol.ts';
import type { BootWorker } from './worker.ts';

declare global {
  interface Window {
    kelvoBoot?: BootWorker;
  }
}

const boot: BootWorker = { worker: new Worker(ENGINE_URL), lines: [], error: null, firstReplyAt: null };
boot.worker.onmessage = (e) => {
  boot.firstReplyAt ??= performance.now();
  boot.lines.push(String(e.data));
};
boot.worker.onerror = (e) => {
  e.preventDefault();
  boot.error = e.message || 'the engine could not be loaded';
};
for (const line of XBOARD_HELLO) boot.worker.postMessage(line);
window.kelvoBoot = boot;
