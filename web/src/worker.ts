// The engine runs in a Web Worker: each message in is one input line, each message out one output line.
// It reads no input while it searches, so a search is stopped by ending the worker and starting another.
// Every session (the game's, the analysis's, the review's) reaches its engine through an EngineLink
// made by an EngineFactory, so that tests can hand them a scripted engine in place of a worker.

/** A worker the page started before its script loaded, with what it has said so far (see boot.ts). */
export interface BootWorker {
  worker: Worker;
  lines: string[];
  error: string | null;
  firstReplyAt: number | null;
}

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

/** An engine in a Web Worker (the page's build of it, e.g. "kelvo.js"). */
export function workerEngine(url: string): EngineFactory {
  return () => linkTo(new Worker(url));
}

/** A link to the worker started before the page's script ran: the lines it has sent so far are handed
 * on once the page's script has finished setting up, as new messages would be. */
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

/** One engine kept for a session: greeted with `hello` when started, and started afresh on `restart`;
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

  /** Ends the engine, whatever it is doing, and starts a fresh one. */
  restart(): void {
    this.link.terminate();
    this.launch();
  }

  post(line: string): void {
    this.link.post(line);
  }
}
