import assert from 'node:assert/strict';
import { test } from 'node:test';
import { parseClaim, parseInfo, parseName, parseThinking, shortName } from '../src/protocol.ts';

test('UCI info lines: scores, bounds, speed and line; lines without a depth give nothing', () => {
  const cases: [string, object | null][] = [
    [
      'info depth 12 seldepth 18 score cp -35 nodes 120000 nps 400000 time 300 pv e2e4 e7e5 g1f3',
      { depth: 12, cp: -35, mate: null, bound: null, nodes: 120000, nps: 400000, time: 300, pv: ['e2e4', 'e7e5', 'g1f3'] },
    ],
    ['info depth 7 score mate -3 time 10 nodes 500 pv h2h3', { depth: 7, cp: null, mate: -3, nps: 50000, pv: ['h2h3'] }],
    ['info depth 9 score cp 40 lowerbound nodes 10 time 0', { cp: 40, bound: 'lower', nps: null, pv: [] }],
    ['info depth 9 score cp 40 upperbound', { bound: 'upper', nodes: null, nps: null }],
    ['info currmove e2e4 currmovenumber 1', null],
    ['info string depth is set', null],
    ['bestmove e2e4', null],
  ];
  for (const [line, want] of cases) {
    const got = parseInfo(line);
    if (want === null) assert.equal(got, null, line);
    else assert.deepEqual({ ...got, ...want }, got, line);
  }
});

test('xboard thinking lines: centiseconds to milliseconds, mate scores to distances', () => {
  assert.deepEqual(parseThinking(' 9 -27 150 300000 e2e4 e7e5'), {
    depth: 9,
    cp: -27,
    mate: null,
    bound: null,
    time: 1500,
    nodes: 300000,
    nps: 200000,
    pv: ['e2e4', 'e7e5'],
  });
  assert.equal(parseThinking('12 32765 5 100 d1h5')!.mate, 1);
  assert.equal(parseThinking('12 -32764 5 100 d1h5')!.mate, -1);
  assert.equal(parseThinking('3 10 0 7')!.nps, null);
  for (const line of ['move e2e4', 'feature done=1', 'resign', '1-0 {White Mates}']) assert.equal(parseThinking(line), null, line);
});

test("result claims and the engine's name", () => {
  assert.deepEqual(parseClaim('1/2-1/2 {Insufficient Material}'), { result: '1/2-1/2', reason: 'insufficient material' });
  assert.deepEqual(parseClaim('0-1 {Black Mates}'), { result: '0-1', reason: 'checkmate' });
  assert.deepEqual(parseClaim('1-0 {Something else}'), { result: '1-0', reason: 'Something else' });
  assert.equal(parseClaim('1/2-1/2'), null);
  assert.equal(parseName('feature myname="Kelvo 4.13.1"'), 'Kelvo 4.13.1');
  assert.equal(parseName('feature ping=1 myname="Other Engine 2" done=0'), 'Other Engine 2');
  assert.equal(parseName('id name Kelvo 4.13.1'), 'Kelvo 4.13.1');
  assert.equal(parseName('id author Someone'), null);
  for (const [full, short] of [
    ['Kelvo 4.13.1', 'Kelvo'],
    ['Some Engine v2.1', 'Some Engine'],
    ['Kelvo', 'Kelvo'],
    ['Kelvo 4.13.1-rc1', 'Kelvo'],
  ]) {
    assert.equal(shortName(full), short, full);
  }
});
