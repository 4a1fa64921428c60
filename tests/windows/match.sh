#!/usr/bin/env bash
# The Windows engine in real games: started through Wine by the xboard interface, headless under Xvfb,
# against Fairy-Max, in xboard mode and in UCI mode through polyglot. Every game must end with a
# result, with no illegal move, time forfeit or engine error on either side.
# Usage: match.sh WINE-COMMAND... /path/to/kelvo.exe
set -u
export PATH="/usr/games:$PATH"  # xboard runs polyglot from here
engine=$(realpath "${@: -1}")
wine=("${@:1:$#-1}")
games=2
work=$(mktemp -d)
trap "rm -rf \"$work\"" EXIT
failures=0

# The verdict on one match played in the folder: the games file, xboard's messages and its debug log,
# laid out as the Linux matches lay them out.
judge() {
    local name=$1 folder=$2
    local played results bad
    played=$(grep -c '^\[Result ' "$folder/games.pgn" 2>/dev/null)
    results=$(grep -cE '^\[Result "(1-0|0-1|1/2-1/2)"\]' "$folder/games.pgn" 2>/dev/null)
    bad=$(grep -iE 'illegal|forfeit|on time|disconnect|crash|error|exited' "$folder/games.pgn" "$folder/xboard.txt")
    echo "== $name: $played games, $results with a result"
    grep -E '^\[(White|Black|Result) ' "$folder/games.pgn" 2>/dev/null | paste - - -
    grep -oE '\{[^}]*\} (1-0|0-1|1/2-1/2)' "$folder/games.pgn"
    if [ "${played:-0}" -ne "$games" ] || [ "${results:-0}" -ne "$games" ] || [ -n "$bad" ]; then
        echo "FAILED: $name"
        [ -n "$bad" ] && echo "$bad" | head -20
        tail -30 "$folder/debug.txt"
        failures=$((failures + 1))
    fi
    if grep -qE '^[0-9]+ <first *: (Illegal move|tellusererror|info string Illegal)' "$folder/debug.txt"; then
        echo "FAILED: $name: the engine refused a line from the interface"
        failures=$((failures + 1))
    fi
}

# One match: name, then the options that set up the first engine. Wine takes a few seconds to start a
# program, well inside the time xboard gives an engine to answer its first "ping" (polyglot waits for
# "uciok" as long as it takes).
play() {
    local name=$1; shift
    local folder="$work/$name"
    mkdir -p "$folder"
    (cd "$folder" && timeout 600 xvfb-run -a /usr/games/xboard -noGUI -popupExitMessage false \
        "$@" -fd "$folder" -scp /usr/games/fairymax -sd "$folder" \
        -matchGames "$games" -tc 0:15 -inc 0 -mps 0 -autoCallFlag true -testLegality true \
        -saveGameFile "$folder/games.pgn" -debugMode true -nameOfDebugFile "$folder/debug.txt" \
        > "$folder/xboard.txt" 2>&1)
    judge "$name" "$folder"
}

play windows-xboard-mode -fcp "${wine[*]} $engine"
play windows-uci-mode -fcp "${wine[*]} $engine" -fUCI

echo "$((2 - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
