"""The matches to play: their opponents, protocols, time controls and games, each match with its own
slice of the opening positions and its own game numbers."""

from dataclasses import dataclass
from pathlib import Path

from .control import Control

OPENINGS = Path(__file__).resolve().parents[2] / "data" / "openings.epd"
PROTOCOLS = ("xboard", "uci")
# The soak's opponents: xboard engines, and GNU Chess as a UCI engine (its xboard mode answers nothing
# until its input ends when it runs on a pipe).
SOAK_OPPONENTS = ("fairymax", "phalanx", "sjeng", "uci:gnuchess -u")
# Time controls as xboard options, with their names. An increment of -1 leaves xboard's classical
# control, moves per period, in force. Polyglot (2.0.4) passes whole seconds of increment only: in UCI
# mode "go" tells no increment at 1 s + 0.1 s, so the engine plays that game as 1 s sudden death while
# its clock still gains the tenth a move.
SOAK_CONTROLS = ("-tc 0:01 -inc 0.1 -mps 0", "-tc 0:03 -inc -1 -mps 20", "-tc 0:04 -inc 0 -mps 0",
                 "-tc 0:05 -inc 0 -mps 0")


def opponent_name(opponent):
    """An opponent's command without the mark of a UCI engine."""
    return opponent.removeprefix("uci:")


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
        return f"{opponent_name(self.opponent)}, {self.protocol}, {self.control.name()}"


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


def soak_controls():
    return [Control.parse(options) for options in SOAK_CONTROLS]


def soak_plan(total):
    """One match for every opponent, protocol and time control, TOTAL games shared out as evenly as
    they go. The matches are in an order that runs through the controls, then the protocols, with the
    opponents turning, so that the games that some matches get over others cover them all alike."""
    controls = soak_controls()
    count = len(SOAK_OPPONENTS) * len(PROTOCOLS) * len(controls)
    plans = []
    for rank, games in enumerate(share(total, count)):
        control = rank % len(controls)
        protocol = rank // len(controls) % len(PROTOCOLS)
        opponent = (rank // (len(controls) * len(PROTOCOLS)) + control) % len(SOAK_OPPONENTS)
        if games:
            plans.append(MatchPlan(rank, SOAK_OPPONENTS[opponent], PROTOCOLS[protocol], controls[control], games))
    return lay_out(plans)


def opening_positions():
    """The lines of the opening file; none where the file is missing."""
    return OPENINGS.read_text().splitlines() if OPENINGS.exists() else []


def opening_slice(plan, folder, played):
    """The match's own slice of the opening positions, each to be played with both colours, without
    the positions of the PLAYED games of its earlier parts."""
    lines = opening_positions()
    if not lines:
        return None
    first = plan.first_opening + played // 2
    chosen = [lines[(first + i) % len(lines)] for i in range((plan.games - played + 1) // 2)]
    path = Path(folder) / "openings.epd"
    path.write_text("\n".join(chosen) + "\n")
    return path
