#!/usr/bin/env python3
"""Whole games of the engine under the real xboard interface, as users run it: xboard draws its board
(on a virtual X screen, Xvfb), the opponents are the engines of Debian's packages, the clocks are real.

Commands:
  games.py match --engine PATH [--opponent NAME] [--protocol xboard|uci] [--control OPTIONS]
                 [--games N] [--jobs J] [--opening K] [--keep DIR] [--screenshot FILE.png]
      Plays N games (default 20) in J matches at once (default 1), each match from its own slice of
      the opening positions (from position K on, default 0), each position with both colours. The
      opponent is an xboard engine command or "uci:COMMAND" for a UCI engine (default phalanx); the
      control is xboard's options (default '-tc 0:05 -inc 0 -mps 0', 5 s a game). Prints every game,
      both sides' time losses with the move at each flag, the faults and the interface cost. Fails
      on any fault of the engine. --keep copies the match folders there; --screenshot saves the
      screen of the first match as a PNG picture near its end.
  games.py soak --engine PATH [--games N] [--jobs J] [--keep DIR]
      The soak (make soak): N games (default SOAK_GAMES, else 100), J matches at once (SOAK_JOBS,
      else 2), shared out over every opponent (Fairy-Max, Phalanx, Sjeng, GNU Chess as a UCI engine),
      protocol and time control (1 s + 0.1 s a move, 20 moves in 3 s, 4 s and 5 s a game). One
      summary: the engine's results against each opponent; for each control and protocol both sides'
      time losses with the move at each flag and the interface's cost; the faults. Fails on any fault
      of the engine; the folders of the matches with faults are kept.
  games.py gui-test ENGINE [GAMES]
      The short matches of the tests: GAMES games (default 2) against Fairy-Max at 20 s a game, in
      xboard mode and in UCI mode through polyglot. Fails on any fault of the engine.
  games.py report FOLDER...
      Reads the folders of matches already played (kept with --keep) and prints their report.

Every match runs in a fresh temporary folder, with a copy of the engine made first (a build meanwhile
changes nothing), in its own process group: the harness ends them all when it ends or is stopped
(SIGINT, SIGTERM). xboard runs with its animation and highlighting as they come, without pondering,
sounds or saved settings. The engine is always xboard's first engine; UCI mode runs through polyglot.
Everything a match leaves is in its folder: xboard's debug file (every line between xboard and the engines, stamped with
xboard's clock in milliseconds), the saved PGN, polyglot's log in UCI mode, and the exit status that
the wrapper the engine runs under records.

Faults of the engine:
  illegal-move   xboard forfeited the engine for a move it refused;
  time-loss      the engine lost on time (an engine that stops answering loses this way too), but
                 for a flag at sudden death that the interface's charges forced (see interface_flag):
                 such a flag is reported with the time losses, marked "forced";
  crash          the engine's process ended with a failure status or a signal;
  disconnection  xboard or polyglot lost the connection to the engine during the match;
  refused-line   the engine refused a line of the interface (a move, a position, a command);
  false-claim    xboard refused the engine's claim of a result;
  unfinished     fewer finished games than asked for, or a game without a result.
An opponent's death is no fault of the engine: its match is ended, the game it ended is void (the
engine's faults in it still count) and the games it left are played in a new part of the match, up
to three parts.

The interface's cost of a move: the time xboard charged to the side's clock for the move (the "time"
it sent the side before the move, less the "otim" it sent the other side after it, plus the
increment, plus the period's time where a new period began) less the side's own time for the move,
the time of its last thinking line (in UCI mode polyglot passes the engine's "info ... time" lines
on as such lines). The side's search may run on after its last thinking line, so the figure is an
upper bound; the median shows the interface's part. Moves without thinking lines are counted apart. The
report gives, for each side, the median and 90th percentile of the clock charged, of the own time, of
the wait between xboard's last line to the side and its move by xboard's stamps ("seen"), and of the
cost, over all moves and over those made with less than a second on the clock.
"""

import argparse
import concurrent.futures
import math
import os
import re
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib
from dataclasses import dataclass, field
from pathlib import Path

HERE = Path(__file__).resolve().parent
OPENINGS = HERE.parent / "data" / "openings.epd"
FAULT_KINDS = ("illegal-move", "time-loss", "crash", "disconnection", "refused-line", "false-claim",
               "unfinished")
RESULTS = ("1-0", "0-1", "1/2-1/2")
# A flag at sudden death after this share of the moves that the clock buys at the interface's charge
# for a move made at once is the interface's (see interface_flag).
FORCED_SHARE = 0.85
# The virtual screen: the board that xboard draws fits in it with room to spare.
SCREEN = "1280x1024x24"
# An opponent's adapter reporting that the opponent died.
OPPONENT_FAILURE = re.compile(r"^\d+ <second *: tellusererror POLYGLOT")
# The soak's opponents: xboard engines, and GNU Chess as a UCI engine (its xboard mode answers nothing
# until its input ends when it runs on a pipe).
SOAK_OPPONENTS = ("fairymax", "phalanx", "sjeng", "uci:gnuchess -u")
PROTOCOLS = ("xboard", "uci")
# Time controls as xboard options, with their names. An increment of -1 leaves xboard's classical
# control, moves per period, in force. Polyglot (2.0.4) passes whole seconds of increment only: in UCI
# mode "go" tells no increment at 1 s + 0.1 s, so the engine plays that game as 1 s sudden death while
# its clock still gains the tenth a move.
SOAK_CONTROLS = ("-tc 0:01 -inc 0.1 -mps 0", "-tc 0:03 -inc -1 -mps 20", "-tc 0:04 -inc 0 -mps 0",
                 "-tc 0:05 -inc 0 -mps 0")


# ---- Time controls ----

@dataclass(frozen=True)
class Control:
    options: str
    base: int       # centiseconds a period
    increment: int  # centiseconds a move
    moves: int      # moves a period, 0 for the whole game

    @staticmethod
    def parse(options):
        words = shlex.split(options)
        value = {words[i]: words[i + 1] for i in range(0, len(words) - 1) if words[i].startswith("-")}
        minutes, _, seconds = value.get("-tc", "5").partition(":")
        base = round((float(minutes) * 60 + float(seconds or 0)) * 100)
        increment = float(value.get("-inc", "-1"))
        return Control(options, base, max(0, round(increment * 100)), int(value.get("-mps", "0")))

    def name(self):
        base = f"{self.base / 100:g} s"
        if self.moves:
            return f"{self.moves} moves in {base}"
        if self.increment:
            return f"{base} + {self.increment / 100:g} s a move"
        return f"{base} a game"

    def charge(self, before, after):
        """The time charged for one move, from the clock before it and after it."""
        charged = before - after + self.increment
        # A new period adds its time after the move; no move is charged less than nothing.
        if self.moves and charged < -10:
            charged += self.base
        return charged


# ---- What a match leaves behind ----

@dataclass
class Game:
    number: int
    colour: str   # the engine's
    result: str
    comment: str
    void: bool = False

    def line(self):
        return f"{'void' if self.void else 'game'} {self.number}: engine {self.colour} {self.result} {self.comment}".rstrip()


@dataclass
class Timing:
    side: str              # "engine" or "opponent"
    game: int
    move: int              # the move's number in the game
    clock: int             # the side's clock before the move, centiseconds
    charged: int           # centiseconds
    own: int | None        # the side's own time from its thinking output, centiseconds
    seen: int              # milliseconds from xboard's last line to the side to the side's move


@dataclass
class TimeLoss:
    side: str
    game: int
    move: int
    colour: str
    comment: str
    played: int = 0       # the side's moves in the game, the one it was on included
    forced: bool = False  # by the interface's charges: see interface_flag


@dataclass
class MatchReport:
    games: list = field(default_factory=list)
    faults: list = field(default_factory=list)       # (kind, detail)
    opponent_failures: list = field(default_factory=list)
    unplayed: int = 0
    timings: list = field(default_factory=list)
    time_losses: list = field(default_factory=list)

    def extend(self, other):
        for name in ("games", "faults", "opponent_failures", "timings", "time_losses"):
            getattr(self, name).extend(getattr(other, name))


LINE = re.compile(r"^(\d+) ([<>])(first|second)\s*: (.*)$")
THINKING = re.compile(r"^\s*\d+\s+[-+]?\d+\s+(\d+)\s+\d+(\s|$)")
NEW_GAME = re.compile(r"^New game \((\d+)\): .*\(([wb])\)$")
REFUSAL = re.compile(r"^(Illegal move|Illegal position|tellusererror|info string Illegal|Error)")


def fullmove(fen):
    """The side to move and the move number of a FEN."""
    fields = fen.split()
    side = fields[1] if len(fields) > 1 else "w"
    number = int(fields[5]) if len(fields) > 5 and fields[5].isdigit() else 1
    return side, number


def parse_debug(text, games, control, first_game=1):
    """Reads xboard's debug file of a match of GAMES games, numbered from FIRST_GAME on: the games, the
    faults that it shows, the opponent's failures, the moves' times and the time losses."""
    report = MatchReport()
    sides = {"first": "engine", "second": "opponent"}
    number, white = 0, True
    start = ("w", 1)
    moves = {"first": 0, "second": 0}
    last_mover = None
    turn = {}      # side -> [clock before its move, own time, stamp of the last line to it]
    charging = {}  # side -> (clock before its move, own time, ms seen, move number) until charged
    finished = voided = 0

    def colour(side):
        return "white" if (side == "first") == white else "black"

    def move_number(side, count):
        return start[1] + count - 1 + (1 if start[0] == "b" and colour(side) == "white" else 0)

    def new_game():
        nonlocal last_mover
        moves.update(first=0, second=0)
        turn.clear()
        charging.clear()
        last_mover = None

    for raw in text.splitlines():
        new = NEW_GAME.match(raw)
        if new:
            number, white = first_game - 1 + int(new.group(1)), new.group(2) == "w"
            new_game()
            continue
        if OPPONENT_FAILURE.match(raw):
            report.opponent_failures.append(raw[raw.index("POLYGLOT"):])
            continue
        line = LINE.match(raw)
        if not line:
            continue
        stamp, direction, side, content = int(line.group(1)), line.group(2), line.group(3), line.group(4)
        other = "second" if side == "first" else "first"
        if direction == ">":
            word, _, rest = content.partition(" ")
            if word == "new":
                start = ("w", 1)
                new_game()
            elif word == "setboard":
                start = fullmove(rest)
            elif word == "time" and rest.strip().isdigit():
                turn[side] = [int(rest), None, stamp]
            elif word == "otim" and rest.strip().isdigit() and other in charging:
                before, own, seen, move = charging.pop(other)
                report.timings.append(Timing(sides[other], number, move, before,
                                             control.charge(before, int(rest)), own, seen))
            elif word == "result" and side == "first":
                result, _, comment = rest.partition(" ")
                you = colour("first")
                lost = (result == "1-0" and you == "black") or (result == "0-1" and you == "white")
                void = len(report.opponent_failures) > voided
                report.games.append(Game(number, you, result, comment, void))
                if void:
                    voided += 1
                else:
                    finished += 1
                if result not in RESULTS:
                    report.faults.append(("unfinished", rest))
                elif re.search(r"first chess program|first engine", comment):
                    report.faults.append(("disconnection", comment))
                elif "on time" in comment and result != "1/2-1/2":
                    loser = "first" if lost else "second"
                    count = moves[loser] + (0 if last_mover == loser else 1)
                    loss = TimeLoss(sides[loser], number, move_number(loser, count), colour(loser), comment, count)
                    if lost or not void:
                        report.time_losses.append(loss)
                elif lost and re.search(r"invalid move|[Ii]llegal move", comment):
                    report.faults.append(("illegal-move", comment))
                elif lost and re.search(r"[Ff]alse .*claim", comment):
                    report.faults.append(("false-claim", comment))
                new_game()
            if side in turn and word != "result":
                turn[side][2] = stamp
            continue
        # A line from an engine.
        if side == "first" and content.startswith("tellusererror POLYGLOT"):
            report.faults.append(("disconnection", content[content.index("POLYGLOT"):]))
        thinking = THINKING.match(content)
        if thinking and side in turn:
            turn[side][1] = int(thinking.group(1))
        elif content.startswith("move "):
            moves[side] += 1
            last_mover = side
            if side in turn:
                before, own, sent = turn.pop(side)
                charging[side] = (before, own, stamp - sent, move_number(side, moves[side]))
    for loss in report.time_losses:
        loss.forced = interface_flag(control, report.timings, loss)
        if loss.side == "engine" and not loss.forced:
            report.faults.append(("time-loss", f"game {loss.game}, move {loss.move}: {loss.comment}"))
    if finished < games and report.opponent_failures:
        report.unplayed = games - finished
    elif finished < games:
        report.faults.append(("unfinished", f"{finished} of {games} games finished"))
    return report


def interface_flag(control, timings, loss):
    """Whether a flag at sudden death came from the interface's charges rather than the side's thinking.
    With the board drawn xboard charges every move some 7 to 10 cs, however fast the reply: 5 s a game
    lasts about 60 moves of a side that never thinks. A flag is the interface's when the side had played
    at least FORCED_SHARE of the moves that its clock buys at its median charge for a move made at once
    (its own time at most 1 cs) in the match. A side that had spent more of its clock on thinking flags
    earlier, and that stays its fault."""
    if control.increment or control.moves:
        return False
    instant = [t.charged for t in timings if t.side == loss.side and t.own is not None and t.own <= 1]
    if not instant:
        return False
    return loss.played >= FORCED_SHARE * control.base / max(1, median(instant))


def engine_refusals(debug, polyglot_log):
    """The engine's refusals, in either protocol: its lines to xboard, or in UCI mode to polyglot."""
    lines = []
    for raw in debug.splitlines():
        line = LINE.match(raw)
        if line and line.group(2) == "<" and line.group(3) == "first":
            lines.append(line.group(4))
    for raw in polyglot_log.splitlines():
        found = re.match(r"^[0-9.]* Engine->Adapter: (.*)$", raw)
        if found:
            lines.append(found.group(1))
    return [("refused-line", text) for text in lines
            if REFUSAL.match(text) and not text.startswith("tellusererror POLYGLOT")]


def unfinished_pgn(pgn):
    """Every saved game carries a result."""
    return [("unfinished", line) for line in pgn.splitlines()
            if line.startswith("[Result ") and not re.match(r'^\[Result "(1-0|0-1|1/2-1/2)"\]', line)]


def crashes(statuses, stopped=False):
    """The engine's exit statuses, one a line, as the wrapper records them. In a match that the harness
    stopped, an end by SIGTERM or SIGKILL is the harness's doing."""
    faults = []
    for word in statuses.split():
        status = int(word)
        if status != 0 and not (stopped and status in (128 + signal.SIGTERM, 128 + signal.SIGKILL)):
            signal_part = f" (signal {status - 128})" if status > 128 else ""
            faults.append(("crash", f"exit status {status}{signal_part}"))
    return faults


def read(path):
    try:
        return Path(path).read_text(errors="replace")
    except OSError:
        return None


def read_match(folder, games, control, first_game=1):
    """Everything a match in FOLDER shows."""
    folder = Path(folder)
    debug = read(folder / "debug.txt")
    if debug is None:
        report = MatchReport(faults=[("unfinished", "no debug file")])
        debug = ""
    else:
        report = parse_debug(debug, games, control, first_game)
    report.faults += unfinished_pgn(read(folder / "games.pgn") or "")
    report.faults += engine_refusals(debug, read(folder / "engine" / "polyglot.log") or "")
    report.faults += crashes(read(folder / "engine-exit.txt") or "", (folder / "stopped").exists())
    return report


# ---- Playing ----

STOP = threading.Event()
_running = {}
_running_lock = threading.Lock()
_display = [100]


def stop_all():
    """Ends every match still playing."""
    STOP.set()
    with _running_lock:
        running = dict(_running)
    end_matches(running)


def end_matches(running):
    """Ends matches, {process group: folder}, with all their processes, and marks their folders:
    xboard may hang in its handler of SIGTERM, so what is left is killed."""
    for folder in running.values():
        (folder / "stopped").write_text("the harness stopped\n")
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for group in running:
            try:
                os.killpg(group, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline and any(_alive(g) for g in running):
            time.sleep(0.1)


def _alive(group):
    try:
        os.killpg(group, 0)
        return True
    except ProcessLookupError:
        return False


def write_wrapper(folder, engine):
    """The engine runs under a wrapper that records its exit status and ignores the SIGINT that xboard
    sends to interrupt an engine, as the engine itself does. xboard ends an engine with SIGTERM after
    "quit": the wrapper waits for the engine's own end then. The engine writes straight to xboard: no
    process between them may delay a move on the clock. It keeps the user's home folder (Wine keeps
    its Windows there)."""
    wrapper = folder / "engine.sh"
    wrapper.write_text("#!/bin/sh\ntrap '' INT\ntrap : TERM\n"
                       f"HOME={shlex.quote(os.environ.get('HOME', '/'))}; export HOME\n"
                       f"{shlex.quote(str(engine))}\n"
                       f"echo \"$?\" >> {shlex.quote(str(folder / 'engine-exit.txt'))}\n")
    wrapper.chmod(0o755)
    return wrapper


def play_match(folder, engine, protocol, opponent, games, control, openings=None, screenshot=None):
    """Plays GAMES games of ENGINE (in protocol xboard or uci) against OPPONENT under xboard, the
    colours alternating. Everything the match leaves is in FOLDER."""
    folder = Path(folder)
    for sub in ("engine", "opponent", "home"):
        (folder / sub).mkdir(parents=True, exist_ok=True)
    wrapper = write_wrapper(folder, engine)
    command = opponent.removeprefix("uci:")
    args = ["-fcp", str(wrapper), "-fd", str(folder / "engine")]
    if protocol == "uci":
        args.append("-fUCI")
    args += ["-scp", command, "-sd", str(folder / "opponent")]
    if opponent.startswith("uci:"):
        args.append("-sUCI")
    if openings:
        args += ["-loadPositionFile", str(openings), "-loadPositionIndex", "-2"]
    sounds = [item for name in ("Program", "Move", "Bell", "IcsWin", "IcsLoss", "IcsDraw", "IcsUnfinished",
                                "IcsAlarm") for item in (f"-sound{name}", "")]
    with _running_lock:
        display = _display[0]
        _display[0] = 100 + (_display[0] - 100 + 7) % 700
    server = f"-screen 0 {SCREEN}" + (f" -fbdir {folder}" if screenshot else "")
    xboard = (["xvfb-run", "-a", "-n", str(display), "-s", server, "xboard",
               "-popupExitMessage", "false", "-saveSettingsOnExit", "false"] + sounds + args +
              ["-matchGames", str(games), "-ponderNextMove", "false", "-autoCallFlag", "true",
               "-testLegality", "true", "-testClaims", "true",
               "-adapterCommand", 'polyglot -noini -log true -lf "%fd/polyglot.log" -ec "%fcp" -ed "%fd"',
               "-saveGameFile", str(folder / "games.pgn"), "-debugMode", "true",
               "-nameOfDebugFile", str(folder / "debug.txt")] + shlex.split(control.options))
    # xboard starts polyglot and the opponents from /usr/games; it reads and writes no settings of the
    # user (its home folder is the match's).
    env = dict(os.environ, PATH="/usr/games:" + os.environ.get("PATH", ""), HOME=str(folder / "home"))
    if STOP.is_set():
        return
    with open(folder / "xboard.txt", "w") as log:
        process = subprocess.Popen(xboard, cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, start_new_session=True)
    with _running_lock:
        _running[process.pid] = folder
    (folder / "pid").write_text(f"{process.pid}\n")
    deadline = time.monotonic() + 120 + games * 90
    failed_at = None
    next_shot = time.monotonic() + 20
    debug = DebugWatch(folder / "debug.txt")
    try:
        while process.poll() is None:
            now = time.monotonic()
            if STOP.is_set() or now > deadline or (failed_at and now > failed_at + 15):
                end_matches({process.pid: folder})
                break
            # An opponent that dies leaves xboard waiting for it for good: once its adapter has
            # reported the death and xboard has scored the game being played, the match is ended.
            if failed_at is None and any(OPPONENT_FAILURE.match(line) for line in debug.new_lines()):
                failed_at = now
            if screenshot and now > next_shot and (folder / "Xvfb_screen0").exists():
                shutil.copyfile(folder / "Xvfb_screen0", folder / "screen.xwd")
                next_shot = now + 10
            time.sleep(1)
        process.wait()
    finally:
        with _running_lock:
            _running.pop(process.pid, None)


class DebugWatch:
    """The lines that a growing file gains."""
    def __init__(self, path):
        self.path, self.offset, self.rest = path, 0, b""

    def new_lines(self):
        try:
            with open(self.path, "rb") as file:
                file.seek(self.offset)
                data = self.rest + file.read()
        except OSError:
            return []
        self.offset += len(data) - len(self.rest)
        *lines, self.rest = data.split(b"\n")
        return [line.decode(errors="replace") for line in lines]


def xwd_to_png(xwd, png):
    """Xvfb's screen (an XWD picture of 32-bit pixels) as a PNG picture."""
    data = Path(xwd).read_bytes()
    header = struct.unpack(">25I", data[:100])
    width, height, row_bytes, colours = header[4], header[5], header[12], header[19]
    offset = header[0] + colours * 12
    rows = []
    for y in range(height):
        row = data[offset + y * row_bytes: offset + y * row_bytes + width * 4]
        pixels = bytearray(width * 3)
        pixels[0::3], pixels[1::3], pixels[2::3] = row[2::4], row[1::4], row[0::4]
        rows.append(b"\0" + bytes(pixels))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    Path(png).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                          + chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


@dataclass
class MatchPlan:
    index: int
    opponent: str
    protocol: str
    control: Control
    games: int
    first_opening: int = 0   # line of the opening file, from 0
    first_game: int = 1      # the number of its first game among all the games played

    def label(self):
        return f"{self.opponent.removeprefix('uci:')}, {self.protocol}, {self.control.name()}"


def opening_slice(plan, folder, played):
    """The match's own slice of the opening positions, each to be played with both colours, without
    the positions of the PLAYED games of its earlier parts."""
    if not OPENINGS.exists():
        return None
    lines = OPENINGS.read_text().splitlines()
    first = plan.first_opening + played // 2
    chosen = [lines[(first + i) % len(lines)] for i in range((plan.games - played + 1) // 2)]
    path = Path(folder) / "openings.epd"
    path.write_text("\n".join(chosen) + "\n")
    return path


def run_match(plan, work, engine, screenshot=None):
    """Plays a match; the games that a dead opponent left are played in a new part, up to three parts.
    Part P of match I is played in match-I.P."""
    report = MatchReport()
    left, part = plan.games, 0
    while left > 0 and part < 3 and not STOP.is_set():
        folder = Path(work) / f"match-{plan.index}.{part}"
        folder.mkdir(parents=True)
        play_match(folder, engine, plan.protocol, plan.opponent, left, plan.control,
                   opening_slice(plan, folder, plan.games - left), screenshot if part == 0 else None)
        first_game = plan.first_game + plan.games - left
        played = read_match(folder, left, plan.control, first_game)
        (folder / "plan.txt").write_text(f"{plan.opponent}\n{plan.protocol}\n{plan.control.options}\n{left}\n"
                                         f"{first_game}\n")
        report.extend(played)
        left = played.unplayed
        part += 1
    if left > 0 and not STOP.is_set():
        report.faults.append(("unfinished", f"{left} games unplayed"))
    if screenshot and (Path(work) / f"match-{plan.index}.0" / "screen.xwd").exists():
        xwd_to_png(Path(work) / f"match-{plan.index}.0" / "screen.xwd", screenshot)
    return report


# ---- Reports ----

def percentile(values, share):
    """The nearest-rank percentile of a list of numbers."""
    ordered = sorted(values)
    return ordered[max(0, math.ceil(share * len(ordered)) - 1)]


def cost_lines(timings):
    """The interface's cost per move for each side, over all its moves and over those made with less
    than a second on its clock: the clock charged, the side's own time, the wait that xboard's stamps
    show and the cost, each as median/90th percentile, and the greatest cost (centiseconds)."""
    lines = [f"  {'side':<9}{'':<6}{'moves':>5}  {'charged':<9}{'own':<9}{'seen':<9}{'cost':<9}{'max':<5}"
             "moves without thinking lines"]
    for side in ("engine", "opponent"):
        mine = [t for t in timings if t.side == side]
        for name, chosen in (("all", mine), ("<1 s", [t for t in mine if t.clock < 100])):
            moves = [t for t in chosen if t.own is not None]
            if not moves:
                continue
            columns = [[t.charged for t in moves], [t.own for t in moves], [round(t.seen / 10) for t in moves],
                       [t.charged - t.own for t in moves]]
            figures = "".join(f"{f'{median(c)}/{percentile(c, 0.9)}':<9}" for c in columns)
            lines.append(f"  {side:<9}{name:<6}{len(moves):5}  {figures}{max(columns[3]):<5}{len(chosen) - len(moves)}")
    return lines


def median(values):
    return percentile(values, 0.5)


def loss_text(losses):
    forced = sum(1 for l in losses if l.forced)
    text = ", ".join(f"game {l.game} move {l.move} ({l.colour}{', forced' if l.forced else ''})" for l in losses)
    return f"{len(losses)} ({forced} forced by the interface): {text or 'none'}"


def print_results(groups, show_games):
    """GROUPS: a list of (title, [(plan, report)]). Returns the faults, (kind, detail, match)."""
    faults = []
    for title, matches in groups:
        report = MatchReport()
        for plan, played in matches:
            report.extend(played)
        counted = [g for g in report.games if not g.void]
        print(f"== {title}: {len(counted)} games")
        if show_games:
            for plan, played in matches:
                for g in played.games:
                    print(f"  {plan.opponent.removeprefix('uci:'):<9} {g.line()}")
        engine_losses = [l for l in report.time_losses if l.side == "engine"]
        opponent_losses = [l for l in report.time_losses if l.side == "opponent"]
        print(f"  time losses: engine {loss_text(engine_losses)}")
        print(f"               opponent {loss_text(opponent_losses)}")
        print("  interface cost per move (cs, median/90th percentile): charged to the clock, own time (last "
              "thinking line),\n  seen (xboard's stamps from its last line to the side to the move), cost = charged - own")
        for line in cost_lines(report.timings):
            print(line)
        for failure in report.opponent_failures:
            print(f"  opponent failure: {failure}")
        faults += [(kind, detail, f"match {plan.index} ({plan.label()})")
                   for plan, played in matches for kind, detail in played.faults]
    return faults


def print_faults(faults):
    """The faults by kind, the false claims by what was claimed, and the first faults."""
    for kind in FAULT_KINDS:
        print(f"{kind:<15} {sum(1 for k, _, _ in faults if k == kind)}")
    claims = {}
    for kind, detail, _ in faults:
        if kind == "false-claim":
            claims[detail] = claims.get(detail, 0) + 1
    for detail, n in sorted(claims.items()):
        print(f"  {n} false claims: {detail}")
    if faults:
        print(f"FAULTS ({len(faults)}):")
        for kind, detail, where in faults[:40]:
            print(f"  {where}: {kind}: {detail}")


def run_all(plans, engine, jobs, keep=None, screenshot=None, progress=True):
    """Plays the matches, JOBS at once, in a fresh temporary folder with a copy of the engine, so that
    a build meanwhile changes nothing. Returns [(plan, report)] in the order of PLANS."""
    work = Path(tempfile.mkdtemp(prefix="kelvo-games-"))
    copy = work / Path(engine).name
    shutil.copy2(engine, copy)
    results = {}

    def one(plan):
        report = run_match(plan, work, copy, screenshot if plan is plans[0] else None)
        if progress and not STOP.is_set():
            faults = len(report.faults)
            print(f"{time.strftime('%H:%M:%S')} match {plan.index}: {plan.label()}: {plan.games} games, "
                  f"{faults} faults, {len(report.opponent_failures)} opponent failures", flush=True)
        return report

    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
            futures = {pool.submit(one, plan): plan for plan in plans}
            for future in concurrent.futures.as_completed(futures):
                results[futures[future].index] = future.result()
    finally:
        stop_all()
        if keep:
            keep = Path(keep)
            keep.mkdir(parents=True, exist_ok=True)
            for folder in work.glob("match-*"):
                shutil.copytree(folder, keep / folder.name, dirs_exist_ok=True,
                                ignore=shutil.ignore_patterns("Xvfb_screen*"))
        faulty = [f for plan in plans if results.get(plan.index) and results[plan.index].faults
                  for f in work.glob(f"match-{plan.index}.*")]
        if faulty and not keep:
            # The folders of failed matches are kept for a look.
            kept = Path(tempfile.mkdtemp(prefix="kelvo-faults-"))
            for folder in faulty:
                shutil.copytree(folder, kept / folder.name, ignore=shutil.ignore_patterns("Xvfb_screen*"))
            print(f"matches with faults kept in {kept}")
        shutil.rmtree(work, ignore_errors=True)
    return [(plan, results[plan.index]) for plan in plans if plan.index in results]


def share(total, count):
    """TOTAL games shared out over COUNT matches as evenly as they go."""
    return [total // count + (1 if i < total % count else 0) for i in range(count)]


def lay_out(plans, opening=0):
    """Each match its own slice of the opening positions, and its own game numbers."""
    game = 1
    for plan in plans:
        plan.first_opening, plan.first_game = opening, game
        opening += (plan.games + 1) // 2
        game += plan.games
    return plans


def command_match(args):
    control = Control.parse(args.control)
    plans = [MatchPlan(i, args.opponent, args.protocol, control, n)
             for i, n in enumerate(share(args.games, args.jobs)) if n > 0]
    lay_out(plans, args.opening)
    played = run_all(plans, args.engine, args.jobs, args.keep, args.screenshot)
    faults = print_results([(f"{args.opponent.removeprefix('uci:')}, {args.protocol}, {control.name()}",
                             played)], True)
    print_faults(faults)
    return 1 if faults or len(played) < len(plans) else 0


def soak_plan(total):
    """One match for every opponent, protocol and time control, TOTAL games shared out as evenly as
    they go. The matches are in an order that runs through the controls, then the protocols, with the
    opponents turning, so that the games that some matches get over others cover them all alike."""
    controls = [Control.parse(c) for c in SOAK_CONTROLS]
    count = len(SOAK_OPPONENTS) * len(PROTOCOLS) * len(controls)
    plans = []
    for rank in range(count):
        control = rank % len(controls)
        protocol = rank // len(controls) % len(PROTOCOLS)
        opponent = (rank // (len(controls) * len(PROTOCOLS)) + control) % len(SOAK_OPPONENTS)
        games = total // count + (1 if rank < total % count else 0)
        if games:
            plans.append(MatchPlan(rank, SOAK_OPPONENTS[opponent], PROTOCOLS[protocol], controls[control], games))
    return lay_out(plans)


def command_soak(args):
    controls = [Control.parse(c) for c in SOAK_CONTROLS]
    plans = soak_plan(args.games)
    print(f"Soak: {args.games} games in {len(plans)} matches, {args.jobs} at a time", flush=True)
    played = run_all(plans, args.engine, args.jobs, args.keep)
    print("\n== Soak summary")
    games = [(plan, g) for plan, report in played for g in report.games if not g.void]
    print(f"games: {len(games)}")
    print(f"{'opponent':<12} {'games':>6} {'wins':>6} {'draws':>6} {'losses':>6}   (the engine's)")
    for opponent in SOAK_OPPONENTS:
        mine = [g for plan, g in games if plan.opponent == opponent]
        wins = sum(1 for g in mine if g.result == ("1-0" if g.colour == "white" else "0-1"))
        draws = sum(1 for g in mine if g.result == "1/2-1/2")
        losses = sum(1 for g in mine if g.result == ("0-1" if g.colour == "white" else "1-0"))
        print(f"{opponent.removeprefix('uci:'):<12} {len(mine):6} {wins:6} {draws:6} {losses:6}")
    groups = [(f"{c.name()}, {p}", [(s, r) for s, r in played if s.control == c and s.protocol == p])
              for c in controls for p in PROTOCOLS]
    faults = print_results([g for g in groups if g[1]], False)
    failures = sum(len(r.opponent_failures) for _, r in played)
    voided = sum(1 for _, r in played for g in r.games if g.void)
    print(f"opponent failures {failures} (games voided {voided})")
    print_faults(faults)
    if STOP.is_set() and len(played) < len(plans):
        return 1
    if not faults:
        print("no faults")
    return 1 if faults else 0


def command_gui_test(args):
    control = Control.parse("-tc 0:20 -inc 0 -mps 0")
    plans = lay_out([MatchPlan(0, "fairymax", "xboard", control, args.games),
                             MatchPlan(1, "fairymax", "uci", control, args.games)])
    played = run_all(plans, args.engine, 1, progress=False)
    failed = 0
    for plan, report in played:
        print(f"== {plan.protocol} mode: {len(report.games)} games")
        for g in report.games:
            print(f"  {g.line()}")
        if report.faults:
            failed += 1
            print(f"FAILED: {plan.protocol} mode")
            for kind, detail in report.faults[:20]:
                print(f"  fault {kind}: {detail}")
    failed += len(plans) - len(played)
    print(f"{len(plans) - failed} passed, {failed} failed")
    return 1 if failed else 0


def command_report(args):
    groups = []
    for i, name in enumerate(args.folders):
        folder = Path(name)
        described = (read(folder / "plan.txt") or "").splitlines()
        if len(described) < 5:
            sys.exit(f"{folder}: not the folder of a match (no plan.txt)")
        opponent, protocol, options, games, first_game = described[:5]
        plan = MatchPlan(i, opponent, protocol, Control.parse(options), int(games))
        groups.append((f"{folder.name}: {plan.label()}",
                       [(plan, read_match(folder, plan.games, plan.control, int(first_game)))]))
    faults = print_results(groups, True)
    print_faults(faults)
    return 1 if faults else 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    match = commands.add_parser("match", help="one match, or several at once")
    match.add_argument("--engine", required=True)
    match.add_argument("--opponent", default="phalanx")
    match.add_argument("--protocol", choices=PROTOCOLS, default="xboard")
    match.add_argument("--control", default="-tc 0:05 -inc 0 -mps 0")
    match.add_argument("--games", type=int, default=20)
    match.add_argument("--jobs", type=int, default=1)
    match.add_argument("--opening", type=int, default=0)
    match.add_argument("--keep")
    match.add_argument("--screenshot")
    soak = commands.add_parser("soak", help="the soak")
    soak.add_argument("--engine", required=True)
    soak.add_argument("--games", type=int, default=int(os.environ.get("SOAK_GAMES") or 100))
    soak.add_argument("--jobs", type=int, default=int(os.environ.get("SOAK_JOBS") or 2))
    soak.add_argument("--keep")
    test = commands.add_parser("gui-test", help="the short matches of the tests")
    test.add_argument("engine")
    test.add_argument("games", type=int, nargs="?", default=2)
    report = commands.add_parser("report", help="the report of kept match folders")
    report.add_argument("folders", nargs="+")
    args = parser.parse_args(argv)
    if getattr(args, "engine", None):
        args.engine = str(Path(args.engine).resolve())

    def interrupted(number, _frame):
        # The matches end first: the workers that wait for them then return at once.
        stop_all()
        raise SystemExit(128 + number)
    signal.signal(signal.SIGINT, interrupted)
    signal.signal(signal.SIGTERM, interrupted)
    try:
        return {"match": command_match, "soak": command_soak, "gui-test": command_gui_test,
                "report": command_report}[args.command](args)
    finally:
        stop_all()


if __name__ == "__main__":
    sys.exit(main())
