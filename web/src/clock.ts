// Two chess clocks. The side to move's clock runs; a move stops it, adds the increment and starts the other.
import type { Colour } from './colour.ts';
import type { ClockTimes, TimeControl } from './types.ts';

export class Clock {
  readonly control: TimeControl;
  left: ClockTimes;
  running: Colour | null = null;
  private since = 0;

  constructor(control: TimeControl, saved?: ClockTimes) {
    this.control = control;
    const base = control.kind === 'clock' ? control.base * 1000 : 0;
    this.left = saved ? { ...saved } : { white: base, black: base };
  }

  get timed(): boolean {
    return this.control.kind === 'clock';
  }

  remaining(colour: Colour): number {
    const used = this.running === colour ? performance.now() - this.since : 0;
    return this.left[colour] - used;
  }

  /** Time the running side has spent on its current move. */
  spent(): number {
    return this.running ? performance.now() - this.since : 0;
  }

  start(colour: Colour): void {
    this.stop();
    this.running = colour;
    this.since = performance.now();
  }

  stop(): void {
    if (this.running) this.left[this.running] = this.remaining(this.running);
    this.running = null;
  }

  /** The side that has just moved gets its increment. */
  moved(colour: Colour): void {
    const wasRunning = this.running === colour;
    this.stop();
    if (wasRunning && this.control.kind === 'clock') this.left[colour] += this.control.inc * 1000;
  }

  snapshot(): ClockTimes {
    return { white: this.remaining('white'), black: this.remaining('black') };
  }
}
