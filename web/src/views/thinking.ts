// The thinking panel: the engine's search for its move, or an analysis, as the controller holds it.
import type { RootController } from '../controllers/root.ts';
import { formatCount, formatScore, formatSpeed } from '../format.ts';
import { lineToSan, numberedLine } from '../rules.ts';
import { $, setText } from './dom.ts';

export function renderThinking(ctrl: RootController): void {
  const { title, fen, info, line, note } = ctrl.panel;
  setText($('thinking-title'), title);
  setText($('info-depth'), info ? String(info.depth) : '–');
  setText($('info-score'), info && fen ? formatScore(info, fen) : '–');
  setText($('info-nodes'), info ? formatCount(info.nodes) : '–');
  setText($('info-nps'), info ? formatSpeed(info.nps) : '–');
  setText($('info-pv'), fen ? `${numberedLine(fen, lineToSan(fen, line))}${note}` : '');
}
