"""The readers of what a match leaves in its folder: xboard's debug file, the saved PGN, polyglot's log
in UCI mode and the engine's exit statuses. They give the games, the faults of the engine, the
opponent's failures, the time each move cost and the time losses."""

import re
import signal
from dataclasses import dataclass, field
from pathlib import Path

from .figures import median

FAULT_KINDS = ("illegal-move", "time-loss", "crash", "disconnection", "refused-line", "false-claim",
               "unfinished")
RESULTS = ("1-0", "0-1", "1/2-1/2")
WINNERS = {"1-0": "white", "0-1": "black"}
# A flag at sudden death after this share of the moves that the clock buys at the interface's charge
# for a move made at once is the interface's (see interface_flag).
FORCED_SHARE = 0.85
# An opponent's adapter reporting that the opponent died.
OPPONENT_FAILURE = re.compile(r"^\d+ <second *: tellusererror POLYGLOT")
LINE = re.compile(r"^(\d+) ([<>])(first|second)\s*: (.*)$")
THINKING = re.compile(r"^\s*\d+\s+[-+]?\d+\s+(\d+)\s+\d+(\s|$)")
NEW_GAME = re.compile(r"^New game \((\d+)\): .*\(([wb])\)$")
REFUSAL = re.compile(r"^(Illegal move|Illegal position|tellusererror|info string Illegal|Error)")


@dataclass
class Game:
    number: int
    colour: str   # the engine's
    result: str
    comment: str
    void: bool = False

    def line(self):
        return f"{'void' if self.void else 'game'} {self.number}: engine {self.colour} {self.result} {self.comment}".rstrip()

    def outcome(self):
        """The engine's "win", "loss" or "draw"; None for a game without a result."""
        if self.result == "1/2-1/2":
            return "draw"
        winner = WINNERS.get(self.result)
        return winner and ("win" if winner == self.colour else "loss")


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
                void = len(report.opponent_failures) > voided
                game = Game(number, colour("first"), result, comment, void)
                lost = game.outcome() == "loss"
                report.games.append(game)
                if void:
                    voided += 1
                else:
                    finished += 1
                if result not in RESULTS:
                    report.faults.append(("unfinished", rest))
                elif re.search(r"second chess program|second engine", comment):
                    # The opponent died (Fairy-Max crashes on some positions set up by edit): the game
                    # stands as xboard scored it, and the match goes on with a fresh opponent.
                    report.opponent_failures.append(comment)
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

