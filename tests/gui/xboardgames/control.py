"""Time controls as xboard's options, and what xboard charges a clock for a move under them."""

import shlex
from dataclasses import dataclass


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
