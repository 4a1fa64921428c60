#!/usr/bin/env bash
# Plays short matches of the engine under the real xboard interface, headless under Xvfb:
# in xboard mode against Fairy-Max, and in UCI mode through polyglot. Every game must end with a
# result, and the engine must show no fault: no illegal move, time loss, crash, lost connection,
# refused line or false claim (xboard-games.sh reads them from what the games leave behind).
# Usage: match.sh /path/to/kelvo [games per match]
set -u
here=$(dirname "$(realpath "$0")")
source "$here/xboard-games.sh"
engine=$(realpath "$1")
games=${2:-2}
work=$(mktemp -d)
trap 'stop_matches "$work"/*; rm -rf "$work"' EXIT
failures=0

# One match: name, protocol.
play() {
    local name=$1 protocol=$2
    local folder="$work/$name"
    play_match "$folder" "$engine" "$protocol" fairymax "$games" -tc 0:20 -inc 0 -mps 0
    local report
    report=$(match_faults "$folder" "$games")
    echo "== $name: $(grep -c '^game ' <<< "$report") games"
    grep '^game ' <<< "$report"
    if grep -q '^fault ' <<< "$report"; then
        echo "FAILED: $name"
        grep '^fault ' <<< "$report" | head -20
        tail -30 "$folder/debug.txt"
        failures=$((failures + 1))
    fi
}

play xboard-mode xboard
play uci-mode uci

echo "$((2 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
