// Engines for the unit tests, in place of the page's Web Workers: each link keeps the lines posted to it
// and answers them through a script, after a turn of the event loop as a worker would; a test can also
// make the latest engine say lines of its own.
import assert from 'node:assert/strict';
import type { EngineFactory, EngineLink } from '../src/worker.ts';

/** What an engine answers to a line posted to it; undefined for nothing. */
export type Script = (line: string) => string[] | undefined;

export class FakeLink implements EngineLink {
  readonly posted: string[] = [];
  ended = false;
  private handler: (line: string) => void = () => {};
  private failure: (message: string) => void = () => {};

  constructor(private readonly script: Script) {}

  post(line: string): void {
    assert.ok(!this.ended, `"${line}" posted to an ended engine`);
    this.posted.push(line);
    const answer = this.script(line);
    if (answer) setImmediate(() => this.say(...answer));
  }

  onLine(handler: (line: string) => void): void {
    this.handler = handler;
  }

  onError(handler: (message: string) => void): void {
    this.failure = handler;
  }

  terminate(): void {
    this.ended = true;
  }

  /** The engine writes these lines now; an ended engine's lines still reach a handler that listens. */
  say(...lines: string[]): void {
    for (const line of lines) this.handler(line);
  }

  fail(message: string): void {
    this.failure(message);
  }
}

/** An engine maker that keeps every engine it started. */
export function fakeEngines(script: Script = () => undefined) {
  const links: FakeLink[] = [];
  const make: EngineFactory = () => {
    const link = new FakeLink(script);
    links.push(link);
    return link;
  };
  return {
    make,
    links,
    /** Every line posted to any of the engines, in order. */
    get posted(): string[] {
      return links.flatMap((l) => l.posted);
    },
    get latest(): FakeLink {
      const link = links.at(-1);
      assert.ok(link, 'no engine was started');
      return link;
    },
    terminated: () => links.filter((l) => l.ended).length,
  };
}

/** A UCI engine that greets as one does and answers each "go" with the lines `answer` gives for the
 * position last set; `undefined` leaves it searching for ever. */
export function uciEngines(answer: (fen: string, go: string) => string[] | undefined) {
  let fen = '';
  return fakeEngines((line) => {
    if (line === 'uci') return ['id name Fake', 'uciok'];
    if (line === 'isready') return ['readyok'];
    if (line.startsWith('position fen ')) fen = line.slice('position fen '.length);
    else if (line.startsWith('go ')) return answer(fen, line.slice(3));
    return undefined;
  });
}

/** Lets the scripted engines answer: a few turns of the event loop. */
export async function settle(turns = 5): Promise<void> {
  for (let i = 0; i < turns; i++) await new Promise((resolve) => setImmediate(resolve));
}
