// The page: a game against Kelvo on a chessground board, with chess.js keeping the rules.
import { Chessground } from 'chessground';
import { Chess } from 'chess.js';
import { Engine, XBOARD_HELLO, UCI_HELLO, parseInfo, parseThinking, parseClaim } from './engine.js';
import { START_FEN, legalDests, isPromotion, uciOf, playUci, lineToSan, numberedLine, checkFen } from './rules.js';
import { CONTROLS, controlById, controlLabel, LEVELS, levelById, loadSettings, saveSettings, loadGame, saveGame } from './settings.js';
import { Clock, formatClock } from './clock.js';

const $ = (id) => document.getElementById(id);
const other = (colour) => (colour === 'white' ? 'black' : 'white');
const colourOf = (turn) => (turn === 'w' ? 'white' : 'black');
const capital = (text) => text[0].toUpperCase() + text.slice(1);

const settings = loadSettings();

let game = null; // { id, startFen, moves: [{ uci, san, book }], human, control, level, result, date, orientation }
let chess = null; // the game's current position, with its history
let fens = []; // fens[i]: the position after i moves
let clock = null;
let viewPly = null; // the ply shown on the board; null follows the game
let thinking = null; // the engine's search for its move: { gameId, ply, fen, sawInfo }
let synced = null; // the game the game worker holds: { gameId, plies }
let analysis = null; // an analysis under way: { fen, seconds, sawInfo }
let analyst = null; // the worker that analyses, started on the first request
let analysisArrow = null;
let engineName = 'Kelvo';
let fenEdited = false;
let promotionPending = null;

const engine = new Engine('kelvo.js', XBOARD_HELLO, { onLine: onEngineLine, onError: onEngineError }, window.kelvoBoot || null);

const board = Chessground($('board'), {
  coordinates: true,
  animation: { enabled: true, duration: 150 },
  highlight: { lastMove: true, check: true },
  movable: { free: false, showDests: true, events: { after: onBoardMove } },
  premovable: { enabled: false },
  draggable: { enabled: true, showGhost: true },
  drawable: { enabled: true },
});

// ---------------------------------------------------------------- the game

function newGameId() {
  return `${Date.now().toString(36)}${Math.random().toString(36).slice(2, 8)}`;
}

function startGame(startFen) {
  const human = settings.colour === 'random' ? (Math.random() < 0.5 ? 'white' : 'black') : settings.colour;
  game = {
    id: newGameId(),
    startFen,
    moves: [],
    human,
    control: settings.control,
    level: settings.level,
    result: null,
    date: new Date().toISOString(),
    orientation: human,
  };
  chess = new Chess(startFen);
  fens = [chess.fen()];
  clock = new Clock(controlById(game.control));
  viewPly = null;
  analysisArrow = null;
  fenEdited = false;
  clearThinking('Engine');
  persist();
  render();
  if (engineToMove()) engineGo();
}

function restoreGame(saved) {
  try {
    const c = new Chess(saved.startFen);
    const list = [c.fen()];
    for (const m of saved.moves) {
      if (!playUci(c, m.uci)) throw new Error(`illegal move ${m.uci}`);
      list.push(c.fen());
    }
    game = { ...saved };
    delete game.version;
    delete game.clock;
    chess = c;
    fens = list;
    clock = new Clock(controlById(game.control), saved.clock);
    if (!game.result && game.moves.length > 0) clock.start(turnColour());
    render();
    if (engineToMove()) engineGo();
    return true;
  } catch {
    return false;
  }
}

function turnColour() {
  return colourOf(chess.turn());
}

function engineToMove() {
  return !game.result && turnColour() !== game.human;
}

function humanCanMove() {
  return !game.result && turnColour() === game.human && !promotionPending;
}

function shownPly() {
  return viewPly === null ? game.moves.length : viewPly;
}

function persist() {
  if (game) saveGame({ ...game, clock: clock.snapshot() });
}

// A move has been played on `chess`: record it, run the clocks, and see whether the game is over.
function recordMove(move, book) {
  const mover = colourOf(move.color);
  game.moves.push({ uci: uciOf(move), san: move.san, book });
  fens.push(chess.fen());
  clock.moved(mover);
  viewPly = null;
  analysisArrow = null;
  const end = ruleResult();
  if (end) finish(end.result, end.text, 'normal');
  else clock.start(turnColour());
  persist();
  render();
  if (engineToMove()) engineGo();
}

// Results the rules decide on the board.
function ruleResult() {
  const mover = other(turnColour());
  if (chess.isCheckmate()) return { result: mover === 'white' ? '1-0' : '0-1', text: `Checkmate. ${capital(mover)} wins.` };
  if (chess.isStalemate()) return { result: '1/2-1/2', text: 'Stalemate. The game is drawn.' };
  if (chess.isInsufficientMaterial()) return { result: '1/2-1/2', text: 'Draw by insufficient material.' };
  if (chess.isThreefoldRepetition()) return { result: '1/2-1/2', text: 'Draw by threefold repetition.' };
  if (chess.isDrawByFiftyMoves()) return { result: '1/2-1/2', text: 'Draw by the fifty-move rule.' };
  return null;
}

function finish(result, text, termination) {
  game.result = { result, text, termination };
  clock.stop();
  if (thinking) stopThinking();
  persist();
  render();
}

function winnerText(winner) {
  return winner === game.human ? 'You win.' : 'Kelvo wins.';
}

function scoreFor(winner) {
  return winner === 'white' ? '1-0' : '0-1';
}

// Only a king, or a king with one minor piece, cannot mate: running out of time against it draws.
function cannotMate(colour) {
  const men = chess.board().flat().filter((p) => p && p.color === colour[0] && p.type !== 'k');
  return men.length === 0 || (men.length === 1 && (men[0].type === 'n' || men[0].type === 'b'));
}

function flag(colour) {
  clock.stop();
  clock.left[colour] = 0;
  const winner = other(colour);
  const who = colour === game.human ? 'You ran' : 'Kelvo ran';
  if (cannotMate(winner)) finish('1/2-1/2', `${who} out of time, but ${capital(winner)} cannot mate. The game is drawn.`, 'time forfeit');
  else finish(scoreFor(winner), `${who} out of time. ${winnerText(winner)}`, 'time forfeit');
}

function humanMove(from, to, promotion) {
  let move;
  try {
    move = chess.move({ from, to, promotion });
  } catch {
    move = null;
  }
  if (!move) {
    renderBoard();
    return;
  }
  if (analysis) stopAnalysis(); // an analysis of the old position is of no use any more
  recordMove(move, false);
}

function onBoardMove(from, to) {
  if (!humanCanMove() || viewPly !== null) {
    renderBoard();
    return;
  }
  if (isPromotion(chess, from, to)) {
    askPromotion().then((piece) => {
      if (piece) humanMove(from, to, piece);
      else renderBoard();
    });
    return;
  }
  humanMove(from, to);
}

function askPromotion() {
  const box = $('promotion');
  for (const p of box.querySelectorAll('piece')) {
    p.classList.toggle('white', game.human === 'white');
    p.classList.toggle('black', game.human === 'black');
  }
  box.hidden = false;
  return new Promise((resolve) => {
    promotionPending = (piece) => {
      box.hidden = true;
      promotionPending = null;
      resolve(piece);
    };
  });
}

$('promotion').addEventListener('click', (e) => {
  const button = e.target.closest('button');
  if (button && promotionPending) promotionPending(button.dataset.piece || null);
});

function lastHumanMoveIndex() {
  for (let i = game.moves.length - 1; i >= 0; i--) {
    if (colourOf(fens[i].split(' ')[1]) === game.human) return i;
  }
  return -1;
}

function canTakeBack() {
  return lastHumanMoveIndex() >= 0 && !(game.result && game.result.termination === 'time forfeit');
}

// Takes back the player's last move, and the engine's answer if it has come.
function takeBack() {
  if (!canTakeBack()) return;
  stopEngines();
  const keep = lastHumanMoveIndex();
  const c = new Chess(game.startFen);
  for (const m of game.moves.slice(0, keep)) playUci(c, m.uci);
  game.moves = game.moves.slice(0, keep);
  fens = fens.slice(0, keep + 1);
  chess = c;
  game.result = null;
  clock.stop();
  if (game.moves.length > 0) clock.start(turnColour());
  viewPly = null;
  analysisArrow = null;
  clearThinking('Engine');
  persist();
  render();
}

// ---------------------------------------------------------------- the engine

// The game's worker plays in xboard mode and keeps the game; `synced` says which game and how many of its
// moves it holds. A second worker, in UCI mode, analyses positions on request.
function stopThinking() {
  thinking = null;
  synced = null;
  engine.restart();
}

function stopAnalysis() {
  analysis = null;
  if (analyst) analyst.restart();
}

function stopEngines() {
  if (thinking) stopThinking();
  if (analysis) stopAnalysis();
}

function controlCommands() {
  const control = controlById(game.control);
  const lines = control.perMove
    ? [`st ${control.perMove}`]
    : [`level 0 ${Math.floor(control.base / 60)}:${String(control.base % 60).padStart(2, '0')} ${control.inc}`];
  const depth = levelById(game.level).depth;
  if (depth !== null) lines.push(`sd ${depth}`); // after "level" and "st", which clear it
  return lines;
}

// Brings the worker's game to the page's: moves added or taken back, or the whole game sent afresh.
function syncEngine() {
  const n = game.moves.length;
  if (synced && synced.gameId === game.id && synced.plies > n) {
    engine.post('force');
    for (; synced.plies > n; synced.plies--) engine.post('undo');
  }
  if (!synced || synced.gameId !== game.id) {
    for (const line of ['new', ...controlCommands(), 'force']) engine.post(line);
    if (game.startFen !== START_FEN) engine.post(`setboard ${game.startFen}`);
    synced = { gameId: game.id, plies: 0 };
  }
  engine.post('force');
  for (; synced.plies < n; synced.plies++) engine.post(game.moves[synced.plies].uci);
}

function engineGo() {
  if (analysis) stopAnalysis();
  syncEngine();
  if (clock.timed) {
    const centiseconds = (colour) => Math.max(0, Math.floor(clock.remaining(colour) / 10));
    engine.post(`time ${centiseconds(other(game.human))}`);
    engine.post(`otim ${centiseconds(game.human)}`);
  }
  engine.post('go');
  thinking = { gameId: game.id, ply: game.moves.length, fen: chess.fen(), sawInfo: false };
  clearThinking('Kelvo is thinking…');
  render();
}

function analyse() {
  if (thinking || !game) return;
  const fen = fens[shownPly()];
  if (new Chess(fen).moves().length === 0) {
    clearThinking('Nothing to analyse: no legal move');
    return;
  }
  if (analysis) stopAnalysis();
  if (!analyst) analyst = new Engine('kelvo.js', UCI_HELLO, { onLine: onAnalystLine, onError: onEngineError });
  const seconds = Number($('analyse-seconds').value);
  analysis = { fen, seconds, sawInfo: false };
  analysisArrow = null;
  clearThinking(`Analysing for ${seconds} s…`);
  analyst.post(`position fen ${fen}`);
  analyst.post(`go movetime ${seconds * 1000}`);
  render();
}

function onAnalystLine(line) {
  if (!analysis) return;
  if (line.startsWith('info ')) {
    const info = parseInfo(line);
    if (!info) return;
    analysis.sawInfo = true;
    showInfo(info, analysis.fen);
    if (info.pv.length) analysisArrow = { fen: analysis.fen, uci: info.pv[0] };
    renderBoard();
  } else if (line.startsWith('bestmove ')) {
    const done = analysis;
    analysis = null;
    const uci = line.split(' ')[1];
    $('thinking-title').textContent = `Analysis (${done.seconds} s)`;
    if (!done.sawInfo) showMoveOnly(uci, done.fen);
    analysisArrow = { fen: done.fen, uci };
    render();
  }
}

function onEngineLine(line) {
  const name = /^feature myname="(.*)"$/.exec(line);
  if (name) engineName = name[1];
  else if (line === 'feature done=1') showEngineReady();
  else if (line.startsWith('move ')) onEngineMove(line.slice(5).trim());
  else if (line === 'resign') {
    if (ourGame() && !game.result) finish(scoreFor(game.human), `Kelvo resigns. ${winnerText(game.human)}`, 'normal');
  } else if (parseClaim(line)) {
    if (ourGame()) onClaim(parseClaim(line));
  } else if (thinking) {
    const info = parseThinking(line);
    if (info) {
      thinking.sawInfo = true;
      showInfo(info, thinking.fen);
    }
  }
}

function ourGame() {
  return !!synced && synced.gameId === game.id;
}

function onClaim(claim) {
  if (!game.result) {
    const text = claim.result === '1/2-1/2' ? `Kelvo claims a draw by ${claim.reason}.` : `${capital(claim.reason)}. Kelvo claims ${claim.result}.`;
    finish(claim.result, text, 'normal');
  } else if (game.result.result === claim.result && claim.result === '1/2-1/2' && !game.result.text.includes('claims')) {
    game.result.text = `Kelvo claims a draw by ${claim.reason}.`;
    persist();
    render();
  }
}

function onEngineMove(uci) {
  const done = thinking;
  thinking = null;
  if (!done || !ourGame() || done.gameId !== game.id || done.ply !== game.moves.length || game.result) return;
  const move = playUci(chess, uci);
  if (!move) {
    console.error(`Kelvo answered with a move that is not legal here: ${uci}`);
    finish('*', `Kelvo answered with a move that is not legal here (${uci}). The game is stopped.`, 'abandoned');
    return;
  }
  synced.plies++;
  if (done.sawInfo) $('thinking-title').textContent = "Kelvo's last search";
  else {
    $('thinking-title').textContent = 'Book move';
    showMoveOnly(uci, done.fen, ' (from the opening book)');
  }
  recordMove(move, !done.sawInfo);
}

function onEngineError(message) {
  thinking = null;
  analysis = null;
  const status = $('engine-status');
  status.textContent = `The engine could not run: ${message}`;
  status.classList.add('error');
  render();
}

function showEngineReady() {
  const status = $('engine-status');
  status.classList.remove('error');
  if (status.dataset.startupMs) return;
  const ms = Math.round(engine.firstReplyAt);
  status.dataset.startupMs = String(ms);
  status.textContent = `${engineName} · WebAssembly · first reply ${ms} ms after the page started loading`;
  $('about-engine').textContent = status.textContent;
}

// ---------------------------------------------------------------- thinking output

function clearThinking(title) {
  $('thinking-title').textContent = title;
  for (const id of ['info-depth', 'info-score', 'info-nodes', 'info-nps']) $(id).textContent = '–';
  $('info-pv').textContent = '';
}

function formatCount(n) {
  if (n === null || Number.isNaN(n)) return '–';
  if (n < 1e3) return String(n);
  if (n < 1e6) return `${(n / 1e3).toFixed(1)} k`;
  return `${(n / 1e6).toFixed(2)} M`;
}

function formatScore(info, fen) {
  const whiteToMove = fen.split(' ')[1] === 'w';
  if (info.mate !== null) {
    const moverMates = info.mate > 0;
    const mating = whiteToMove === moverMates ? 'White' : 'Black';
    return `Mate in ${Math.abs(info.mate)} for ${mating}`;
  }
  if (info.cp === null) return '–';
  const pawns = (whiteToMove ? info.cp : -info.cp) / 100;
  const bound = info.bound === 'lower' ? (whiteToMove ? ' ≥' : ' ≤') : info.bound === 'upper' ? (whiteToMove ? ' ≤' : ' ≥') : '';
  return `${bound}${pawns > 0 ? '+' : ''}${pawns.toFixed(2)}`.trim();
}

function showInfo(info, fen) {
  $('info-depth').textContent = String(info.depth);
  $('info-score').textContent = formatScore(info, fen);
  $('info-nodes').textContent = formatCount(info.nodes);
  $('info-nps').textContent = info.nps === null ? '–' : `${formatCount(info.nps)}/s`;
  $('info-pv').textContent = numberedLine(fen, lineToSan(fen, info.pv));
}

function showMoveOnly(uci, fen, note = '') {
  $('info-pv').textContent = `${numberedLine(fen, lineToSan(fen, [uci]))}${note}`;
}

// ---------------------------------------------------------------- drawing

function render() {
  if (!game) return;
  renderBoard();
  renderBars();
  renderMoves();
  renderStatus();
  renderButtons();
  if (!fenEdited && document.activeElement !== $('fen-input')) $('fen-input').value = fens[shownPly()];
}

function renderBoard() {
  if (!game) return;
  const ply = shownPly();
  const fen = fens[ply];
  const shown = ply === game.moves.length ? chess : new Chess(fen);
  const movable = ply === game.moves.length && humanCanMove();
  const last = ply > 0 ? game.moves[ply - 1].uci : null;
  const arrow = analysisArrow && analysisArrow.fen === fen ? analysisArrow.uci : null;
  board.set({
    fen,
    orientation: game.orientation,
    turnColor: colourOf(shown.turn()),
    check: shown.inCheck(),
    lastMove: last ? [last.slice(0, 2), last.slice(2, 4)] : undefined,
    movable: { color: movable ? game.human : undefined, dests: movable ? legalDests(chess) : new Map() },
    drawable: { autoShapes: arrow ? [{ orig: arrow.slice(0, 2), dest: arrow.slice(2, 4), brush: 'paleBlue' }] : [] },
  });
}

function renderBars() {
  const top = other(game.orientation);
  fillBar($('bar-top'), top);
  fillBar($('bar-bottom'), other(top));
}

function fillBar(bar, colour) {
  const level = levelById(game.level);
  const isHuman = colour === game.human;
  bar.dataset.colour = colour;
  bar.querySelector('.dot').className = `dot ${colour}`;
  bar.querySelector('.name').textContent = isHuman ? 'You' : `Kelvo${level.depth ? ` · depth ${level.depth}` : ''}`;
  renderClock(bar, colour);
}

function renderClock(bar, colour) {
  const el = bar.querySelector('.clock');
  const running = clock.running === colour;
  let text;
  if (clock.timed) text = formatClock(clock.remaining(colour));
  else if (colour === game.human) text = '–';
  else text = formatClock(clock.control.perMove * 1000 - (running ? clock.spent() : 0));
  if (el.textContent !== text) el.textContent = text;
  el.classList.toggle('running', running);
  el.classList.toggle('low', clock.timed && clock.remaining(colour) < 10000);
  el.classList.toggle('flagged', clock.timed && clock.remaining(colour) <= 0);
}

function renderMoves() {
  const list = $('moves');
  list.textContent = '';
  const startWhite = game.startFen.split(' ')[1] === 'w';
  let number = Number(game.startFen.split(' ')[5]) || 1;
  let row = null;
  game.moves.forEach((m, i) => {
    const white = (i % 2 === 0) === startWhite;
    if (white || row === null) {
      row = document.createElement('li');
      row.value = number;
      const num = document.createElement('span');
      num.className = 'num';
      num.textContent = `${number}.`;
      row.append(num);
      if (!white) {
        const gap = document.createElement('span');
        gap.className = 'move empty';
        gap.textContent = '…';
        row.append(gap);
      }
      list.append(row);
    }
    const cell = document.createElement('button');
    cell.type = 'button';
    cell.className = 'move';
    cell.dataset.ply = String(i + 1);
    cell.textContent = m.san;
    if (m.book) {
      cell.classList.add('book');
      cell.title = 'Book move';
    }
    if (i + 1 === shownPly()) cell.classList.add('current');
    row.append(cell);
    if (!white) number++;
  });
  if (game.result) {
    const res = document.createElement('li');
    res.className = 'result';
    res.textContent = game.result.result;
    list.append(res);
  }
  const current = list.querySelector('.current');
  if (current && viewPly === null) current.scrollIntoView({ block: 'nearest' });
}

function renderStatus() {
  const status = $('status');
  let text;
  let kind = '';
  if (game.result) {
    text = game.result.text;
    kind = 'over';
  } else if (thinking) text = 'Kelvo is thinking…';
  else if (turnColour() === game.human) text = chess.inCheck() ? 'Your move — you are in check.' : `Your move (you play ${capital(game.human)}).`;
  else text = 'Kelvo to move.';
  if (viewPly !== null && !game.result) text += ` Showing move ${viewPly}.`;
  status.textContent = text;
  status.className = `status ${kind}`;
  document.body.dataset.turn = game.result ? 'over' : turnColour() === game.human ? 'human' : 'engine';
}

function renderButtons() {
  $('btn-takeback').disabled = !canTakeBack();
  $('btn-resign').disabled = !!game.result || game.moves.length === 0;
  $('btn-analyse').disabled = !!thinking;
  const ply = shownPly();
  $('nav-first').disabled = ply === 0;
  $('nav-prev').disabled = ply === 0;
  $('nav-next').disabled = ply === game.moves.length;
  $('nav-last').disabled = ply === game.moves.length;
}

function tick() {
  if (!game) return;
  renderClock($('bar-top'), $('bar-top').dataset.colour);
  renderClock($('bar-bottom'), $('bar-bottom').dataset.colour);
  if (!game.result && clock.timed && clock.running && clock.remaining(clock.running) <= 0) flag(clock.running);
}

// ---------------------------------------------------------------- the game record

function pgnText() {
  const c = new Chess(game.startFen);
  for (const m of game.moves) playUci(c, m.uci);
  const control = controlById(game.control);
  const d = new Date(game.date);
  const date = `${d.getFullYear()}.${String(d.getMonth() + 1).padStart(2, '0')}.${String(d.getDate()).padStart(2, '0')}`;
  const engineTag = `${engineName}${levelById(game.level).depth ? ` (depth ${levelById(game.level).depth})` : ''}`;
  c.setHeader('Event', 'Casual game');
  c.setHeader('Site', 'Kelvo in the browser');
  c.setHeader('Date', date);
  c.setHeader('Round', '-');
  c.setHeader('White', game.human === 'white' ? 'Player' : engineTag);
  c.setHeader('Black', game.human === 'black' ? 'Player' : engineTag);
  c.setHeader('Result', game.result ? game.result.result : '*');
  c.setHeader('TimeControl', control.perMove ? '-' : `${control.base}+${control.inc}`);
  if (game.result) {
    c.setHeader('Termination', game.result.termination);
    if (game.moves.length) c.setComment(game.result.text);
  }
  return `${c.pgn()}\n`;
}

function flash(text) {
  const status = $('status');
  const before = status.textContent;
  status.textContent = text;
  setTimeout(() => {
    if (status.textContent === text) status.textContent = before;
  }, 1500);
}

async function copyPgn() {
  const text = pgnText();
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    const area = document.createElement('textarea');
    area.value = text;
    document.body.append(area);
    area.select();
    document.execCommand('copy');
    area.remove();
  }
  flash('PGN copied.');
}

function downloadPgn() {
  const blob = new Blob([pgnText()], { type: 'application/x-chess-pgn' });
  const url = URL.createObjectURL(blob);
  const a = document.createElement('a');
  a.href = url;
  a.download = `kelvo-${game.date.slice(0, 19).replace(/[-:]/g, '').replace('T', '-')}.pgn`;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

// ---------------------------------------------------------------- controls

function setView(ply) {
  viewPly = ply >= game.moves.length ? null : Math.max(0, ply);
  render();
}

$('moves').addEventListener('click', (e) => {
  const cell = e.target.closest('button.move');
  if (cell) setView(Number(cell.dataset.ply));
});
$('nav-first').addEventListener('click', () => setView(0));
$('nav-prev').addEventListener('click', () => setView(shownPly() - 1));
$('nav-next').addEventListener('click', () => setView(shownPly() + 1));
$('nav-last').addEventListener('click', () => setView(game.moves.length));
document.addEventListener('keydown', (e) => {
  if (e.target.closest('input, select, textarea, dialog')) return;
  if (e.key === 'ArrowLeft') setView(shownPly() - 1);
  else if (e.key === 'ArrowRight') setView(shownPly() + 1);
});

$('btn-takeback').addEventListener('click', takeBack);
$('btn-flip').addEventListener('click', () => {
  game.orientation = other(game.orientation);
  persist();
  render();
});
$('btn-resign').addEventListener('click', () => {
  if (game.result) return;
  const winner = other(game.human);
  finish(scoreFor(winner), `You resigned. ${winnerText(winner)}`, 'normal');
});
$('btn-analyse').addEventListener('click', analyse);
$('analyse-seconds').addEventListener('change', () => {
  settings.analyseSeconds = $('analyse-seconds').value;
  saveSettings(settings);
});
$('btn-copy-pgn').addEventListener('click', copyPgn);
$('btn-download-pgn').addEventListener('click', downloadPgn);

$('fen-input').addEventListener('input', () => {
  fenEdited = true;
});
$('fen-form').addEventListener('submit', (e) => {
  e.preventDefault();
  const message = $('fen-message');
  const checked = checkFen($('fen-input').value);
  if (checked.error) {
    message.textContent = `Not a legal position: ${checked.error}. The game on the board goes on.`;
    message.className = 'message error';
    return;
  }
  if (checked.chess.moves().length === 0) {
    message.textContent = 'This position is already over: the side to move has no legal move. The game on the board goes on.';
    message.className = 'message error';
    return;
  }
  message.textContent = 'Position set up.';
  message.className = 'message ok';
  stopEngines();
  startGame(checked.fen);
});

// New-game dialog
const dialog = $('dlg-new');
function fillNewGameForm() {
  const control = $('new-control');
  control.textContent = '';
  const groups = new Map();
  for (const c of CONTROLS) {
    if (!groups.has(c.group)) {
      const g = document.createElement('optgroup');
      g.label = c.group;
      groups.set(c.group, g);
      control.append(g);
    }
    groups.get(c.group).append(new Option(controlLabel(c), c.id));
  }
  const level = $('new-level');
  level.textContent = '';
  for (const l of LEVELS) level.append(new Option(l.label, l.id));
}
fillNewGameForm();

$('btn-new').addEventListener('click', () => {
  for (const radio of dialog.querySelectorAll('input[name=colour]')) radio.checked = radio.value === settings.colour;
  $('new-control').value = settings.control;
  $('new-level').value = settings.level;
  dialog.showModal();
});
dialog.addEventListener('close', () => {
  if (dialog.returnValue !== 'play') return;
  settings.colour = dialog.querySelector('input[name=colour]:checked').value;
  settings.control = $('new-control').value;
  settings.level = $('new-level').value;
  saveSettings(settings);
  stopEngines();
  $('fen-message').textContent = '';
  startGame(START_FEN);
});
$('btn-about').addEventListener('click', () => $('dlg-about').showModal());

// ---------------------------------------------------------------- start

$('analyse-seconds').value = settings.analyseSeconds;
const saved = loadGame();
if (!saved || !restoreGame(saved)) startGame(START_FEN);
setInterval(tick, 100);
setInterval(() => {
  if (game && !game.result && clock.running) persist();
}, 1000);
addEventListener('pagehide', persist);
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') persist();
});

if ('serviceWorker' in navigator && location.protocol !== 'file:') {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
