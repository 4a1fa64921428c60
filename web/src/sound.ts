// Move sounds, made by Web Audio on the spot: nothing is fetched. A move clicks, a capture knocks, a
// check rings and the end of a game plays a short chord.

export type SoundKind = 'move' | 'capture' | 'check' | 'end';

/** The sound of a move: the end of the game above a check, a check above a capture. */
export function soundOf(move: { san: string; captured?: string }, gameOver: boolean): SoundKind {
  if (gameOver) return 'end';
  if (/[+#]$/.test(move.san)) return 'check';
  return move.captured ? 'capture' : 'move';
}

/** One tone: its waveform, its pitch sliding from `from` to `to` Hz, starting `at` seconds from now and
 * dying away over `length` seconds. */
interface Tone {
  type: OscillatorType;
  from: number;
  to: number;
  at: number;
  length: number;
  volume: number;
}

const TONES: Record<SoundKind, Tone[]> = {
  move: [{ type: 'triangle', from: 620, to: 260, at: 0, length: 0.07, volume: 0.5 }],
  capture: [
    { type: 'triangle', from: 420, to: 140, at: 0, length: 0.11, volume: 0.6 },
    { type: 'square', from: 1400, to: 700, at: 0, length: 0.03, volume: 0.12 },
  ],
  check: [
    { type: 'sine', from: 880, to: 880, at: 0, length: 0.12, volume: 0.3 },
    { type: 'sine', from: 1175, to: 1175, at: 0.09, length: 0.16, volume: 0.3 },
  ],
  end: [523, 659, 784].map((f, i) => ({ type: 'sine' as const, from: f, to: f, at: i * 0.11, length: 0.5, volume: 0.25 })),
};

/** Plays the sounds on one audio context. Browsers let it start only once the person has used the page,
 * and making one can hold the page's thread for a good part of a second (the audio device's start): it
 * is made at the person's first touch of the page (`prepare`), before their first move, or else at the
 * first sound. */
export class MoveSounds {
  private context: AudioContext | null = null;

  prepare(): AudioContext | null {
    if (typeof AudioContext === 'undefined') return null;
    this.context ??= new AudioContext();
    return this.context;
  }

  play(kind: SoundKind): void {
    const audio = this.prepare();
    if (!audio) return;
    if (audio.state === 'suspended') audio.resume().catch(() => {});
    const now = audio.currentTime + 0.01;
    for (const tone of TONES[kind]) {
      const osc = audio.createOscillator();
      const gain = audio.createGain();
      const start = now + tone.at;
      const end = start + tone.length;
      osc.type = tone.type;
      osc.frequency.setValueAtTime(tone.from, start);
      osc.frequency.exponentialRampToValueAtTime(tone.to, end);
      gain.gain.setValueAtTime(tone.volume, start);
      gain.gain.exponentialRampToValueAtTime(0.001, end);
      osc.connect(gain).connect(audio.destination);
      osc.start(start);
      osc.stop(end);
    }
  }
}
