// The engine's lines, read: xboard thinking lines, UCI info lines, result claims and the engine's name.
//
// Games are played in xboard mode, where the engine keeps the game itself: it follows its opening book,
// claims draws after either side's move and resigns a hopeless game. Analysis uses UCI in its own worker.
import type { Outcome, SearchInfo } from './types.ts';

export const XBOARD_HELLO = ['xboard', 'protover 2'];
export const UCI_HELLO = ['uci'];

/** The engine's worker script, beside the page. */
export const ENGINE_URL = 'kelvo.js';

/** Nodes per second from a node count and the milliseconds they took; null before any time has passed. */
export function npsOf(nodes: number | null, ms: number | null): number | null {
  return nodes !== null && ms !== null && ms > 0 ? Math.round((nodes * 1000) / ms) : null;
}

// Turns the engine's xboard score into centipawns or a mate distance, both for the side to move.
function scoreOf(shown: number): { cp: number | null; mate: number | null } {
  if (shown > 32000) return { cp: null, mate: Math.trunc((32768 - shown) / 2) };
  if (shown < -32000) return { cp: null, mate: -Math.trunc((shown + 32767) / 2) };
  return { cp: shown, mate: null };
}

/** An xboard thinking line: depth, score, time in centiseconds, nodes, then the moves. */
export function parseThinking(line: string): SearchInfo | null {
  const m = /^\s*(\d+)\s+(-?\d+)\s+(\d+)\s+(\d+)\s*(.*)$/.exec(line);
  if (!m) return null;
  const time = Number(m[3]) * 10;
  const nodes = Number(m[4]);
  return {
    depth: Number(m[1]),
    ...scoreOf(Number(m[2])),
    bound: null,
    time,
    nodes,
    nps: npsOf(nodes, time),
    pv: m[5].split(/\s+/).filter(Boolean),
  };
}

/** A UCI "info" line with a depth; lines without one (the move under search, strings) give null. */
export function parseInfo(line: string): SearchInfo | null {
  const t = line.split(' ').filter(Boolean);
  if (t[0] !== 'info' || !t.includes('depth') || t.includes('string')) return null;
  const info: SearchInfo = { depth: 0, time: null, nodes: null, nps: null, cp: null, mate: null, bound: null, pv: [] };
  for (let i = 1; i < t.length; i++) {
    switch (t[i]) {
      case 'depth':
        info.depth = Number(t[++i]);
        break;
      case 'time':
        info.time = Number(t[++i]);
        break;
      case 'nodes':
        info.nodes = Number(t[++i]);
        break;
      case 'nps':
        info.nps = Number(t[++i]);
        break;
      case 'score':
        if (t[i + 1] === 'cp') info.cp = Number(t[i + 2]);
        else if (t[i + 1] === 'mate') info.mate = Number(t[i + 2]);
        i += 2;
        break;
      case 'upperbound':
        info.bound = 'upper';
        break;
      case 'lowerbound':
        info.bound = 'lower';
        break;
      case 'pv':
        info.pv = t.slice(i + 1);
        i = t.length;
        break;
      default:
        break;
    }
  }
  info.nps ??= npsOf(info.nodes, info.time);
  return info;
}

const CLAIMS: Record<string, string> = {
  'White Mates': 'checkmate',
  'Black Mates': 'checkmate',
  '50 Moves Rule': 'the fifty-move rule',
  Repetition: 'threefold repetition',
  'Insufficient Material': 'insufficient material',
};

export interface Claim {
  result: Exclude<Outcome, '*'>;
  reason: string;
}

/** A result claim, such as "1/2-1/2 {Repetition}". */
export function parseClaim(line: string): Claim | null {
  const m = /^(1-0|0-1|1\/2-1\/2) \{(.+)\}$/.exec(line.trim());
  if (!m) return null;
  return { result: m[1] as Claim['result'], reason: CLAIMS[m[2]] ?? m[2] };
}

/** The engine's name from its xboard feature line or its UCI "id name" line; null for other lines. */
export function parseName(line: string): string | null {
  const m = /^feature .*\bmyname="([^"]+)"/.exec(line) ?? /^id name (.+)$/.exec(line);
  return m ? m[1].trim() : null;
}

/** The engine's name without its version, for sentences: "Kelvo 4.13.1" gives "Kelvo". */
export function shortName(name: string): string {
  return name.replace(/\s+v?\d[\w.+-]*$/i, '') || name;
}
