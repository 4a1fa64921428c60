// Start-up: the controllers with the engine the page's head started and the engines in reserve, the views,
// the controls, the timers and the offline cache.
import { RootController } from './controllers/root.ts';
import { wireEvents } from './events.ts';
import { ENGINE_URL } from './protocol.ts';
import { loadSettings } from './settings.ts';
import { PageView } from './views/page.ts';
import { workerEngines } from './worker.ts';

/** Engines kept started and waiting: the two an exercise's checks take at once. */
const RESERVE = 2;

const boot = window.kelvoBoot ?? null;
const engines = workerEngines(ENGINE_URL, boot?.compiled ?? null, RESERVE);
const ctrl = new RootController(loadSettings(), { engine: engines.engine, boot });
const view = new PageView(ctrl);
ctrl.redraw = () => view.render();
wireEvents(ctrl);
ctrl.open();
// The reserve starts once the game's engine has answered, so as not to slow its start.
if (boot && boot.firstReplyAt === null && boot.error === null) boot.worker.addEventListener('message', engines.warm, { once: true });
else engines.warm();

setInterval(() => {
  ctrl.tick();
  view.tick();
}, 100);
setInterval(() => {
  if (!ctrl.game.over && ctrl.game.clock.running) ctrl.play.persist();
}, 1000);

// The engine's book, for the book's moves in the analysis panel, once the page is up (this script may
// run after the window's load event: the page's head starts it once the engine has answered).
const fetchBook = () =>
  fetch('book.bk')
    .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject()))
    .then((bytes) => ctrl.analysis.setBook(new Uint8Array(bytes)))
    .catch(() => {});
if (document.readyState === 'complete') fetchBook();
else addEventListener('load', fetchBook);

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
