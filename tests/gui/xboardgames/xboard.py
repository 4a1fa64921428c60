"""One match under xboard on a virtual X screen (Xvfb), in a process group of its own, and the ending
of every match still playing when the harness ends or is stopped."""

import os
import shlex
import shutil
import signal
import subprocess
import sys
import threading
import time
from pathlib import Path

from .records import OPPONENT_FAILURE

# The virtual screen: the board that xboard draws fits in it with room to spare.
SCREEN = "1280x1024x24"

# Set when the harness ends or is stopped: no match starts after it.
STOP = threading.Event()
# The matches playing, {process group: folder}, and the display number the next one tries first.
_running = {}
_running_lock = threading.Lock()
_display = [100]


def stop_all():
    """Ends every match still playing."""
    STOP.set()
    with _running_lock:
        running = dict(_running)
    end_matches(running)


def end_matches(running):
    """Ends matches, {process group: folder}, with all their processes, and marks their folders:
    xboard may hang in its handler of SIGTERM, so what is left is killed."""
    for folder in running.values():
        (folder / "stopped").write_text("the harness stopped\n")
    for sig in (signal.SIGTERM, signal.SIGKILL):
        for group in running:
            try:
                os.killpg(group, sig)
            except ProcessLookupError:
                pass
        deadline = time.monotonic() + 3
        while time.monotonic() < deadline and any(_alive(g) for g in running):
            time.sleep(0.1)


def _alive(group):
    try:
        os.killpg(group, 0)
        return True
    except ProcessLookupError:
        return False


def write_wrapper(folder, engine):
    """The engine runs under a wrapper that records its exit status and ignores the SIGINT that xboard
    sends to interrupt an engine, as the engine itself does. xboard ends an engine with SIGTERM after
    "quit": the wrapper waits for the engine's own end then. The engine writes straight to xboard: no
    process between them may delay a move on the clock. It keeps the user's home folder (Wine keeps
    its Windows there)."""
    wrapper = folder / "engine.sh"
    wrapper.write_text("#!/bin/sh\ntrap '' INT\ntrap : TERM\n"
                       f"HOME={shlex.quote(os.environ.get('HOME', '/'))}; export HOME\n"
                       f"{shlex.quote(str(engine))}\n"
                       f"echo \"$?\" >> {shlex.quote(str(folder / 'engine-exit.txt'))}\n")
    wrapper.chmod(0o755)
    return wrapper


def play_match(folder, engine, protocol, opponent, games, control, openings=None, screenshot=None):
    """Plays GAMES games of ENGINE (in protocol xboard or uci) against OPPONENT under xboard, the
    colours alternating. Everything the match leaves is in FOLDER."""
    folder = Path(folder)
    for sub in ("engine", "opponent", "home"):
        (folder / sub).mkdir(parents=True, exist_ok=True)
    wrapper = write_wrapper(folder, engine)
    command = opponent.removeprefix("uci:")
    args = ["-fcp", str(wrapper), "-fd", str(folder / "engine")]
    if protocol == "uci":
        args.append("-fUCI")
    args += ["-scp", command, "-sd", str(folder / "opponent")]
    if opponent.startswith("uci:"):
        args.append("-sUCI")
    if openings:
        args += ["-loadPositionFile", str(openings), "-loadPositionIndex", "-2"]
    sounds = [item for name in ("Program", "Move", "Bell", "IcsWin", "IcsLoss", "IcsDraw", "IcsUnfinished",
                                "IcsAlarm") for item in (f"-sound{name}", "")]
    with _running_lock:
        display = _display[0]
        _display[0] = 100 + (_display[0] - 100 + 7) % 700
    server = f"-screen 0 {SCREEN}" + (f" -fbdir {folder}" if screenshot else "")
    xboard = (["xvfb-run", "-a", "-n", str(display), "-s", server, "xboard",
               "-popupExitMessage", "false", "-saveSettingsOnExit", "false"] + sounds + args +
              ["-matchGames", str(games), "-ponderNextMove", "false", "-autoCallFlag", "true",
               "-testLegality", "true", "-testClaims", "true",
               "-adapterCommand", 'polyglot -noini -log true -lf "%fd/polyglot.log" -ec "%fcp" -ed "%fd"',
               "-saveGameFile", str(folder / "games.pgn"), "-debugMode", "true",
               "-nameOfDebugFile", str(folder / "debug.txt")] + shlex.split(control.options))
    # xboard starts polyglot and the opponents from /usr/games; it reads and writes no settings of the
    # user (its home folder is the match's).
    env = dict(os.environ, PATH="/usr/games:" + os.environ.get("PATH", ""), HOME=str(folder / "home"))
    if STOP.is_set():
        return
    with open(folder / "xboard.txt", "w") as log:
        process = subprocess.Popen(xboard, cwd=folder, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, start_new_session=True)
    with _running_lock:
        _running[process.pid] = folder
    (folder / "pid").write_text(f"{process.pid}\n")
    deadline = time.monotonic() + 120 + games * 90
    failed_at = None
    next_shot = time.monotonic() + 20
    debug = DebugWatch(folder / "debug.txt")
    try:
        while process.poll() is None:
            now = time.monotonic()
            if STOP.is_set() or now > deadline or (failed_at and now > failed_at + 15):
                end_matches({process.pid: folder})
                break
            # An opponent that dies leaves xboard waiting for it for good: once its adapter has
            # reported the death and xboard has scored the game being played, the match is ended.
            if failed_at is None and any(OPPONENT_FAILURE.match(line) for line in debug.new_lines()):
                failed_at = now
            if screenshot and now > next_shot and (folder / "Xvfb_screen0").exists():
                shutil.copyfile(folder / "Xvfb_screen0", folder / "screen.xwd")
                next_shot = now + 10
            time.sleep(1)
        process.wait()
    finally:
        with _running_lock:
            _running.pop(process.pid, None)


class DebugWatch:
    """The lines that a growing file gains."""
    def __init__(self, path):
        self.path, self.offset, self.rest = path, 0, b""

    def new_lines(self):
        try:
            with open(self.path, "rb") as file:
                file.seek(self.offset)
                data = self.rest + file.read()
        except OSError:
            return []
        self.offset += len(data) - len(self.rest)
        *lines, self.rest = data.split(b"\n")
        return [line.decode(errors="replace") for line in lines]


def save_screenshot(xwd, png):
    """Xvfb's screen, an XWD picture, as a PNG picture, by ImageMagick."""
    try:
        subprocess.run(["convert", f"xwd:{xwd}", f"png:{png}"], check=True)
    except (OSError, subprocess.CalledProcessError) as error:
        print(f"no screenshot: ImageMagick's convert (Debian's imagemagick) failed: {error}", file=sys.stderr)
