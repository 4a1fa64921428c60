"""The four commands of games.py, match, soak, gui-test and report, and its command line."""

import argparse
import dataclasses
import os
import signal
import sys
from pathlib import Path

from . import __doc__ as HELP
from .control import Control
from .matches import run_all
from .plans import PROTOCOLS, SOAK_OPPONENTS, MatchPlan, lay_out, share, soak_controls, soak_plan
from .records import read, read_match
from .reports import print_faults, print_results, print_standings
from .xboard import STOP, stop_all


def command_match(args):
    control = Control.parse(args.control)
    whole = MatchPlan(0, args.opponent, args.protocol, control, args.games)
    plans = [dataclasses.replace(whole, index=i, games=n) for i, n in enumerate(share(args.games, args.jobs)) if n > 0]
    lay_out(plans, args.opening)
    played = run_all(plans, args.engine, args.jobs, args.keep, args.screenshot)
    faults = print_results([(whole.label(), played)], True)
    print_faults(faults)
    return 1 if faults or len(played) < len(plans) else 0


def command_soak(args):
    plans = soak_plan(args.games)
    print(f"Soak: {args.games} games in {len(plans)} matches, {args.jobs} at a time", flush=True)
    played = run_all(plans, args.engine, args.jobs, args.keep)
    print("\n== Soak summary")
    print_standings(played, SOAK_OPPONENTS)
    groups = [(f"{c.name()}, {p}", [(s, r) for s, r in played if s.control == c and s.protocol == p])
              for c in soak_controls() for p in PROTOCOLS]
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
    played = run_all(plans, args.engine, len(plans), progress=False)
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
    parser = argparse.ArgumentParser(prog="games.py", description=HELP,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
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
