#!/usr/bin/env python3
"""Whole games of the engine under the real xboard interface: the command line of the package
xboardgames beside this file (games.py --help tells the commands)."""

import sys
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
from xboardgames.commands import main  # noqa: E402

if __name__ == "__main__":
    sys.exit(main())
