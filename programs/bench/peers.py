#!/usr/bin/env python3
"""Kelvo's search speed against the engines Debian packages: nodes per second on the same middlegame
positions, each searched for the same fixed time, one thread, 64 MB of hash, own book off.

    peers.py KELVO [--movetime MS] [--runs N]

Every engine is driven over UCI, each search in a fresh engine process started in a fresh temporary folder
(so no engine finds a book, a log or a configuration file of an earlier run): "uci", the settings among
those it announces (Hash 64, one thread, OwnBook false), "isready", "ucinewgame", "position fen ...",
"go movetime MS", and then its lines up to "bestmove".

How the speed is counted: each search's figures are the nodes and the time of the last info line that
carries both, as the engine itself reports them (its own clock, from the start of the search to that line);
where an engine gives no time, its own nps field is taken and the time set to the move time. An engine's
speed is its nodes summed over the positions divided by its time summed over them, so a long search weighs
more than a short one, as it does in play. Kelvo's ratio to a peer is Kelvo's speed divided by the peer's,
each run on its own; the engines take turns position by position, so a machine that slows down slows all.

A peer that is not installed is named with its Debian package and left out. Stockfish is shown but its ratio
is not judged: its evaluation is a network, another kind of work per node. This is a benchmark: it prints
figures and passes no verdict.
"""
import argparse
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time

# Debian installs the engines under /usr/games.
os.environ['PATH'] = os.environ.get('PATH', '') + os.pathsep + '/usr/games'

# Middlegame positions of the engine's own search bench.
POSITIONS = [
    'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1',
    'r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 1',
    'r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 1',
    'r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1',
]

# The peers: the name shown, the command, the Debian package, and whether Kelvo's ratio to it is judged.
PEERS = [
    ('GNU Chess', ['gnuchess', '--uci'], 'gnuchess', True),
    ('Glaurung', ['glaurung'], 'glaurung', True),
    ('Ethereal', ['ethereal-chess'], 'ethereal-chess', True),
    ('Toga II', ['toga2'], 'toga2', True),
    ('Stockfish', ['stockfish'], 'stockfish', False),
]

# The settings every engine gets when it announces the option: 64 MB, one thread, no book of its own.
SETTINGS = [
    ('Hash', '64'),
    ('Threads', '1'),
    ('Number of Threads', '1'),
    ('OwnBook', 'false'),
]

GOAL = 2.0


class UciEngine:
    """One engine process on pipes, its lines read by a thread so that every wait has a time limit."""

    def __init__(self, command, folder):
        self.process = subprocess.Popen(command, cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip('\r\n'))
        self.lines.put(None)

    def send(self, text):
        self.process.stdin.write(text + '\n')
        self.process.stdin.flush()

    def until(self, prefix, seconds):
        """The lines read up to and including the first that starts with prefix."""
        seen = []
        deadline = time.monotonic() + seconds
        while True:
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise RuntimeError('no "%s" within %g s' % (prefix, seconds))
            if line is None:
                raise RuntimeError('the engine ended before "%s"' % prefix)
            seen.append(line)
            if line.split(' ', 1)[0] == prefix:
                return seen

    def close(self):
        try:
            self.send('quit')
            self.process.wait(timeout=5)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()


def option_names(lines):
    """The names of the options an engine announces after "uci"."""
    names = set()
    for line in lines:
        if line.startswith('option name '):
            names.add(line[len('option name '):].split(' type ', 1)[0].strip())
    return names


def field(words, name):
    """The integer after name among the words of an info line, or None."""
    for i, word in enumerate(words[:-1]):
        if word == name:
            try:
                return int(words[i + 1])
            except ValueError:
                return None
    return None


def last_figures(lines, movetime):
    """Nodes and milliseconds of the search, from the last info line that gives them."""
    for line in reversed(lines):
        words = line.split()
        if not words or words[0] != 'info':
            continue
        nodes, ms, nps = field(words, 'nodes'), field(words, 'time'), field(words, 'nps')
        if nodes is not None and ms:
            return nodes, ms
        if nodes is not None and nps:
            return nps * movetime // 1000, movetime
    raise RuntimeError('no info line with nodes and time')


def search(command, fen, movetime):
    """One search in a fresh process and folder: (nodes, milliseconds)."""
    with tempfile.TemporaryDirectory(prefix='peers-') as folder:
        engine = UciEngine(command, folder)
        try:
            engine.send('uci')
            names = option_names(engine.until('uciok', 20))
            for name, value in SETTINGS:
                if name in names:
                    engine.send('setoption name %s value %s' % (name, value))
            engine.send('isready')
            engine.until('readyok', 60)
            engine.send('ucinewgame')
            engine.send('position fen ' + fen)
            engine.send('isready')
            engine.until('readyok', 60)
            engine.send('go movetime %d' % movetime)
            return last_figures(engine.until('bestmove', movetime / 1000 + 30), movetime)
        finally:
            engine.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('kelvo', help='the engine program to measure')
    parser.add_argument('--movetime', type=int, default=2000, help='milliseconds a search (default 2000)')
    parser.add_argument('--runs', type=int, default=1, help='runs over all positions (default 1)')
    args = parser.parse_args()

    engines = [('Kelvo', [os.path.abspath(args.kelvo)], None, False)]
    for name, command, package, judged in PEERS:
        if shutil.which(command[0]):
            engines.append((name, command, package, judged))
        else:
            print('%s is not installed (Debian package %s): left out' % (name, package))
    print('%d positions, %d ms each, one thread, 64 MB hash, own book off, %d run(s)'
          % (len(POSITIONS), args.movetime, args.runs))

    speeds = {name: [] for name, _, _, _ in engines}
    for run in range(args.runs):
        nodes = {name: 0 for name, _, _, _ in engines}
        ms = {name: 0 for name, _, _, _ in engines}
        for fen in POSITIONS:
            for name, command, _, _ in engines:
                n, t = search(command, fen, args.movetime)
                nodes[name] += n
                ms[name] += t
        for name in speeds:
            speeds[name].append(nodes[name] / ms[name] * 1000)

    kelvo = speeds['Kelvo']
    print('\n%-10s %-15s %s' % ('engine', 'package', '  '.join('run %d M nodes/s  Kelvo/it' % (r + 1)
                                                                  for r in range(args.runs))))
    for name, _, package, judged in engines:
        cells = []
        for run, speed in enumerate(speeds[name]):
            ratio = kelvo[run] / speed
            cells.append('%15.2f  %7.2fx' % (speed / 1e6, ratio) if name != 'Kelvo' else '%15.2f  %8s' %
                         (speed / 1e6, ''))
        note = '' if judged or name == 'Kelvo' else '  (shown, not judged)'
        print('%-10s %-15s %s%s' % (name, package or '', '  '.join(cells), note))
    judged = [(name, speeds[name]) for name, _, _, j in engines if j]
    if judged:
        least = min(min(k / s for k, s in zip(kelvo, peer)) for _, peer in judged)
        print('\nleast ratio to a judged peer: %.2fx (goal %.1fx)' % (least, GOAL))
    return 0


if __name__ == '__main__':
    sys.exit(main())
