// The analysis of a position on request, by a second engine in UCI mode, started on the first request.
import { parseInfo, UCI_HELLO } from './protocol.ts';
import type { SearchInfo } from './types.ts';
import { EngineConnection, type EngineFactory } from './worker.ts';

export interface Analysis {
  fen: string;
  seconds: number;
  info: SearchInfo | null;
}

export interface AnalysisEvents {
  onInfo(): void;
  onDone(best: string, analysis: Analysis): void;
  onError(message: string): void;
}

export class AnalysisSession {
  running: Analysis | null = null;
  private engine: EngineConnection | null = null;

  constructor(
    private readonly start: EngineFactory,
    private readonly events: AnalysisEvents,
  ) {}

  analyse(fen: string, seconds: number): void {
    this.stop();
    this.engine ??= new EngineConnection(this.start, UCI_HELLO, { onLine: (line) => this.onLine(line), onError: (m) => this.onError(m) });
    this.running = { fen, seconds, info: null };
    this.engine.post(`position fen ${fen}`);
    this.engine.post(`go movetime ${seconds * 1000}`);
  }

  stop(): void {
    if (!this.running) return;
    this.running = null;
    this.engine?.restart();
  }

  private onLine(line: string): void {
    const analysis = this.running;
    if (!analysis) return;
    if (line.startsWith('info ')) {
      const info = parseInfo(line);
      if (!info) return;
      analysis.info = info;
      this.events.onInfo();
    } else if (line.startsWith('bestmove ')) {
      this.running = null;
      this.events.onDone(line.split(' ')[1], analysis);
    }
  }

  private onError(message: string): void {
    this.running = null;
    this.events.onError(message);
  }
}
