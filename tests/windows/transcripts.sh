#!/usr/bin/env bash
# The Windows engine as an interface sees it, byte for byte, run through Wine in fresh folders:
# protocol lines end in a line feed alone, the perft line and the configuration file in CR LF.
# Usage: transcripts.sh WINE-COMMAND... /path/to/kelvo.exe
set -u
engine=$(realpath "${@: -1}")
wine=("${@:1:$#-1}")
tools=$(dirname "$engine")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAILED: $1"
    failures=$((failures + 1))
}

# Runs the engine in a fresh folder, after the set-up function if one is named, on the given input;
# its output goes to $work/NAME/out. A run that ends with a failure status says so, with the start of
# what Wine or the engine wrote to standard error (Wine has, rarely, failed to start a program).
run() {
    local name=$1 input=$2 setup=${3:-true} status
    mkdir -p "$work/$name"
    (cd "$work/$name" && $setup && printf '%b' "$input" | timeout 120 "${wine[@]}" "$engine" > out 2> err)
    status=$?
    [ "$status" = 0 ] || echo "run $name: status $status; $(head -c 300 "$work/$name/err" 2> /dev/null)"
}

# The whole "uci" block, exactly: every line ends in one line feed, though the interface ends its
# own lines in CR LF.
run uci 'uci\r\nisready\r\nquit\r\n'
printf '%s\n' "id name Kelvo 4.13.1" "id author Drelgan" \
    "option name Hash type spin default  1 min 1 max 256" "option name Phash type spin default 4 min 1 max 8" \
    "option name kelvoegtbpath type string default \\" "option name OwnBook type check default true" "uciok" \
    "readyok" > "$work/uci/expected"
cmp -s "$work/uci/out" "$work/uci/expected" || { fail "uci block"; od -c "$work/uci/out" | head -20; }

# The default configuration file, written with CR LF lines.
printf '%s\r\n' "HashSize=1048576" ";1 unit=32 bytes. Default=32M" "PSize=262144" ";1 unit=16 bytes. Default=4M" \
    "Resign=750" "EGTB_path=\\" "; Default  (\\) - in engine folder" > "$work/uci/expected.cfg"
cmp -s "$work/uci/kelvo.cfg" "$work/uci/expected.cfg" || { fail "default kelvo.cfg"; od -c "$work/uci/kelvo.cfg"; }

# perft through the buffered text output: the line ends in CR LF. The protocol lines after it do not.
run perft 'perft 5\nxboard\nprotover 2\nping 7\nquit\n'
grep -q $'^Depth-5  4865609 nodes .* knps\r$' "$work/perft/out" || { fail "perft 5"; od -c "$work/perft/out" | head; }
grep -q $'^pong 7$' "$work/perft/out" || fail "pong 7 ending in a line feed alone"
[ "$(tr -cd '\r' < "$work/perft/out" | wc -c)" -eq 1 ] || fail "a carriage return outside the perft line"

# A depth-limited search ends in "bestmove".
run search 'uci\nposition startpos moves e2e4\ngo depth 6\nquit\n'
grep -q '^info depth 6 ' "$work/search/out" || fail "search to depth 6"
tail -1 "$work/search/out" | grep -qE '^bestmove [a-h][1-8][a-h][1-8]$' || { fail "search ends in bestmove"; tail -3 "$work/search/out"; }

# The book in the working folder: two lines of 1. Na3, a move no search plays, answered at once.
two_lines_of_na3() { printf '\000\025\015\000\025\015\000' > book.bk; }
run book 'uci\nposition startpos\ngo wtime 60000 btime 60000\nquit\n' two_lines_of_na3
sed -n '/^uciok$/,$p' "$work/book/out" | sed 1d | tr '\n' '|' \
    | grep -qxE 'info string book move b1a3\|info depth 0 time [0-9]+ nodes [0-9]+ score cp -?[0-9]+ pv b1a3 \|bestmove b1a3\|' \
    || { fail "book move"; cat "$work/book/out"; }

# Tablebases made by kelvo-tbgen.exe in a folder named with "\" in kelvo.cfg: the root reads the
# rook ending's mate from them at once.
tables_in_a_subfolder() {
    timeout 300 "${wine[@]}" "$tools/kelvo-tbgen.exe" --dir tables KQK KRK > tbgen.txt 2>&1 &&
        printf '%s\r\n' "HashSize=1048576" "PSize=262144" "Resign=750" 'EGTB_path=.\tables' \
            "; the tables kelvo-tbgen.exe made in the folder tables" > kelvo.cfg
}
run tablebases 'xboard\nprotover 2\npost\nsetboard 8/8/8/4k3/8/8/8/R3K3 w - - 0 1\nsd 4\ngo\nquit\n' tables_in_a_subfolder
grep -qE '^[0-9]+ 327[0-9]{2} ' "$work/tablebases/out" ||
    { fail "tablebase folder"; cat "$work/tablebases/tbgen.txt"; tail -3 "$work/tablebases/out"; }

echo "$failures failed"
[ "$failures" -eq 0 ]
