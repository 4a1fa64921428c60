#!/usr/bin/env python3
"""What the engine layers of bot and script libraries (python-chess, under lichess-bot and most analysis
scripts) send, line for line, and what Kelvo must answer: each "go" with its own depth limit, fixed times
in hundredths of a second, and a fixed time that ends inside itself.

    transcripts.py ENGINE [ARGUMENT...]      (node kelvo.js: the WebAssembly engine under Node.js)

The engine runs in a fresh folder, on pipes; every line it writes is read with the time it arrived. A
search's time is taken as such a client takes it: from writing the command that starts it to reading the
move line. Only times that no noise can bring about are asserted: a half-second search that takes more
than a tenth of a second, and a one-second search that is over before the second.
"""
import os
import re
import subprocess
import sys
import tempfile
import queue
import threading
import time

FEN = 'r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 1'
MOVE = re.compile(r'^[a-h][1-8][a-h][1-8][qrbn]?$')
# No line may take longer than this to come; a search of this test takes seconds at most.
PATIENCE = 120
failures = []


def check(condition, what):
    print(('ok      ' if condition else 'FAILED  ') + what)
    if not condition:
        failures.append(what)


class Engine:
    """The engine on pipes, its lines read by a thread as they come, each with its arrival time."""

    def __init__(self, command, folder):
        self.process = subprocess.Popen(command, cwd=folder, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        for line in self.process.stdout:
            self.lines.put((time.monotonic(), line.rstrip('\n')))
        self.lines.put((time.monotonic(), None))

    def send(self, *lines):
        for line in lines:
            self.process.stdin.write(line + '\n')
        self.process.stdin.flush()
        return time.monotonic()

    def until(self, pattern):
        """The lines up to and including the first that matches, and the time that one came."""
        seen = []
        while True:
            arrived, line = self.lines.get(timeout=PATIENCE)
            if line is None:
                raise RuntimeError(f'the engine ended waiting for {pattern!r}; it wrote: {seen[-5:]}')
            seen.append(line)
            if re.match(pattern, line):
                return seen, arrived

    def search(self, start, answer):
        """Sends the command that starts a search; its lines, its move, and the milliseconds it took."""
        began = self.send(start)
        lines, arrived = self.until(answer)
        return lines, lines[-1].split()[1], (arrived - began) * 1000

    def close(self):
        """Sends "quit"; the engine's exit status."""
        self.send('quit')
        return self.process.wait(timeout=10)


def depths(lines):
    return [int(line.split()[2]) for line in lines if line.startswith('info depth ')]


def uci(command):
    with tempfile.TemporaryDirectory() as folder:
        engine = Engine(command, folder)
        engine.send('uci')
        lines, _ = engine.until('uciok$')
        check(any(line.startswith('id name Kelvo') for line in lines), 'uci: "id name" before "uciok"')
        engine.send('setoption name Hash value 16', 'ucinewgame', 'isready')
        engine.until('readyok$')
        engine.send('position fen ' + FEN)
        lines, move, _ = engine.search('go depth 4', 'bestmove ')
        check(MOVE.match(move) and max(depths(lines)) == 4, f'go depth 4: depth 4 and a move ({move})')
        engine.send('position fen ' + FEN)
        lines, move, ms = engine.search('go movetime 1000', 'bestmove ')
        check(MOVE.match(move) and max(depths(lines)) >= 5,
              f'go movetime 1000 after go depth 4: depth {max(depths(lines))}, not cut at 4')
        check(ms < 1000, f'go movetime 1000: the move within the second ({ms:.0f} ms)')
        engine.send('position fen ' + FEN)
        lines, move, ms = engine.search('go movetime 300', 'bestmove ')
        check(MOVE.match(move) and ms > 100 and max(depths(lines)) >= 5,
              f'go movetime 300: a search of its own ({ms:.0f} ms, depth {max(depths(lines))})')
        engine.send('position fen ' + FEN)
        lines, move, _ = engine.search('go wtime 60000 btime 60000 winc 500 binc 500', 'bestmove ')
        check(MOVE.match(move) and max(depths(lines)) > 4,
              f'go wtime 60000 ...: not stopped at depth 4 (depth {max(depths(lines))})')
        check(engine.close() == 0, 'the engine ends on "quit"')


def xboard(command):
    with tempfile.TemporaryDirectory() as folder:
        engine = Engine(command, folder)
        engine.send('xboard', 'protover 2')
        lines, _ = engine.until('feature done=1$')
        check('feature myname="Kelvo' in '\n'.join(lines), 'protover 2: the features, with the name')
        engine.send('new', 'force', 'setboard ' + FEN, 'level 0 0:05 0.5', 'time 500', 'otim 500', 'nopost',
                    'easy')
        lines, move, ms = engine.search('go', 'move ')
        check(MOVE.match(move) and ms < 500 and not depths(lines),
              f'go on 5 s with half a second a move: a move, no thinking ({ms:.0f} ms)')
        engine.send('ping 7')
        engine.until('pong 7$')
        engine.send('force', 'undo', 'sd 3')
        _, move, _ = engine.search('go', 'move ')
        check(MOVE.match(move), f'sd 3: a move ({move})')
        engine.send('undo', 'st 0.5')
        _, move, ms = engine.search('go', 'move ')
        check(MOVE.match(move) and 100 < ms < 500,
              f'st 0.5 after sd 3: half a second, not a depth-3 move ({ms:.0f} ms)')
        engine.send('undo', 'st 1.0')
        _, move, ms = engine.search('go', 'move ')
        check(MOVE.match(move) and 100 < ms < 1000, f'st 1.0: within the second, not ten ({ms:.0f} ms)')
        check(engine.close() == 0, 'the engine ends on "quit"')


def main():
    if len(sys.argv) < 2:
        sys.exit('usage: transcripts.py ENGINE [ARGUMENT...]')
    # The engine runs in a folder of its own: a path given to it is made whole first.
    command = [os.path.abspath(word) if os.path.exists(word) else word for word in sys.argv[1:]]
    uci(command)
    xboard(command)
    if failures:
        sys.exit(f'{len(failures)} failed')


if __name__ == '__main__':
    main()
