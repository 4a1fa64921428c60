#!/usr/bin/env python3
"""How long the engine takes under a fixed time a move, as a client with no margin sees it: from writing
the command that starts the search to reading the move line, over positions of the Win at Chess suite.

    fixed_times.py ENGINE [--positions N]

Each limit runs in its own engine process, in a fresh folder: UCI "go movetime", xboard "st". The figures
are the minimum, median and maximum in milliseconds, and how many answers came after the limit itself.
"""
import argparse
import os
import statistics
import sys
import tempfile

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests')
SUITE = os.path.join(TESTS, 'data', 'wac.epd')
# The engine on pipes, as the library transcripts drive it.
sys.path.insert(0, os.path.join(TESTS, 'library'))
from transcripts import Engine  # noqa: E402
# Each limit: its protocol, the commands that set it, the command that starts a search, the limit in ms.
LIMITS = [
    ('uci', [], 'go movetime 1000', 1000),
    ('xboard', ['st 1'], 'go', 1000),
    ('uci', [], 'go movetime 300', 300),
    ('xboard', ['st 0.5'], 'go', 500),
]


def positions(count):
    with open(SUITE) as suite:
        return [' '.join(line.split()[:4]) + ' 0 1' for line in suite if line.strip()][:count]


def measure(program, protocol, setting, start, fens):
    times = []
    with tempfile.TemporaryDirectory() as folder:
        engine = Engine([program], folder)
        if protocol == 'uci':
            engine.send('uci')
            engine.until('uciok')
        else:
            engine.send('xboard', 'protover 2')
            engine.until('feature done=1')
        for fen in fens:
            if protocol == 'uci':
                engine.send('position fen ' + fen, 'isready')
                engine.until('readyok')
            else:
                engine.send('new', 'force', 'setboard ' + fen, *setting, f'ping {len(times)}')
                engine.until('pong')
            times.append(engine.search(start, 'bestmove' if protocol == 'uci' else 'move ')[2])
        engine.close()
    return times


def round_trips(program, count=200):
    """Milliseconds from writing "isready" to reading "readyok": what the pipes and the scheduler cost an
    answer, beside the search."""
    times = []
    with tempfile.TemporaryDirectory() as folder:
        engine = Engine([program], folder)
        engine.send('uci')
        engine.until('uciok')
        for _ in range(count):
            began = engine.send('isready')
            _, arrived = engine.until('readyok')
            times.append((arrived - began) * 1000)
        engine.close()
    return times


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('engine')
    parser.add_argument('--positions', type=int, default=50)
    arguments = parser.parse_args()
    fens = positions(arguments.positions)
    program = os.path.abspath(arguments.engine)
    print(f'{len(fens)} positions; milliseconds from the command to the move line')
    print(f'{"limit":24} {"min":>7} {"median":>7} {"max":>7}  over the limit')
    trips = sorted(round_trips(program))
    print(f'{"isready round trip":24} {trips[0]:7.2f} {statistics.median(trips):7.2f} {trips[-1]:7.2f}  '
          f'(99th percentile {trips[len(trips) * 99 // 100]:.2f})')
    for protocol, setting, start, limit in LIMITS:
        times = measure(program, protocol, setting, start, fens)
        name = ' '.join(setting + [start]) if protocol == 'xboard' else start
        over = sum(t > limit for t in times)
        print(f'{protocol + ": " + name:24} {min(times):7.1f} {statistics.median(times):7.1f} {max(times):7.1f}  {over}')


if __name__ == '__main__':
    main()
