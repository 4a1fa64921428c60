#!/usr/bin/env python3
"""What the engine layers of bot and script libraries (python-chess, under lichess-bot and most analysis
scripts) and tournament runners send, line for line, and what Kelvo must answer: each "go" with its own
depth limit, fixed times in hundredths of a second, a fixed time that ends inside itself; and with a book
in the folder, analyses that search, book moves that say so with a score, and OwnBook.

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
BLACK_FEN = 'r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 b - - 0 1'
# A small book: two lines or more continue the start position and 1. e4 e5.
BOOK_LINES = ['e2e4 e7e5 g1f3 b8c6', 'e2e4 e7e5 f1c4 g8f6', 'e2e4 c7c5 g1f3', 'd2d4 d7d5 c2c4']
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


def deepest(lines):
    return max(depths(lines), default=0)


def write_book(folder):
    """book.bk: a byte never read, then each line's moves as two square codes (10 * file + rank) and a zero."""
    data = bytearray(1)
    for line in BOOK_LINES:
        for move in line.split():
            data += bytes(10 * (ord(move[i]) - ord('a') + 1) + int(move[i + 1]) for i in (0, 2))
        data.append(0)
    with open(os.path.join(folder, 'book.bk'), 'wb') as book:
        book.write(data)


def scored_line(lines):
    """The last "info" line with a score, as a tournament runner reads it to adjudicate ("info string"
    lines skipped); None when there is none or its score is not a number of centipawns or moves to mate."""
    scored = [line for line in lines if line.startswith('info ') and not line.startswith('info string')
              and ' score ' in line]
    if not scored or not re.search(r' score (cp|mate) -?\d+ ', scored[-1] + ' '):
        return None
    return scored[-1]


def book_move(lines, move):
    """The answer is the book's: an "info string book move" line naming the move, a line of depth 0 with
    the move's score, then the move; no search."""
    return (len(lines) >= 3 and lines[-3] == f'info string book move {move}' and lines[-1] == f'bestmove {move}'
            and re.fullmatch(rf'info depth 0 time \d+ nodes \d+ score cp -?\d+ pv {move} ?', lines[-2])
            and deepest(lines) == 0)


def searched(lines, move):
    return MOVE.match(move) and deepest(lines) > 0 and not any('book move' in line for line in lines)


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


def uci_book(command):
    with tempfile.TemporaryDirectory() as folder:
        write_book(folder)
        engine = Engine(command, folder)
        engine.send('uci')
        lines, _ = engine.until('uciok$')
        check(lines[-3:-1] == ['option name kelvoegtbpath type string default \\',
                               'option name OwnBook type check default true'],
              'uci: OwnBook declared after the three options')
        timed = 'go wtime 60000 btime 60000'
        # Each step: the lines before its "go" ({move}: the move before), the "go", and whether the book
        # answers it, or else the depth the search must reach (None: any). The second and third steps are
        # what python-chess sends for engine.play(board, Limit(time=1.0)), then engine.analyse(board,
        # Limit(depth=12)), which needs a score.
        steps = [(['position startpos'], timed, True, None),
                 (['position startpos'], 'go movetime 1000', True, None),
                 (['position startpos moves {move}'], 'go depth 12', False, 12),
                 (['position startpos'], 'go depth 6', False, 6),
                 (['position startpos'], 'go infinite', False, None),
                 (['setoption name OwnBook value false', 'ucinewgame', 'position startpos'], timed, False, None),
                 (['setoption name OwnBook value true', 'position startpos'], timed, True, None)]
        first_moves = {line.split()[0] for line in BOOK_LINES}
        move = None
        for before, go, from_book, depth in steps:
            sent = [line.format(move=move) for line in before]
            engine.send(*sent)
            lines, move, _ = engine.search(go, 'bestmove ')
            if from_book:
                check(book_move(lines, move) and move in first_moves,
                      f'{sent[0]}, {go}: the book move, announced ({lines[-2:]})')
            else:
                check(searched(lines, move) and depth in (None, deepest(lines)) and any(' score ' in l for l in lines),
                      f'{sent[0]}, {go}: searched to depth {deepest(lines)} with a score ({lines[-2:]})')
        check(engine.close() == 0, 'the engine ends on "quit"')


def compliance(command):
    """A tournament runner's check, with the book in the folder: every "go" gets an info line before its move."""
    with tempfile.TemporaryDirectory() as folder:
        write_book(folder)
        engine = Engine(command, folder)
        engine.send('uci')
        engine.until('uciok$')
        engine.send('isready', 'ucinewgame', 'position startpos', 'isready')
        engine.until('readyok$')
        engine.until('readyok$')
        engine.send('position fen ' + FEN, 'isready')
        engine.until('readyok$')
        # Each step: the lines before its "go", the "go", and whether the runner reads a score there (the
        # book's positions, whose moves come at once).
        steps = [(['position fen ' + FEN], 'go wtime 100', False),
                 (['position fen ' + BLACK_FEN], 'go btime 100', False),
                 (['position fen ' + FEN], 'go wtime 100 winc 100 btime 100 binc 100', False),
                 (['position fen ' + BLACK_FEN], 'go btime 100 binc 100 wtime 100 winc 100', False),
                 (['ucinewgame', 'position startpos'], 'go wtime 100 btime 100', True),
                 (['position startpos moves e2e4 e7e5'], 'go wtime 100 btime 100', True)]
        for before, go, scored in steps:
            engine.send(*before)
            lines, move, _ = engine.search(go, 'bestmove ')
            check(MOVE.match(move) and len(lines) > 1 and lines[-2].startswith('info'),
                  f'{before[-1][:34]}, {go}: an info line, then a move ({lines[-2:]})')
            if scored:
                check(scored_line(lines) is not None and scored_line(lines).endswith(f' pv {move} '),
                      f'{before[-1][:34]}, {go}: a score for the move, as a runner reads it ({lines[-3:]})')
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
    uci_book(command)
    compliance(command)
    xboard(command)
    if failures:
        sys.exit(f'{len(failures)} failed')


if __name__ == '__main__':
    main()
