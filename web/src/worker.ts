// The engine runs in a Web Worker: each message in is one input line, each message out one output line.
// It reads no input while it searches, so a search is stopped by ending the worker and starting another.

/** A worker the page started before its script loaded, with what it has said so far (see boot.ts). */
export interface BootWorker {
  worker: Worker;
  lines: string[];
  error: string | null;
  firstReplyAt: number | null;
}

export interface WorkerHandlers {
  onLine(line: string): void;
  onError(message: string): void;
}

export class EngineWorker {
  private worker!: Worker;
  /** When the first line came, in milliseconds since the page started loading. */
  firstReplyAt: number | null = null;

  constructor(
    private readonly url: string,
    private readonly hello: readonly string[],
    private readonly handlers: WorkerHandlers,
    boot: BootWorker | null = null,
  ) {
    if (boot) this.adopt(boot);
    else this.start();
  }

  private start(): void {
    this.listen(new Worker(this.url));
    for (const line of this.hello) this.post(line);
  }

  // Takes over a worker that was started before this script ran, with the lines it has sent so far.
  private adopt(boot: BootWorker): void {
    this.listen(boot.worker);
    this.firstReplyAt = boot.firstReplyAt;
    // Handed on once the page's script has finished setting up, as new messages would be.
    queueMicrotask(() => {
      for (const line of boot.lines) this.handlers.onLine(line);
      if (boot.error) this.handlers.onError(boot.error);
    });
  }

  private listen(worker: Worker): void {
    this.worker = worker;
    worker.onmessage = (e) => {
      if (worker !== this.worker) return;
      this.firstReplyAt ??= performance.now();
      this.handlers.onLine(String(e.data));
    };
    worker.onerror = (e) => {
      if (worker !== this.worker) return;
      e.preventDefault();
      this.handlers.onError(e.message || 'the engine could not be loaded');
    };
  }

  /** Ends the worker, whatever it is doing, and starts a fresh one. */
  restart(): void {
    this.worker.terminate();
    this.start();
  }

  post(line: string): void {
    this.worker.postMessage(line);
  }
}
