// Shared by the browser tests: a local static server for the built folder, and Debian's Chromium driven
// by puppeteer-core from web/node_modules, with every request of every page and worker recorded.
import { createServer } from 'node:http';
import { createReadStream, mkdtempSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
export const requireWeb = createRequire(join(repo, 'web/package.json'));
const puppeteer = requireWeb('puppeteer-core');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.pgn': 'application/x-chess-pgn',
};

// Serves `root` on 127.0.0.1 at a free port; `extra` maps paths to HTML pages served beside it. `served`
// lists the path of every request, in order.
export async function serve(root, extra = {}) {
  const served = [];
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    served.push(path);
    if (extra[path]) {
      res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' }).end(extra[path]);
      return;
    }
    let file = normalize(join(root, path));
    if (!file.startsWith(normalize(root))) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      const size = statSync(file).size;
      res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream', 'Content-Length': size, 'Cache-Control': 'no-cache' });
      createReadStream(file).pipe(res);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const { port } = server.address();
  return {
    url: `http://localhost:${port}/`,
    served,
    close: () => new Promise((ok) => {
      server.closeAllConnections();
      server.close(ok);
    }),
  };
}

// The middle value of a list of numbers (the mean of the two middle ones for an even count).
export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

export function assert(condition, message) {
  if (!condition) throw new Error(message);
}

// Starts Chromium with a fresh profile. `requests` collects the URL of every request made by any page,
// worker or service worker of the browser; `consoleErrors` every error printed on a console.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'kelvo-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-dev-shm-usage',
    ],
    protocolTimeout: 180000,
  });
  const requests = [];
  const consoleErrors = [];
  const watched = new WeakSet();
  const watch = async (target) => {
    if (watched.has(target)) return;
    watched.add(target);
    if (!['page', 'service_worker', 'shared_worker', 'worker', 'other'].includes(target.type())) return;
    try {
      const session = await target.createCDPSession();
      session.on('Network.requestWillBeSent', (e) => requests.push(e.request.url));
      session.on('Runtime.consoleAPICalled', (e) => {
        if (e.type === 'error' || e.type === 'assert') {
          consoleErrors.push(`${target.type()}: ${e.args.map((a) => a.value ?? a.description ?? '').join(' ')}`);
        }
      });
      session.on('Runtime.exceptionThrown', (e) => {
        const d = e.exceptionDetails;
        consoleErrors.push(`${target.type()}: ${d.exception?.description || d.text}`);
      });
      session.on('Log.entryAdded', (e) => {
        if (e.entry.level === 'error') consoleErrors.push(`${target.type()}: ${e.entry.text} ${e.entry.url || ''}`);
      });
      await Promise.all([session.send('Network.enable'), session.send('Runtime.enable'), session.send('Log.enable')]);
      await session.send('Runtime.runIfWaitingForDebugger').catch(() => {});
    } catch {
      // A target that went away before it could be watched.
    }
  };
  browser.on('targetcreated', watch);
  for (const t of browser.targets()) await watch(t);
  const close = async () => {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { browser, requests, consoleErrors, close, profile };
}

// Requests that went anywhere but this machine's local server.
export function foreignRequests(requests) {
  return requests.filter((u) => {
    // Only these schemes leave the browser; data:, blob: and the browser's own chrome: pages do not.
    if (!/^(https?|wss?|ftp):/i.test(u)) return false;
    try {
      const host = new URL(u).hostname;
      return !(host === 'localhost' || host === '127.0.0.1' || host === '[::1]');
    } catch {
      return true;
    }
  });
}

// The random choices of a test (the player's moves) from a generator seeded by KELVO_SEED, or by the
// clock when it is not set; the seed is printed first, so that a failed run can be played again with
// KELVO_SEED=that seed. `pick(list)` is one element of a list.
export function seededRandom() {
  const given = process.env.KELVO_SEED;
  if (given !== undefined && !/^\d+$/.test(given)) throw new Error(`KELVO_SEED is not a whole number: ${given}`);
  const seed = given === undefined ? (Date.now() ^ (process.pid << 16)) >>> 0 : Number(given) >>> 0;
  console.log(`seed: ${seed} (KELVO_SEED=${seed} plays the same moves again)`);
  let state = seed;
  // mulberry32: 32 bits of state, every seed a different sequence.
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return { seed, pick: (list) => list[Math.floor(next() * list.length)] };
}

// Polls `check` every `every` milliseconds until it returns a truthy value; fails with `what` after
// `timeout` milliseconds. The page's answers come within a frame or two, which a short poll sees at once.
export async function waitFor(check, what, timeout = 60000, every = 25) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeout / 1000} s waiting for ${what}`);
    await new Promise((ok) => setTimeout(ok, every));
  }
}

// Runs test cases ({ name, fn }) in order, printing "ok: NAME (seconds)" or "FAILED: NAME" with the
// error; how many passed, failed, and were not reached. After a failure onFailure(index) runs, and the
// run ends when it returns true (for cases that build on one another).
export async function runCases(cases, onFailure = () => false) {
  const counts = { passed: 0, failed: 0, notRun: 0 };
  for (const [index, c] of cases.entries()) {
    const started = Date.now();
    try {
      await c.fn();
      counts.passed++;
      console.log(`ok: ${c.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
    } catch (e) {
      counts.failed++;
      console.log(`FAILED: ${c.name}\n  ${e.stack || e}`);
      if (await onFailure(index)) {
        counts.notRun = cases.length - index - 1;
        break;
      }
    }
  }
  return counts;
}

// The counts of several runs of cases together.
export function allCounts(...runs) {
  const sum = (key) => runs.reduce((total, run) => total + run[key], 0);
  return { passed: sum('passed'), failed: sum('failed'), notRun: sum('notRun') };
}

// The last line of a run of cases: "N passed, N failed", and how many a failure left unrun.
export function casesSummary({ passed, failed, notRun }) {
  return `${passed} passed, ${failed} failed${notRun ? `, ${notRun} not run after the failure` : ''}`;
}

// The cases every browser test ends with, whatever its pages did: no request left this machine, and no
// error reached a console.
export function browserCases(browser) {
  return [
    {
      name: 'no request to another host',
      fn: () => {
        const foreign = [...new Set(foreignRequests(browser.requests))];
        assert(foreign.length === 0, `requests to other hosts:\n  ${foreign.join('\n  ')}`);
      },
    },
    {
      name: 'no error on the console',
      fn: () => assert(browser.consoleErrors.length === 0, `errors on the console:\n  ${browser.consoleErrors.join('\n  ')}`),
    },
  ];
}
