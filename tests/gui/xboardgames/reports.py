"""The printed reports: the games, both sides' time losses, the interface's cost per move, the
opponents' failures, the engine's results against each opponent and its faults."""

from .figures import median, percentile
from .plans import opponent_name
from .records import FAULT_KINDS, MatchReport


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
                    print(f"  {opponent_name(plan.opponent):<9} {g.line()}")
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


def print_standings(played, opponents):
    """The engine's wins, draws and losses against each of OPPONENTS in the games PLAYED, [(plan,
    report)], that count."""
    games = [(plan, g) for plan, report in played for g in report.games if not g.void]
    print(f"games: {len(games)}")
    print(f"{'opponent':<12} {'games':>6} {'wins':>6} {'draws':>6} {'losses':>6}   (the engine's)")
    for opponent in opponents:
        outcomes = [g.outcome() for plan, g in games if plan.opponent == opponent]
        print(f"{opponent_name(opponent):<12} {len(outcomes):6} {outcomes.count('win'):6} {outcomes.count('draw'):6} "
              f"{outcomes.count('loss'):6}")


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
