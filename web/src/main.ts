// Start-up: the controllers with the engine the page's head started, the views, the controls, the timers
// and the offline cache.
import { RootController } from './controllers/root.ts';
import { wireEvents } from './events.ts';
import { ENGINE_URL } from './protocol.ts';
import { loadSettings } from './settings.ts';
import { PageView } from './views/page.ts';
import { workerEngine } from './worker.ts';

const ctrl = new RootController(loadSettings(), { engine: workerEngine(ENGINE_URL), boot: window.kelvoBoot ?? null });
const view = new PageView(ctrl);
ctrl.redraw = () => view.render();
wireEvents(ctrl);
ctrl.open();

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
