// The engine runs in a Web Worker: each message in is one input line, each message out one output line.
// It reads no input while it searches, so a search is stopped by ending the worker and handing the
// session another. Every session (the game's, the analysis's, the review's) reaches its engine through
// an EngineLink made by an EngineFactory, so that tests can hand them a scripted engine in place of a
// worker.

/** A worker started before anyone asked for it, with what it has said so far: the game's engine that the
 * page's head started (boot.ts), or one held in reserve. */
export interface BootWorker {
  worker: Worker;
  lines: string[];
  error: string | null;
  firstReplyAt: number | null;
}

/** The page's head: its worker, and the engine's WebAssembly it compiled (null if that failed). */
export interface PageBoot extends BootWorker {
  compiled: Promise<WebAssembly.Module | null>;
}

/** The name that tells the engine's worker its compiled WebAssembly comes from the page (web/engine/worker.js). */
export const ENGINE_COMPILED_BY_PAGE = 'kelvo-compiled-by-page';

/** A line-based connection to an engine: each line posted is one input line, each line it writes is
 * handed to the line handler. The engine reads nothing while it searches: a search is cut short only by
 * terminating the link. */
export interface EngineLink {
  post(line: string): void;
  onLine(handler: (line: string) => void): void;
  onError(handler: (message: string) => void): void;
  terminate(): void;
}

/** Starts a new engine. */
export type EngineFactory = () => EngineLink;

function linkTo(worker: Worker): EngineLink {
  return {
    post: (line) => worker.postMessage(line),
    onLine: (handler) => {
      worker.onmessage = (e: MessageEvent) => handler(String(e.data));
    },
    onError: (handler) => {
      worker.onerror = (e: ErrorEvent) => {
        e.preventDefault();
        handler(e.message || 'the engine could not be loaded');
      };
    },
    terminate: () => worker.terminate(),
  };
}

/** Starts the engine's worker (the page's build of it, e.g. "kelvo.js"), on the WebAssembly module the
 * page compiled if there is one, and keeps what it says until a session takes it over. */
export function startWorker(url: string, compiled: Promise<WebAssembly.Module | null> | null): BootWorker {
  const worker = compiled ? new Worker(url, { name: ENGINE_COMPILED_BY_PAGE }) : new Worker(url);
  const started: BootWorker = { worker, lines: [], error: null, firstReplyAt: null };
  compiled?.then((module) => worker.postMessage(module));
  worker.onmessage = (e) => {
    started.firstReplyAt ??= performance.now();
    started.lines.push(String(e.data));
  };
  worker.onerror = (e) => {
    e.preventDefault();
    started.error = e.message || 'the engine could not be loaded';
  };
  return started;
}

/** Engines in Web Workers, `reserve` of them started ahead and waiting: a session that needs an engine
 * (a new game's, a search stopped, an exercise's checks) takes one that is up already, and another is
 * started in its place. `warm` starts the reserve; the page calls it once its own engine has answered,
 * so that the reserve does not slow that engine's start. */
export function workerEngines(
  url: string,
  compiled: Promise<WebAssembly.Module | null> | null,
  reserve: number,
): { engine: EngineFactory; warm(): void } {
  const ready: BootWorker[] = [];
  let warmed = false;
  const warm = () => {
    warmed = true;
    while (ready.length < reserve) ready.push(startWorker(url, compiled));
  };
  const engine = () => {
    const link = bootLink(ready.shift() ?? startWorker(url, compiled));
    if (warmed) setTimeout(warm);
    return link;
  };
  return { engine, warm };
}

/** A link to a worker started before it was needed: the lines it has sent so far are handed on once the
 * session has finished setting up, as new messages would be. */
function bootLink(boot: BootWorker): EngineLink {
  const link = linkTo(boot.worker);
  return {
    ...link,
    onLine: (handler) => {
      link.onLine(handler);
      queueMicrotask(() => {
        for (const line of boot.lines) handler(line);
      });
    },
    onError: (handler) => {
      link.onError(handler);
      queueMicrotask(() => {
        if (boot.error) handler(boot.error);
      });
    },
  };
}

export interface EngineHandlers {
  onLine(line: string): void;
  onError(message: string): void;
}

/** One engine kept for a session: greeted with `hello` when taken, and replaced by a fresh one on `restart`;
 * what an ended engine still sends is dropped. */
export class EngineConnection {
  private link!: EngineLink;
  /** When the first line came, in milliseconds since the page started loading. */
  firstReplyAt: number | null = null;

  constructor(
    private readonly start: EngineFactory,
    private readonly hello: readonly string[],
    private readonly handlers: EngineHandlers,
    boot: BootWorker | null = null,
  ) {
    if (boot) {
      this.firstReplyAt = boot.firstReplyAt;
      this.attach(bootLink(boot));
    } else this.launch();
  }

  private launch(): void {
    this.attach(this.start());
    for (const line of this.hello) this.post(line);
  }

  private attach(link: EngineLink): void {
    this.link = link;
    link.onLine((line) => {
      if (link !== this.link) return;
      this.firstReplyAt ??= performance.now();
      this.handlers.onLine(line);
    });
    link.onError((message) => {
      if (link === this.link) this.handlers.onError(message);
    });
  }

  /** Ends the engine, whatever it is doing, and takes a fresh one. */
  restart(): void {
    this.link.terminate();
    this.launch();
  }

  post(line: string): void {
    this.link.post(line);
  }
}
