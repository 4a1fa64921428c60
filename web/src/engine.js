// The engine runs in a Web Worker: each message in is one input line, each message out one output line.
// It reads no input while it searches, so a search is stopped by ending the worker and starting another.
//
// Games are played in xboard mode, where the engine keeps the game itself: it follows its opening book,
// claims draws after either side's move and resigns a hopeless game. Analysis uses UCI in its own worker.

export const XBOARD_HELLO = ['xboard', 'protover 2'];
export const UCI_HELLO = ['uci'];

export class Engine {
  // `boot` is a worker the page started early ({ worker, lines, error, firstReplyAt }), or null.
  constructor(url, hello, handlers, boot) {
    this.url = url;
    this.hello = hello;
    this.handlers = handlers;
    this.worker = null;
    this.firstReplyAt = null;
    if (boot) this.adopt(boot);
    else this.start();
  }

  start() {
    this.listen(new Worker(this.url));
    for (const line of this.hello) this.post(line);
  }

  // Takes over a worker that was started before this script ran, with the lines it has sent so far.
  adopt(boot) {
    this.listen(boot.worker);
    this.firstReplyAt = boot.firstReplyAt;
    // Handed on once the page's script has finished setting up, as new messages would be.
    queueMicrotask(() => {
      for (const line of boot.lines) this.handlers.onLine(line);
      if (boot.error) this.handlers.onError(boot.error);
    });
  }

  listen(worker) {
    this.worker = worker;
    worker.onmessage = (e) => {
      if (worker !== this.worker) return;
      if (this.firstReplyAt === null) this.firstReplyAt = performance.now();
      this.handlers.onLine(String(e.data));
    };
    worker.onerror = (e) => {
      if (worker !== this.worker) return;
      e.preventDefault();
      this.handlers.onError(e.message || 'the engine could not be loaded');
    };
  }

  restart() {
    this.worker.terminate();
    this.start();
  }

  post(line) {
    this.worker.postMessage(line);
  }
}

// Turns the engine's shown score into pawns or a mate distance, both for the side to move.
function scoreOf(shown) {
  if (shown > 32000) return { cp: null, mate: Math.trunc((32768 - shown) / 2) };
  if (shown < -32000) return { cp: null, mate: -Math.trunc((shown + 32767) / 2) };
  return { cp: shown, mate: null };
}

// An xboard thinking line: depth, score, time in centiseconds, nodes, then the moves.
export function parseThinking(line) {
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
    nps: time > 0 ? Math.round(nodes * 1000 / time) : null,
    pv: m[5].split(/\s+/).filter(Boolean),
  };
}

// A UCI "info" line with a depth; lines without one (the move under search) give null.
export function parseInfo(line) {
  const t = line.split(' ').filter(Boolean);
  if (t[0] !== 'info' || !t.includes('depth')) return null;
  const info = { depth: 0, time: null, nodes: null, nps: null, cp: null, mate: null, bound: null, pv: [] };
  for (let i = 1; i < t.length; i++) {
    switch (t[i]) {
      case 'depth': info.depth = Number(t[++i]); break;
      case 'time': info.time = Number(t[++i]); break;
      case 'nodes': info.nodes = Number(t[++i]); break;
      case 'nps': info.nps = Number(t[++i]); break;
      case 'score':
        if (t[i + 1] === 'cp') info.cp = Number(t[i + 2]);
        else if (t[i + 1] === 'mate') info.mate = Number(t[i + 2]);
        i += 2;
        break;
      case 'upperbound': info.bound = 'upper'; break;
      case 'lowerbound': info.bound = 'lower'; break;
      case 'pv': info.pv = t.slice(i + 1); i = t.length; break;
      default: break;
    }
  }
  if (info.nps === null && info.nodes !== null && info.time > 0) info.nps = Math.round(info.nodes * 1000 / info.time);
  return info;
}

const CLAIMS = {
  'White Mates': 'checkmate',
  'Black Mates': 'checkmate',
  '50 Moves Rule': 'the fifty-move rule',
  'Repetition': 'threefold repetition',
  'Insufficient Material': 'insufficient material',
};

// A result claim, such as "1/2-1/2 {Repetition}".
export function parseClaim(line) {
  const m = /^(1-0|0-1|1\/2-1\/2) \{(.+)\}$/.exec(line.trim());
  if (!m) return null;
  return { result: m[1], reason: CLAIMS[m[2]] || m[2] };
}
