#!/usr/bin/env bash
# A soak of whole games: the engine plays many short games under the real xboard interface, headless,
# against the engines of Debian's packages, in both of its protocols (UCI through polyglot), at the
# time controls that run closest to the flag: an increment, moves per period, and sudden death.
# It prints one summary and fails if any game shows a fault of the engine.
# Usage: soak.sh /path/to/kelvo [games]   (default: SOAK_GAMES, else 100; SOAK_JOBS matches at once, 2)
set -u
# Bash reads a script while it runs it: the soak is one block, read whole before it starts, so that
# editing this file during a soak changes nothing.
{
here=$(dirname "$(realpath "$0")")
source "$here/xboard-games.sh"
total=${2:-${SOAK_GAMES:-100}}
jobs=${SOAK_JOBS:-2}
openings=$(realpath "$here/../../../shared/data/openings.epd" 2>/dev/null)
work=$(mktemp -d)
stopping() {
    for round in 1 2 3; do
        kill $(jobs -p) 2>/dev/null
        stop_matches "$work"/match-*
        sleep 1
    done
    rm -rf "$work"
}
trap stopping EXIT
trap 'exit 1' INT TERM
# A copy of the engine, so that a build during the soak changes nothing.
cp "$1" "$work/kelvo"

# Opponents: xboard engines, and GNU Chess as a UCI engine (its xboard mode answers nothing until its
# input ends when it runs on a pipe).
opponents=(fairymax phalanx sjeng "uci:gnuchess -u")
protocols=(xboard uci)
# Time controls as xboard options, and their names in the summary.
# An increment of -1 leaves xboard's classical control, moves per period, in force.
controls=("-tc 0:01 -inc 0.1 -mps 0" "-tc 0:03 -inc -1 -mps 20" "-tc 0:04 -inc 0 -mps 0")
controlNames=("1 s + 0.1 s a move" "20 moves in 3 s" "4 s a game")

# One match for every opponent, protocol and time control, the games shared out as evenly as they go;
# each match starts its games from its own slice of the opening positions, each opening played with
# both colours.
matches=()
count=$((${#opponents[@]} * ${#protocols[@]} * ${#controls[@]}))
index=0
for o in "${opponents[@]}"; do
    for p in "${protocols[@]}"; do
        for c in "${!controls[@]}"; do
            games=$(((total * (index + 1)) / count - (total * index) / count))
            [ "$games" -gt 0 ] && matches+=("$index|$o|$p|$c|$games")
            index=$((index + 1))
        done
    done
done

# An opponent that dies ends its match early; the games it left are played in a new match, up to
# three times. Part P of match I is played in match-I.P.
run_match() {
    local index opponent protocol control games
    IFS='|' read -r index opponent protocol control games <<< "$1"
    local start=()
    if [ -n "$openings" ]; then
        local lines=$(((games + 1) / 2))
        awk -v from=$((index * 7 + 1)) -v n="$lines" 'NR >= from && NR < from + n' "$openings" > "$work/openings-$index.fen"
        [ -s "$work/openings-$index.fen" ] && start=(-loadPositionFile "$work/openings-$index.fen" -loadPositionIndex -2)
    fi
    local left=$games part=0 folder
    while [ "$left" -gt 0 ] && [ "$part" -lt 3 ]; do
        folder="$work/match-$index.$part"
        # shellcheck disable=SC2086
        play_match "$folder" "$work/kelvo" "$protocol" "$opponent" "$left" ${controls[$control]} "${start[@]}"
        match_faults "$folder" "$left" | sed "s/^/$index|${opponent#uci:}|$protocol|$control|/" > "$folder/report.txt"
        left=$(sed -n 's/.*|unplayed //p' "$folder/report.txt")
        left=${left:-0}
        part=$((part + 1))
    done
    [ "$left" -gt 0 ] &&
        echo "$index|${opponent#uci:}|$protocol|$control|fault unfinished: $left games unplayed" >> "$folder/report.txt"
    echo "$(date +%T) match $index: ${opponent#uci:}, $protocol, ${controlNames[$control]}: $games games," \
        "$(cat "$work/match-$index".*/report.txt | grep -c '|fault ') faults" \
        "$(cat "$work/match-$index".*/report.txt | grep -c '|opponent-failure') opponent failures"
}

echo "Soak: $total games in ${#matches[@]} matches, $jobs at a time"
running=0
for m in "${matches[@]}"; do
    run_match "$m" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

cat "$work"/match-*/report.txt > "$work/report.txt" 2>/dev/null
echo
echo "== Soak summary"
awk -F'|' '
    $5 ~ /^game / {
        split($5, w, " ")
        played++
        key = $2
        colour = w[2]; result = w[3]
        if (result == "1/2-1/2") d[key]++
        else if ((result == "1-0") == (colour == "white")) win[key]++
        else loss[key]++
        n[key]++
    }
    END {
        printf "games: %d\n", played
        printf "%-12s %6s %6s %6s %6s   (the engine'"'"'s wins, draws, losses)\n", "opponent", "games", "wins", "draws", "losses"
        for (k in n) printf "%-12s %6d %6d %6d %6d\n", k, n[k], win[k], d[k], loss[k]
    }' "$work/report.txt"
# Games and faults by protocol and time control.
for p in "${protocols[@]}"; do
    for c in "${!controls[@]}"; do
        printf '%-7s %-20s games %4d, time losses %d\n' "$p" "${controlNames[$c]}" \
            "$(grep -cE "^[0-9]+\|[^|]*\|$p\|$c\|game " "$work/report.txt")" \
            "$(grep -cE "^[0-9]+\|[^|]*\|$p\|$c\|fault time-loss" "$work/report.txt")"
    done
done
# Games the opponents' deaths ended or left to later parts: not the engine's.
printf 'opponent failures %d (games voided %d)\n' "$(grep -c '|opponent-failure' "$work/report.txt")" \
    "$(grep -c '|void ' "$work/report.txt")"
faults=0
for kind in "${FaultKinds[@]}"; do
    n=$(grep -c "|fault $kind:" "$work/report.txt")
    faults=$((faults + n))
    printf '%-15s %d\n' "$kind" "$n"
done
# False claims by kind.
grep -o "|fault false-claim: .*" "$work/report.txt" | sed "s/.*claim: *//" | sort | uniq -c
if [ "$faults" -gt 0 ]; then
    echo "FAULTS ($faults):"
    grep '|fault ' "$work/report.txt" | head -40
    # The folders of failed matches are kept for a look.
    keep=$(mktemp -d /tmp/soak-faults.XXXXXX)
    for f in "$work"/match-*; do grep -q '|fault ' "$f/report.txt" && cp -r "$f" "$keep/"; done
    echo "matches with faults kept in $keep"
    exit 1
fi
echo "no faults"
exit 0
}
