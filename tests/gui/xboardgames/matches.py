"""Playing the planned matches, several at once, each in a fresh temporary folder with a copy of the
engine, and keeping the folders that a report needs."""

import concurrent.futures
import shutil
import tempfile
import time
from pathlib import Path

from .plans import opening_slice
from .records import MatchReport, read_match
from .xboard import STOP, play_match, save_screenshot, stop_all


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
    screen = Path(work) / f"match-{plan.index}.0" / "screen.xwd"
    if screenshot and screen.exists():
        save_screenshot(screen, screenshot)
    return report


def keep_match(folder, into):
    """A copy of a match's folder, without the virtual screen's frame buffer."""
    shutil.copytree(folder, into / folder.name, dirs_exist_ok=True, ignore=shutil.ignore_patterns("Xvfb_screen*"))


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
                keep_match(folder, keep)
        faulty = [f for plan in plans if results.get(plan.index) and results[plan.index].faults
                  for f in work.glob(f"match-{plan.index}.*")]
        if faulty and not keep:
            # The folders of failed matches are kept for a look.
            kept = Path(tempfile.mkdtemp(prefix="kelvo-faults-"))
            for folder in faulty:
                keep_match(folder, kept)
            print(f"matches with faults kept in {kept}")
        shutil.rmtree(work, ignore_errors=True)
    return [(plan, results[plan.index]) for plan in plans if plan.index in results]
