# Whole games of the engine under the real xboard interface, headless under Xvfb, and the engine's
# faults in them. Sourced by match.sh (the short matches of the tests) and soak.sh (make soak).
#
# The engine is always xboard's first engine. Its faults are read from what the games leave behind:
# xboard's debug file (every line between xboard and the engines, and each game's end), the saved PGN,
# polyglot's log in UCI mode, and the exit status recorded by the wrapper the engine runs under.

export PATH="/usr/games:$PATH"  # xboard starts polyglot and the opponents from here

# The kinds of fault, in the order of the summaries.
FaultKinds=(illegal-move time-loss crash disconnection refused-line false-claim unfinished)

# play_match FOLDER ENGINE PROTOCOL OPPONENT GAMES [xboard options...]
# Plays GAMES games of ENGINE (protocol xboard or uci, UCI through polyglot) against OPPONENT, an xboard
# engine command or "uci:COMMAND" for a UCI engine, the colours alternating. The options that follow set
# the time control and anything else. Everything the match leaves is in FOLDER.
play_match() {
    local folder=$1 engine=$2 protocol=$3 opponent=$4 games=$5
    shift 5
    mkdir -p "$folder"
    # The wrapper records the engine's exit status; it ignores the SIGINT that xboard sends to interrupt
    # an engine, as the engine itself does. The engine writes straight to its interface: no process
    # between them may delay a move on the clock.
    cat > "$folder/engine.sh" <<EOF
#!/usr/bin/env bash
trap '' INT
"$engine"
echo "\$?" >> "$folder/engine-exit.txt"
EOF
    chmod +x "$folder/engine.sh"
    # Each engine works in a folder of its own, where polyglot, for a UCI engine, keeps its log: in UCI
    # mode the engine's own lines are read from there.
    mkdir -p "$folder/engine" "$folder/opponent"
    local first=(-fcp "$folder/engine.sh" -fd "$folder/engine")
    [ "$protocol" = uci ] && first+=(-fUCI)
    local second=(-scp "${opponent#uci:}" -sd "$folder/opponent")
    [[ $opponent == uci:* ]] && second+=(-sUCI)
    # No sounds (a sound player's complaints are no business of the test), no settings saved, no pondering.
    # timeout runs the match in a process group of its own, whose number is kept in FOLDER/pid.
    (cd "$folder" || exit
    timeout $((120 + games * 90)) xvfb-run -a xboard -noGUI -popupExitMessage false \
        -saveSettingsOnExit false -soundProgram "" -soundMove "" -soundBell "" -soundIcsWin "" \
        -soundIcsLoss "" -soundIcsDraw "" -soundIcsUnfinished "" -soundIcsAlarm "" \
        "${first[@]}" "${second[@]}" -matchGames "$games" -ponderNextMove false \
        -autoCallFlag true -testLegality true -testClaims true \
        -adapterCommand 'polyglot -noini -log true -lf "%fd/polyglot.log" -ec "%fcp" -ed "%fd"' \
        -saveGameFile "$folder/games.pgn" -debugMode true -nameOfDebugFile "$folder/debug.txt" "$@" \
        > "$folder/xboard.txt" 2>&1 &
    match=$!
    echo $match > "$folder/pid"
    end_when_opponent_fails "$folder" $match &
    wait $match)
}

# The line of an opponent's adapter reporting that the opponent died.
OpponentFailure='^[0-9]+ <second *: tellusererror POLYGLOT'

# An opponent that dies leaves xboard waiting for it for good: once its adapter has reported the death
# and xboard has scored the game being played, the match (the process group MATCH) is ended.
end_when_opponent_fails() {
    local folder=$1 match=$2
    while kill -0 "$match" 2>/dev/null; do
        if grep -qE "$OpponentFailure" "$folder/debug.txt" 2>/dev/null; then
            sleep 15
            kill -- "-$match" 2>/dev/null
            return
        fi
        sleep 2
    done
}

# stop_matches FOLDER...: ends the matches still playing in these folders, with all their processes.
stop_matches() {
    local pid
    for pid in $(cat "${@/%//pid}" 2>/dev/null); do kill -- "-$pid" 2>/dev/null; done
}

# match_faults FOLDER GAMES
# One line per game, "game COLOUR RESULT {COMMENT}" (the engine's colour), then one line per fault,
# "fault KIND: DETAIL". The faults:
#   illegal-move   xboard forfeited the engine for a move it refused;
#   time-loss      the engine lost on time (an engine that stops answering loses this way too);
#   crash          the engine's process ended with a failure status or a signal;
#   disconnection  xboard or polyglot lost the connection to the engine during the match;
#   refused-line   the engine refused a line of the interface (a move, a position, a command it rejects);
#   false-claim    xboard refused the engine's claim of a result (mate, repetition, fifty moves, material);
#   unfinished     fewer finished games than asked for, or a game without a result.
# An opponent's death is no fault of the engine: it gives "opponent-failure: DETAIL", the game it ends
# gives "void COLOUR RESULT {COMMENT}" instead of a game line (the engine's faults in it still count),
# and the games it leaves unplayed "unplayed N".
match_faults() {
    local folder=$1 games=$2
    awk -v games="$games" -v opponentFailure="$OpponentFailure" '
        # "New game (N): FIRST-SECOND (w)": the first engine, the one under test, has White; "(b)": Black.
        /^New game \([0-9]+\): / { white = $NF == "(w)" }
        /^[0-9]+ <first *: tellusererror POLYGLOT/ { print "fault disconnection: " substr($0, index($0, "POLYGLOT")) }
        $0 ~ opponentFailure { print "opponent-failure: " substr($0, index($0, "POLYGLOT")); opponentFailed++ }
        /^[0-9]+ >first *: result / {
            line = $0
            sub(/^[0-9]+ >first *: result /, "", line)
            result = line; sub(/ .*/, "", result)
            comment = line; sub(/^[^ ]* */, "", comment)
            colour = white ? "white" : "black"
            if (opponentFailed > voided) {
                print "void " colour " " line
                voided++
            } else {
                print "game " colour " " result " " comment
                finished++
            }
            lost = (result == "1-0" && colour == "black") || (result == "0-1" && colour == "white")
            if (result != "1-0" && result != "0-1" && result != "1/2-1/2") print "fault unfinished: " line
            else if (comment ~ /first chess program|first engine/) print "fault disconnection: " comment
            else if (lost && comment ~ /on time/) print "fault time-loss: " comment
            else if (lost && comment ~ /invalid move|[Ii]llegal move/) print "fault illegal-move: " comment
            else if (lost && comment ~ /[Ff]alse .*claim/) print "fault false-claim: " comment
        }
        END {
            if (finished < games && opponentFailed) print "unplayed " games - finished
            else if (finished < games) print "fault unfinished: " finished " of " games " games finished"
        }
    ' "$folder/debug.txt" 2>/dev/null || echo "fault unfinished: no debug file"
    # Every saved game carries a result.
    grep -h '^\[Result ' "$folder/games.pgn" 2>/dev/null | grep -vE '"(1-0|0-1|1/2-1/2)"' | sed 's/^/fault unfinished: /'
    # The engine's refusals, in either protocol: its lines to xboard, or in UCI mode to polyglot.
    { sed -n 's/^[0-9]* <first *: //p' "$folder/debug.txt"
      sed -n 's/^[0-9.]* Engine->Adapter: //p' "$folder/engine/polyglot.log"; } 2>/dev/null |
        grep -E '^(Illegal move|Illegal position|tellusererror|info string Illegal|Error)' |
        grep -v '^tellusererror POLYGLOT' | sed 's/^/fault refused-line: /'
    local status
    while read -r status; do
        [ "$status" -ne 0 ] && echo "fault crash: exit status $status$([ "$status" -gt 128 ] && echo " (signal $((status - 128)))")"
    done < <(cat "$folder/engine-exit.txt" 2>/dev/null)
}
