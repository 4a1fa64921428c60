// Two chess clocks. The side to move's clock runs; a move stops it, adds the increment and starts the other.
export class Clock {
  constructor(control, saved) {
    this.control = control;
    const base = control.perMove ? 0 : control.base * 1000;
    this.left = saved ? { ...saved } : { white: base, black: base };
    this.running = null;
    this.since = 0;
  }

  get timed() {
    return !this.control.perMove;
  }

  remaining(colour) {
    const used = this.running === colour ? performance.now() - this.since : 0;
    return this.left[colour] - used;
  }

  // Time the running side has spent on its current move.
  spent() {
    return this.running ? performance.now() - this.since : 0;
  }

  start(colour) {
    this.stop();
    this.running = colour;
    this.since = performance.now();
  }

  stop() {
    if (this.running) this.left[this.running] = this.remaining(this.running);
    this.running = null;
  }

  // The side that has just moved gets its increment.
  moved(colour) {
    const wasRunning = this.running === colour;
    this.stop();
    if (wasRunning && this.timed) this.left[colour] += this.control.inc * 1000;
  }

  snapshot() {
    return { white: this.remaining('white'), black: this.remaining('black') };
  }
}

export function formatClock(ms) {
  const t = Math.max(0, ms);
  if (t < 10000) {
    const tenths = Math.floor(t / 100);
    return `0:${String(Math.floor(tenths / 10)).padStart(2, '0')}.${tenths % 10}`;
  }
  const s = Math.floor(t / 1000);
  const h = Math.floor(s / 3600);
  const m = Math.floor((s % 3600) / 60);
  const sec = String(s % 60).padStart(2, '0');
  return h ? `${h}:${String(m).padStart(2, '0')}:${sec}` : `${m}:${sec}`;
}
