// Time controls, strength levels and the player's settings, kept in the browser's storage.

import type { Colour } from './colour.ts';
import type { Setting } from './review/types.ts';
import { readStored, writeStored } from './storage.ts';
import type { TimeControl } from './types.ts';

// Minutes + increment in seconds, as chess sites name them. The engine counts increments in whole seconds.
const clock = (id: string, group: string, base: number, inc: number): TimeControl => ({ id, group, kind: 'clock', base, inc });
const perMove = (seconds: number): TimeControl => ({
  id: `move${seconds}`,
  group: 'Time per move (no clock for you)',
  kind: 'move',
  seconds,
});

export const CONTROLS: TimeControl[] = [
  clock('0.25+0', 'Bullet', 15, 0),
  clock('1+0', 'Bullet', 60, 0),
  clock('2+1', 'Bullet', 120, 1),
  clock('3+0', 'Blitz', 180, 0),
  clock('3+2', 'Blitz', 180, 2),
  clock('5+0', 'Blitz', 300, 0),
  clock('5+3', 'Blitz', 300, 3),
  clock('10+0', 'Rapid', 600, 0),
  clock('10+5', 'Rapid', 600, 5),
  clock('15+10', 'Rapid', 900, 10),
  clock('30+0', 'Classical', 1800, 0),
  clock('30+20', 'Classical', 1800, 20),
  ...[1, 2, 5, 10, 30].map(perMove),
];

export function controlById(id: string): TimeControl {
  return CONTROLS.find((c) => c.id === id) ?? CONTROLS.find((c) => c.id === '5+3')!;
}

export function controlLabel(c: TimeControl, engine: string): string {
  if (c.kind === 'move') return `${engine} thinks ${c.seconds} s a move`;
  const minutes = c.base === 15 ? '¼' : String(c.base / 60);
  return `${minutes} + ${c.inc}`;
}

export interface Level {
  id: string;
  /** The engine's search depth limit, or null for none. */
  depth: number | null;
  label: string;
}

export const LEVELS: Level[] = [
  { id: 'd3', depth: 3, label: 'Depth 3 (easiest)' },
  { id: 'd4', depth: 4, label: 'Depth 4' },
  { id: 'd5', depth: 5, label: 'Depth 5' },
  { id: 'd6', depth: 6, label: 'Depth 6' },
  { id: 'd8', depth: 8, label: 'Depth 8' },
  { id: 'd10', depth: 10, label: 'Depth 10' },
  { id: 'd12', depth: 12, label: 'Depth 12' },
  { id: 'full', depth: null, label: 'Full strength' },
];

export function levelById(id: string): Level {
  return LEVELS.find((l) => l.id === id) ?? LEVELS[LEVELS.length - 1];
}

export interface Settings {
  colour: Colour | 'random';
  control: string;
  level: string;
  analyseSeconds: string;
  reviewSetting: Setting;
  /** Moves make their sounds. */
  sound: boolean;
}

const SETTINGS_KEY = 'kelvo.settings';
const DEFAULTS: Settings = { colour: 'white', control: '5+3', level: 'full', analyseSeconds: '3', reviewSetting: 'quick', sound: true };

export function loadSettings(): Settings {
  const stored = readStored(SETTINGS_KEY);
  const settings: Settings = { ...DEFAULTS, ...(stored && typeof stored === 'object' ? stored : {}) };
  if (settings.reviewSetting !== 'quick' && settings.reviewSetting !== 'deep') settings.reviewSetting = DEFAULTS.reviewSetting;
  if (typeof settings.sound !== 'boolean') settings.sound = DEFAULTS.sound;
  return settings;
}

export function saveSettings(settings: Settings): void {
  writeStored(SETTINGS_KEY, settings);
}
