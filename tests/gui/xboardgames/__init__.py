"""Whole games of the engine under the real xboard interface, as users run it: xboard draws its board
(on a virtual X screen, Xvfb), the opponents are the engines of Debian's packages, the clocks are real.

Commands:
  games.py match --engine PATH [--opponent NAME] [--protocol xboard|uci] [--control OPTIONS]
                 [--games N] [--jobs J] [--opening K] [--keep DIR] [--screenshot FILE.png]
      Plays N games (default 20) in J matches at once (default 1), each match from its own slice of
      the opening positions (from position K on, default 0), each position with both colours. The
      opponent is an xboard engine command or "uci:COMMAND" for a UCI engine (default phalanx); the
      control is xboard's options (default '-tc 0:05 -inc 0 -mps 0', 5 s a game). Prints every game,
      both sides' time losses with the move at each flag, the faults and the interface cost. Fails
      on any fault of the engine. --keep copies the match folders there; --screenshot saves the
      screen of the first match as a PNG picture near its end (by ImageMagick's convert, of
      Debian's imagemagick; everything else needs Python's standard library only).
  games.py soak --engine PATH [--games N] [--jobs J] [--keep DIR]
      The soak (make soak): N games (default SOAK_GAMES, else 100), J matches at once (SOAK_JOBS,
      else 2), shared out over every opponent (Fairy-Max, Phalanx, Sjeng, GNU Chess as a UCI engine),
      protocol and time control (1 s + 0.1 s a move, 20 moves in 3 s, 4 s and 5 s a game). One
      summary: the engine's results against each opponent; for each control and protocol both sides'
      time losses with the move at each flag and the interface's cost; the faults. Fails on any fault
      of the engine; the folders of the matches with faults are kept.
  games.py gui-test ENGINE [GAMES]
      The short matches of the tests: GAMES games (default 2) against Fairy-Max at 20 s a game, in
      xboard mode and in UCI mode through polyglot. Fails on any fault of the engine.
  games.py report FOLDER...
      Reads the folders of matches already played (kept with --keep) and prints their report.

Every match runs in a fresh temporary folder, with a copy of the engine made first (a build meanwhile
changes nothing), in its own process group: the harness ends them all when it ends or is stopped
(SIGINT, SIGTERM). xboard runs with its animation and highlighting as they come, without pondering,
sounds or saved settings. The engine is always xboard's first engine; UCI mode runs through polyglot.
Everything a match leaves is in its folder: xboard's debug file (every line between xboard and the engines, stamped with
xboard's clock in milliseconds), the saved PGN, polyglot's log in UCI mode, and the exit status that
the wrapper the engine runs under records.

The modules: control (time controls and xboard's charges), records (the readers of a match's
folder), figures (percentiles), xboard (one match under xboard and Xvfb, the processes), plans (the
matches to play and their openings), matches (playing them, keeping their folders), reports (the
printed figures) and commands (the four commands and the command line).

Faults of the engine:
  illegal-move   xboard forfeited the engine for a move it refused;
  time-loss      the engine lost on time (an engine that stops answering loses this way too), but
                 for a flag at sudden death that the interface's charges forced (see interface_flag):
                 such a flag is reported with the time losses, marked "forced";
  crash          the engine's process ended with a failure status or a signal;
  disconnection  xboard or polyglot lost the connection to the engine during the match;
  refused-line   the engine refused a line of the interface (a move, a position, a command);
  false-claim    xboard refused the engine's claim of a result;
  unfinished     fewer finished games than asked for, or a game without a result.
An opponent's death is no fault of the engine: its match is ended, the game it ended is void (the
engine's faults in it still count) and the games it left are played in a new part of the match, up
to three parts.

The interface's cost of a move: the time xboard charged to the side's clock for the move (the "time"
it sent the side before the move, less the "otim" it sent the other side after it, plus the
increment, plus the period's time where a new period began) less the side's own time for the move,
the time of its last thinking line (in UCI mode polyglot passes the engine's "info ... time" lines
on as such lines). The side's search may run on after its last thinking line, so the figure is an
upper bound; the median shows the interface's part. Moves without thinking lines are counted apart. The
report gives, for each side, the median and 90th percentile of the clock charged, of the own time, of
the wait between xboard's last line to the side and its move by xboard's stamps ("seen"), and of the
cost, over all moves and over those made with less than a second on the clock.
"""
