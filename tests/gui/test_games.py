#!/usr/bin/env python3
"""The readers of what whole games under xboard leave behind, on files recorded from real matches
(fixtures/: xboard's debug files and PGN trimmed of most thinking lines, polyglot's logs)."""

import sys
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
from xboardgames import figures, records  # noqa: E402
from xboardgames.control import Control  # noqa: E402
from xboardgames.plans import PROTOCOLS, SOAK_CONTROLS, SOAK_OPPONENTS, opening_positions, soak_plan  # noqa: E402

FIXTURES = Path(__file__).resolve().parent / "fixtures"
FIVE_SECONDS = Control.parse("-tc 0:05 -inc 0 -mps 0")


def summary(report):
    return ([(g.number, g.colour, g.result, g.void) for g in report.games],
            [(l.side, l.game, l.move, l.colour) for l in report.time_losses])


class RecordedMatches(unittest.TestCase):
    def test_time_losses_of_both_sides_with_the_move_at_each_flag(self):
        # Phalanx flags in game 1 as Black after 43. Kxd3; the engine flags in game 3, which starts
        # with Black to move, after 43. Re4+ Kh3. A later part of a match numbers its games on.
        for first in (1, 4):
            with self.subTest(first_game=first):
                report = records.read_match(FIXTURES / "flags-xboard", 3, FIVE_SECONDS, first)
                self.assertEqual(summary(report),
                                 ([(first, "white", "1-0", False), (first + 1, "black", "0-1", False),
                                   (first + 2, "white", "0-1", False)],
                                  [("opponent", first, 43, "black"), ("engine", first + 2, 44, "white")]))
                self.assertEqual(report.faults, [("time-loss", f"game {first + 2}, move 44: {{Black wins on time}}")])
                # Both flags fell well short of the 55 moves that 5 s buys at the 9 cs charged for a move
                # made at once: neither is the interface's.
                self.assertEqual([(l.played, l.forced) for l in report.time_losses], [(43, False), (43, False)])
                self.assertEqual(report.unplayed, 0)

    def test_clock_charged_own_time_and_wait_of_each_move(self):
        report = records.read_match(FIXTURES / "flags-xboard", 3, FIVE_SECONDS)
        # Game 1: the engine's first move, from 500 to 484 with 7 cs in its thinking line, 160 ms
        # after "go"; then Phalanx's, from 500 to 489 with 6 cs, 109 ms after "go".
        first_two = [(t.side, t.game, t.move, t.clock, t.charged, t.own, t.seen) for t in report.timings[:2]]
        self.assertEqual(first_two, [("engine", 1, 1, 500, 16, 7, 160), ("opponent", 1, 1, 500, 11, 6, 109)])
        for side in ("engine", "opponent"):
            moves = [t for t in report.timings if t.side == side]
            self.assertTrue(moves, side)
            self.assertTrue(all(0 <= t.charged <= t.clock for t in moves), side)
        # The engine's last move before its flag fell in game 3, with 14 cs left: no thinking line, so
        # its own time is unknown.
        last = [t for t in report.timings if t.side == "engine"][-1]
        self.assertEqual((last.game, last.move, last.clock, last.charged, last.own, last.seen), (3, 43, 14, 8, None, 82))

    def test_opponent_death_voids_its_game_and_leaves_the_rest_unplayed(self):
        debug = (FIXTURES / "opponent-death-uci" / "debug.txt").read_text()
        death = "9558 <second: tellusererror POLYGLOT: pipex_exit(): gnuchess -u: child terminated with signal 15."
        self.assertIn(death, debug)
        report = records.read_match(FIXTURES / "opponent-death-uci", 2, FIVE_SECONDS)
        self.assertEqual(summary(report), ([(1, "white", "1-0", True)], []))
        self.assertEqual(report.opponent_failures,
                         ["POLYGLOT: pipex_exit(): gnuchess -u: child terminated with signal 15."])
        self.assertEqual((report.faults, report.unplayed), ([], 2))
        # The same words from the engine's own adapter: the engine is gone, the match unfinished.
        cases = {"": ([(1, "white", "1-0", False)], [("unfinished", "1 of 2 games finished")]),
                 death.replace("<second:", "<first :"):
                     ([(1, "white", "1-0", False)],
                      [("disconnection", death[death.index("POLYGLOT"):]), ("unfinished", "1 of 2 games finished")])}
        for line, (played, faults) in cases.items():
            with self.subTest(line=line):
                report = records.parse_debug(debug.replace(death, line), 2, FIVE_SECONDS)
                self.assertEqual(summary(report)[0], played)
                self.assertEqual((report.faults, report.unplayed, report.opponent_failures), (faults, 0, []))

    def test_xboard_opponent_crash_keeps_its_game_and_plays_the_rest_anew(self):
        # Fairy-Max crashed on the engine's first move (Bxb7 in a position set up by edit): xboard
        # could no longer write to it, scored the game for the engine and ended the match.
        report = records.read_match(FIXTURES / "opponent-crash-xboard", 2, Control.parse("-tc 0:20 -inc 0 -mps 0"))
        self.assertEqual(summary(report), ([(1, "white", "1-0", False)], []))
        self.assertEqual(report.opponent_failures, ["{Error writing to second chess program}"])
        self.assertEqual((report.faults, report.unplayed), ([], 1))
        # The same words of the engine's own program are the engine's disconnection.
        debug = (FIXTURES / "opponent-crash-xboard" / "debug.txt").read_text().replace("second chess", "first chess")
        report = records.parse_debug(debug, 2, FIVE_SECONDS)
        self.assertEqual(report.faults, [("disconnection", "{Error writing to first chess program}"),
                                         ("unfinished", "1 of 2 games finished")])

    def test_refused_lines_in_either_protocol(self):
        # The engine refuses an illegal starting position: in xboard mode to xboard, in UCI mode to
        # polyglot. Its illegal move then ends the game, drawn for want of mating material.
        cases = {"refused-xboard": "tellusererror Illegal position",
                 "refused-uci": "info string Illegal position: the side not to move is in check"}
        for folder, refusal in cases.items():
            with self.subTest(folder=folder):
                report = records.read_match(FIXTURES / folder, 1, FIVE_SECONDS)
                self.assertEqual(summary(report), ([(1, "white", "1/2-1/2", False)], []))
                self.assertEqual(report.faults, [("refused-line", refusal)])


class Parts(unittest.TestCase):
    def test_time_controls(self):
        # options, base, increment, moves a period, name, and (clock before, after, charged) cases
        cases = [("-tc 0:01 -inc 0.1 -mps 0", 100, 10, 0, "1 s + 0.1 s a move", [(100, 95, 15), (40, 48, 2)]),
                 ("-tc 0:03 -inc -1 -mps 20", 300, 0, 20, "20 moves in 3 s", [(300, 288, 12), (40, 330, 10), (5, 305, 0)]),
                 ("-tc 0:05 -inc 0 -mps 0", 500, 0, 0, "5 s a game", [(500, 484, 16)]),
                 ("-tc 2 -inc 1 -mps 0", 12000, 100, 0, "120 s + 1 s a move", [(12000, 12000, 100)])]
        for options, base, increment, moves, name, charges in cases:
            with self.subTest(options=options):
                control = Control.parse(options)
                self.assertEqual((control.base, control.increment, control.moves, control.name()),
                                 (base, increment, moves, name))
                self.assertEqual([control.charge(b, a) for b, a, _ in charges], [c for _, _, c in charges])

    def test_exit_statuses_and_saved_results(self):
        self.assertEqual(records.crashes("0\n139\n1\n"),
                         [("crash", "exit status 139 (signal 11)"), ("crash", "exit status 1")])
        # A match the harness stopped ends its engine with SIGTERM or SIGKILL; other ends still count.
        self.assertEqual(records.crashes("143\n137\n134\n", stopped=True), [("crash", "exit status 134 (signal 6)")])
        self.assertEqual(len(records.crashes("143\n", stopped=False)), 1)
        pgn = (FIXTURES / "flags-xboard" / "games.pgn").read_text()
        self.assertEqual(records.unfinished_pgn(pgn), [])
        self.assertEqual(records.unfinished_pgn(pgn.replace('[Result "0-1"]', '[Result "*"]', 1)),
                         [("unfinished", '[Result "*"]')])

    def test_flags_forced_by_the_interface(self):
        # The side's moves at 4 s a game: 20 made at once and charged 8 cs each, so the clock buys 50
        # such moves and a flag after 43 of them (85 %) is the interface's.
        def moves(own, count=20, charged=8):
            return [records.Timing("engine", 1, m, 400, charged, own, 80) for m in range(1, count + 1)]
        sudden_death = Control.parse("-tc 0:04 -inc 0 -mps 0")
        cases = [("late flag, moves made at once", sudden_death, moves(0), 43, True),
                 ("earlier flag", sudden_death, moves(0), 42, False),
                 ("1 cs of its own still counts as at once", sudden_death, moves(1), 43, True),
                 ("no move known to be made at once", sudden_death, moves(None) + moves(2), 49, False),
                 ("another side's moves", sudden_death, [records.Timing("opponent", 1, 1, 400, 8, 0, 80)], 49, False),
                 ("increment", Control.parse("-tc 0:04 -inc 0.1 -mps 0"), moves(0), 49, False),
                 ("moves per period", Control.parse("-tc 0:04 -inc -1 -mps 20"), moves(0), 49, False)]
        for name, control, timings, played, forced in cases:
            with self.subTest(name):
                loss = records.TimeLoss("engine", 1, played, "white", "{Black wins on time}", played)
                self.assertEqual(records.interface_flag(control, timings, loss), forced)

    def test_percentiles(self):
        values = [7, 1, 9, 3, 5, 2, 8, 4, 6, 10]
        self.assertEqual((figures.median(values), figures.percentile(values, 0.9), figures.percentile([4], 0.9)),
                         (5, 9, 4))

    def test_soak_plan_covers_every_opponent_protocol_and_control(self):
        for total in (16, 100, 1000):
            with self.subTest(total=total):
                plans = soak_plan(total)
                self.assertEqual(sum(s.games for s in plans), total)
                self.assertLessEqual(max(s.games for s in plans) - min(s.games for s in plans), 1)
                kinds = {(s.control.options, s.protocol) for s in plans}
                self.assertEqual(kinds, {(c, p) for c in SOAK_CONTROLS for p in PROTOCOLS})
                self.assertEqual({s.opponent for s in plans}, set(SOAK_OPPONENTS))
                # Each match its own slice of the opening positions and its own game numbers.
                openings = [o for s in plans for o in range(s.first_opening, s.first_opening + (s.games + 1) // 2)]
                positions = len(opening_positions())
                self.assertEqual(len(set(o % positions for o in openings)), min(positions, len(openings)))
                numbers = [g for s in plans for g in range(s.first_game, s.first_game + s.games)]
                self.assertEqual(numbers, list(range(1, total + 1)))

if __name__ == "__main__":
    unittest.main()
