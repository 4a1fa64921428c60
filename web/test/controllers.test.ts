// The controllers driven as the page's controls drive them, against scripted engines in place of the
// workers and a storage in memory in place of the browser's.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';
import { Chess } from 'chess.js';
import { RootController } from '../src/controllers/root.ts';
import { loadSettings, type Settings } from '../src/settings.ts';
import { type FakeLink, fakeEngines, settle, uciEngines } from './fakeengine.ts';

const store = new Map<string, string>();
Object.assign(globalThis, {
  localStorage: {
    getItem: (key: string) => store.get(key) ?? null,
    setItem: (key: string, value: string) => store.set(key, value),
  },
});
beforeEach(() => store.clear());

/** A page opened with these settings and engines: the game's engine is the first one started. */
function page(settings: Partial<Settings>, engines = fakeEngines()) {
  const ctrl = new RootController({ ...loadSettings(), ...settings }, { engine: engines.make, boot: null });
  let redraws = 0;
  ctrl.redraw = () => redraws++;
  ctrl.open();
  return { ctrl, engines, game: engines.links[0], redraws: () => redraws };
}

/** The lines posted to an engine since the last call. */
function since(link: FakeLink) {
  let seen = link.posted.length;
  return () => {
    const lines = link.posted.slice(seen);
    seen = link.posted.length;
    return lines;
  };
}

const sans = (ctrl: RootController) => ctrl.game.record.moves.map((m) => m.san);

test('a game against the engine: it is brought up to the game before each search, and its answers are played', () => {
  const { ctrl, game } = page({ colour: 'black', control: 'move1', level: 'd5' });
  assert.deepEqual(game.posted, ['xboard', 'protover 2', 'new', 'st 1', 'sd 5', 'force', 'force', 'go']);
  assert.equal(ctrl.panel.title, 'The engine is thinking…');
  game.say('feature myname="Kelvo 4.13.1" done=0', 'feature done=1');
  assert.equal(ctrl.engineName, 'Kelvo');
  assert.notEqual(ctrl.engine.readyMs, null);

  const posted = since(game);
  game.say('move e2e4');
  assert.deepEqual(ctrl.game.record.moves, [{ uci: 'e2e4', san: 'e4', book: true }]);
  assert.equal(ctrl.panel.title, 'Book move');
  ctrl.boardMove('e7', 'e5');
  assert.deepEqual(posted(), ['force', 'e7e5', 'go']);
  game.say(' 5 31 100 12345 g1f3 b8c6');
  assert.equal(ctrl.panel.info?.depth, 5);
  assert.deepEqual(ctrl.panel.line, ['g1f3', 'b8c6']);
  game.say('move g1f3');
  assert.deepEqual(sans(ctrl), ['e4', 'e5', 'Nf3']);
  assert.equal(ctrl.game.record.moves[2].book, false);
  assert.equal(ctrl.panel.title, "Kelvo's last search");

  // A move off the player's turn, or while an earlier position is shown, is not played.
  ctrl.setView(1);
  ctrl.boardMove('b8', 'c6');
  assert.equal(ctrl.game.plies, 3);
  ctrl.setView(3);
  ctrl.boardMove('b8', 'c6');
  assert.deepEqual(posted(), ['force', 'b8c6', 'go']);
});

test('a take-back ends the search under way: the old engine is ended, what it still says is dropped, and a fresh one takes the game', () => {
  const { ctrl, engines, game } = page({ colour: 'white', control: '5+3', level: 'full' });
  ctrl.boardMove('e2', 'e4');
  assert.ok(ctrl.play.thinking);
  assert.match(game.posted.join('\n'), /level 0 5:00 3\nforce\nforce\ne2e4\ntime \d+\notim \d+\ngo$/);
  ctrl.play.takeBack();
  assert.equal(game.ended, true);
  assert.equal(ctrl.game.plies, 0);
  game.say('move e7e5');
  assert.equal(ctrl.game.plies, 0, 'the ended engine’s move is dropped');

  const fresh = engines.latest;
  assert.notEqual(fresh, game);
  ctrl.boardMove('d2', 'd4');
  assert.deepEqual(fresh.posted.slice(0, 7), ['xboard', 'protover 2', 'new', 'level 0 5:00 3', 'force', 'force', 'd2d4']);
  fresh.say('move d7d5');
  assert.deepEqual(sans(ctrl), ['d4', 'd5']);
});

test('a promotion waits for the piece, and a cancelled one plays nothing', () => {
  const { ctrl, game } = page({ colour: 'white', control: 'move1' });
  ctrl.play.setUp('8/4P3/8/8/8/8/k7/4K3 w - - 0 1');
  assert.equal(ctrl.fenMessage.text, 'Position set up.');
  ctrl.boardMove('e7', 'e8');
  assert.deepEqual(ctrl.promotion, { from: 'e7', to: 'e8', colour: 'white' });
  assert.equal(ctrl.input.movable(), null, 'no other move while the piece is chosen');
  ctrl.promote(null);
  assert.equal(ctrl.game.plies, 0);
  ctrl.boardMove('e7', 'e8');
  ctrl.promote('r');
  assert.deepEqual(ctrl.game.record.moves, [{ uci: 'e7e8r', san: 'e8=R', book: false }]);
  assert.equal(game.posted.at(-1), 'go');
});

test('a position that cannot be played is refused and the game kept', () => {
  const { ctrl } = page({ colour: 'white' });
  ctrl.boardMove('e2', 'e4');
  const id = ctrl.game.record.id;
  ctrl.play.setUp('4k3/4Q3/8/8/8/8/8/4K3 w - - 0 1');
  assert.match(ctrl.fenMessage.text, /^Not a legal position: .*in check\. The game on the board goes on\.$/);
  ctrl.play.setUp('7k/5Q2/6K1/8/8/8/8/8 b - - 0 1');
  assert.match(ctrl.fenMessage.text, /already over/);
  assert.equal(ctrl.game.record.id, id);
});

test('how the game ends: the engine resigns, claims, answers a move the rules refuse, or runs out of time', () => {
  const cases: [string, (game: FakeLink, ctrl: RootController) => void, string][] = [
    ['resigns', (game) => game.say('resign'), 'The engine resigns. You win.'],
    ['claims', (game) => game.say('1/2-1/2 {Repetition}'), 'The engine claims a draw by threefold repetition.'],
    [
      'plays an illegal move',
      (game) => game.say('move e7e4'),
      'The engine answered with a move that is not legal here (e7e4). The game is stopped.',
    ],
    [
      'flags',
      (_, ctrl) => {
        ctrl.game.clock.left.black = 0;
        ctrl.tick();
      },
      'The engine ran out of time. You win.',
    ],
  ];
  for (const [what, act, text] of cases) {
    store.clear();
    const { ctrl, game } = page({ colour: 'white', control: '1+0' });
    ctrl.boardMove('e2', 'e4');
    act(game, ctrl);
    assert.equal(ctrl.game.record.result?.text, text, what);
    assert.ok(ctrl.game.over && !ctrl.play.thinking, `${what}: no search goes on`);
    assert.equal(ctrl.input.movable(), null, `${what}: no move after the end`);
  }
});

test('the player resigns; the game on the board and the earlier games are kept for the next visit', () => {
  const first = page({ colour: 'white', control: 'move1' });
  first.ctrl.boardMove('e2', 'e4');
  first.game.say('move c7c5');
  first.ctrl.play.resign();
  assert.equal(first.ctrl.game.record.result?.text, 'You resigned. The engine wins.');
  const resigned = first.ctrl.game.record.id;
  first.ctrl.play.newGame('black', '3+2', 'd3');
  assert.deepEqual(first.ctrl.settings, { ...first.ctrl.settings, colour: 'black', control: '3+2', level: 'd3' });

  const again = page({});
  assert.equal(again.ctrl.settings.colour, 'black', 'the settings are kept');
  assert.equal(again.ctrl.game.record.id, first.ctrl.game.record.id);
  again.game.say('move d2d4');
  assert.deepEqual(
    again.ctrl.play.games.map((g) => [g.id, g.moves.length, g.result?.result]),
    [[resigned, 2, '0-1']],
  );
  again.ctrl.review.openGame(resigned, false);
  assert.deepEqual(sans(again.ctrl), ['e4', 'c5']);
  assert.deepEqual(
    again.ctrl.play.games.map((g) => g.id),
    [first.ctrl.game.record.id],
    'the game that was on the board goes into the list',
  );
});

test('an analysis of the position shown, by an engine of its own: its line in the panel, its best move drawn', () => {
  const { ctrl, engines } = page({ colour: 'white', control: 'move1' });
  ctrl.boardMove('e2', 'e4');
  engines.links[0].say('move e7e5');
  ctrl.setView(1);
  ctrl.analysis.analyse(2);
  const analyst = engines.latest;
  const fen = ctrl.game.fens[1];
  assert.deepEqual(analyst.posted, ['uci', `position fen ${fen}`, 'go movetime 2000']);
  assert.equal(ctrl.panel.title, 'Analysing for 2 s…');
  analyst.say('info depth 1 currmove e7e5', 'info depth 8 score cp -20 time 50 nodes 5000 pv e7e5 g1f3');
  assert.deepEqual([ctrl.panel.fen, ctrl.panel.info?.depth, ctrl.arrow], [fen, 8, { fen, uci: 'e7e5' }]);
  analyst.say('bestmove c7c5');
  assert.equal(ctrl.panel.title, 'Analysis (2 s)');
  assert.deepEqual(ctrl.arrow, { fen, uci: 'c7c5' });

  // A move on the board stops an analysis under way: its engine is ended, and a fresh one waits.
  ctrl.analysis.analyse(5);
  ctrl.setView(2);
  ctrl.boardMove('g1', 'f3');
  assert.ok(analyst.ended && ctrl.analysis.session.running === null);
  analyst.say('bestmove d7d5');
  assert.equal(ctrl.arrow, null, 'the ended engine’s move is dropped');
  assert.deepEqual(engines.latest.posted, ['uci']);
});

test("the evaluation bar's score: the latest search's, in White's view, while it is of the position shown or of the two before", () => {
  const { ctrl, game } = page({ colour: 'white', control: 'move1' });
  assert.equal(ctrl.evaluation(), null);
  ctrl.boardMove('e2', 'e4');
  game.say(' 5 -31 100 12345 e7e5 g1f3');
  assert.deepEqual(ctrl.evaluation(), { kind: 'cp', cp: 31 }, "Black's -31 is White's +31");
  game.say('move e7e5');
  ctrl.boardMove('g1', 'f3');
  assert.deepEqual(ctrl.evaluation(), { kind: 'cp', cp: 31 }, 'the search stands until the next one reports');
  ctrl.setView(0);
  assert.equal(ctrl.evaluation(), null, 'no search of the start position');
});

const PASTED = `[White "Anna"]
[Black "Ben"]
[Result "1-0"]

1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0`;

test('a pasted game is reviewed: each verdict kept with it as it comes, its moves judged, and its PGN annotated', async () => {
  // Level everywhere, except after 3... Nf6, where White mates.
  const engines = uciEngines((fen) =>
    fen.startsWith('r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3')
      ? ['info depth 7 score mate 1 pv h5f7', 'bestmove h5f7']
      : ['info depth 7 score cp 0 pv a2a3', 'bestmove a2a3'],
  );
  const { ctrl } = page({ colour: 'white', reviewSetting: 'quick' }, engines);
  assert.equal(ctrl.review.importAndReview('1. e4 e5 2. Kf3'), false);
  assert.match(ctrl.review.pgnMessage.text, /^This PGN cannot be read: .*Kf3.*The game on the board stays\.$/);
  assert.equal(ctrl.game.plies, 0);

  assert.equal(ctrl.review.importAndReview(PASTED), true);
  assert.deepEqual(ctrl.review.running && [ctrl.review.running.gameId, ctrl.review.running.setting], [ctrl.game.record.id, 'quick']);
  for (let i = 0; i < 50 && ctrl.review.running; i++) await settle();
  assert.equal(ctrl.review.running, null);
  const view = ctrl.review.view()!;
  assert.ok(view.complete);
  assert.deepEqual(
    view.moves.map((m) => m?.judgement ?? null),
    [null, null, null, null, null, 'blunder', null],
  );
  assert.equal(ctrl.play.playerName('white'), 'Anna');
  assert.match(ctrl.play.pgn(), /Nf6 \$4 \{ \[%eval #1\] \}/);
  const kept = JSON.parse(store.get('kelvo.game')!);
  assert.ok(kept.review.positions.every(Boolean), 'the verdicts are kept with the game');
  assert.equal(ctrl.review.canReview(), true);
});

test("learning from a reviewed game's blunder: the best move at once, another move after a short search, a poor one refused; the results kept", async () => {
  const before = 'r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 3 3';
  const after = (uci: string) => {
    const chess = new Chess(before);
    chess.move({ from: uci.slice(0, 2), to: uci.slice(2, 4) });
    return chess.fen();
  };
  // The review finds g6 best before the blunder, and level play elsewhere; after a6 White mates, after
  // Qe7 White is a little better.
  const engines = uciEngines((fen) => {
    if (fen === before) return ['info depth 7 score cp 0 pv g7g6', 'bestmove g7g6'];
    if (fen.startsWith('r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3') || fen === after('a7a6'))
      return ['info depth 7 score mate 1 pv h5f7', 'bestmove h5f7'];
    if (fen === after('d8e7')) return ['info depth 7 score cp 15 pv a2a3', 'bestmove a2a3'];
    return ['info depth 7 score cp 0 pv a2a3', 'bestmove a2a3'];
  });
  const { ctrl } = page({ colour: 'white', reviewSetting: 'quick' }, engines);
  ctrl.review.importAndReview(PASTED);
  for (let i = 0; i < 50 && ctrl.review.running; i++) await settle();
  const { learning } = ctrl;
  assert.deepEqual(learning.exercises(), [], 'White, the side the board shows, made no mistake');
  ctrl.play.flip();
  assert.deepEqual(learning.exercises(), [{ ply: 6, mover: 'black', judgement: 'blunder', best: 'g7g6' }]);

  learning.start();
  assert.equal(ctrl.shownFen, before);
  assert.equal(ctrl.input, learning);
  ctrl.boardMove('a7', 'a6');
  assert.equal(learning.state, 'checking');
  for (let i = 0; i < 20 && learning.state === 'checking'; i++) await settle();
  assert.equal(learning.state, 'wrong');
  assert.deepEqual(ctrl.game.record.lessons ?? {}, {});
  ctrl.boardMove('d8', 'e7');
  for (let i = 0; i < 20 && learning.state === 'checking'; i++) await settle();
  assert.equal(learning.state, 'solved', 'Qe7 loses less than 0.05 of winning chances against g6');
  assert.deepEqual(JSON.parse(store.get('kelvo.game')!).lessons, { 6: 'solved' });
  assert.equal(learning.solved(), 1);

  learning.next();
  assert.equal(ctrl.input, ctrl.play, 'the only exercise done, the lesson ends');
  learning.start();
  assert.deepEqual(ctrl.game.record.lessons, {}, 'a lesson taken again starts afresh');
  const started = engines.links.length;
  ctrl.boardMove('g7', 'g6');
  assert.equal(learning.state, 'solved');
  assert.equal(engines.links.length, started, 'the best move needs no search');
});
