// Time controls, strength levels and the settings kept in the browser's storage.

// Minutes + increment in seconds, as chess sites name them. The engine counts increments in whole seconds.
export const CONTROLS = [
  { id: '0.25+0', group: 'Bullet', base: 15, inc: 0 },
  { id: '1+0', group: 'Bullet', base: 60, inc: 0 },
  { id: '2+1', group: 'Bullet', base: 120, inc: 1 },
  { id: '3+0', group: 'Blitz', base: 180, inc: 0 },
  { id: '3+2', group: 'Blitz', base: 180, inc: 2 },
  { id: '5+0', group: 'Blitz', base: 300, inc: 0 },
  { id: '5+3', group: 'Blitz', base: 300, inc: 3 },
  { id: '10+0', group: 'Rapid', base: 600, inc: 0 },
  { id: '10+5', group: 'Rapid', base: 600, inc: 5 },
  { id: '15+10', group: 'Rapid', base: 900, inc: 10 },
  { id: '30+0', group: 'Classical', base: 1800, inc: 0 },
  { id: '30+20', group: 'Classical', base: 1800, inc: 20 },
  { id: 'move1', group: 'Time per move (no clock for you)', perMove: 1 },
  { id: 'move2', group: 'Time per move (no clock for you)', perMove: 2 },
  { id: 'move5', group: 'Time per move (no clock for you)', perMove: 5 },
  { id: 'move10', group: 'Time per move (no clock for you)', perMove: 10 },
  { id: 'move30', group: 'Time per move (no clock for you)', perMove: 30 },
];

export function controlById(id) {
  return CONTROLS.find((c) => c.id === id) || CONTROLS.find((c) => c.id === '5+3');
}

export function controlLabel(c) {
  if (c.perMove) return `Kelvo thinks ${c.perMove} s a move`;
  const minutes = c.base === 15 ? '¼' : String(c.base / 60);
  return `${minutes} + ${c.inc}`;
}

// The engine's strength: a limit on its search depth, or none.
export const LEVELS = [
  { id: 'd3', depth: 3, label: 'Depth 3 (easiest)' },
  { id: 'd4', depth: 4, label: 'Depth 4' },
  { id: 'd5', depth: 5, label: 'Depth 5' },
  { id: 'd6', depth: 6, label: 'Depth 6' },
  { id: 'd8', depth: 8, label: 'Depth 8' },
  { id: 'd10', depth: 10, label: 'Depth 10' },
  { id: 'd12', depth: 12, label: 'Depth 12' },
  { id: 'full', depth: null, label: 'Full strength' },
];

export function levelById(id) {
  return LEVELS.find((l) => l.id === id) || LEVELS[LEVELS.length - 1];
}

const SETTINGS_KEY = 'kelvo.settings';
const GAME_KEY = 'kelvo.game';

const DEFAULTS = { colour: 'white', control: '5+3', level: 'full', analyseSeconds: '3' };

function read(key) {
  try {
    return JSON.parse(localStorage.getItem(key));
  } catch {
    return null;
  }
}

function write(key, value) {
  try {
    localStorage.setItem(key, JSON.stringify(value));
  } catch {
    // Storage may be full or refused (private windows); the page still plays.
  }
}

export function loadSettings() {
  return { ...DEFAULTS, ...(read(SETTINGS_KEY) || {}) };
}

export function saveSettings(settings) {
  write(SETTINGS_KEY, settings);
}

export function loadGame() {
  const g = read(GAME_KEY);
  return g && g.version === 1 ? g : null;
}

export function saveGame(game) {
  write(GAME_KEY, { version: 1, ...game });
}
