// Start-up: the controller with the engine the page's head started, the views, the controls, the timers
// and the offline cache.
import { Controller } from './controller.ts';
import { loadSettings } from './settings.ts';
import { wireEvents } from './events.ts';
import { PageView } from './views/page.ts';

const ctrl = new Controller(loadSettings(), window.kelvoBoot ?? null);
const view = new PageView(ctrl);
ctrl.redraw = () => view.render();
wireEvents(ctrl);
ctrl.open();

setInterval(() => {
  ctrl.tick();
  view.tick();
}, 100);
setInterval(() => {
  if (!ctrl.game.over && ctrl.game.clock.running) ctrl.persist();
}, 1000);

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
