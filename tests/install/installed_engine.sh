#!/usr/bin/env bash
# make install into a staging folder: the expected files, manual pages that render without warnings,
# and the installed engine in its data folder: it answers, plays its first move from the installed book
# without searching, and writes nothing there. Then tablebases for one four-man ending go into the same
# data folder and the engine uses them; make uninstall takes every file away again.
# Usage: installed_engine.sh REPOSITORY RELEASE_BUILD_FOLDER
set -u
repo=$1
build=$2
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

repo_make DESTDIR="$work/stage" install
prefix=$work/stage/usr/local
data=$prefix/share/games/kelvo
expected="games/kelvo
games/kelvo-book
games/kelvo-tbgen
share/games/kelvo/book.bk
share/games/kelvo/kelvo.cfg
share/games/plugins/uci/kelvo.eng
share/games/plugins/xboard/kelvo.eng
share/man/man6/kelvo-book.6.gz
share/man/man6/kelvo-tbgen.6.gz
share/man/man6/kelvo.6.gz"
found=$(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$found" = "$expected" ] || fail "installed files: $(diff <(echo "$expected") <(echo "$found"))"
for program in kelvo kelvo-book kelvo-tbgen; do
    [ -x "$prefix/games/$program" ] || fail "$program is not executable"
done
for protocol in xboard uci; do
    plugin=$(cat "$prefix/share/games/plugins/$protocol/kelvo.eng")
    [ "$plugin" = "$(printf 'plugin spec 0.0\ncd /usr/local/share/games/kelvo;/usr/local/games/kelvo\nchess')" ] \
        || fail "the $protocol plugin file reads: $plugin"
done

# Every page renders without a complaint from either formatter.
for page in "$prefix"/share/man/man6/*.6.gz; do
    lint=$(mandoc -T lint "$page" 2>&1)
    [ -z "$lint" ] || fail "mandoc: $lint"
    warnings=$(zcat "$page" | groff -ww -man -Tutf8 -z 2>&1)
    [ -z "$warnings" ] || fail "groff: $warnings"
    grep -q '@[A-Z]*@' <(zcat "$page") && fail "$page keeps a placeholder"
done

# The engine in its data folder, once in each protocol: the first move of a game on the clock comes
# from the book, with no search line before it. The same commands in a folder without a book do search,
# which shows that the check can see a search.
first_moves=$("$prefix/games/kelvo-book" --dump "$data/book.bk" | cut -d' ' -f1 | sort -u)
before=$(cd "$data" && ls -l --time-style=full-iso)
declare -A commands=(
    [uci]=$'uci\nisready\nposition startpos\ngo movetime 500\nquit'
    [xboard]=$'xboard\nprotover 2\npost\nnew\nsd 4\ngo\nquit'
)
# Search lines (UCI "info depth" past the book move's own line of depth 0, xboard thinking output)
# before the engine's move.
search_lines() { sed -E '/^(bestmove|move) /q' | grep -cE '^(info depth [1-9]| *[0-9]+ )'; }
for protocol in uci xboard; do
    output=$(cd "$data" && timeout 60 "$prefix/games/kelvo" <<< "${commands[$protocol]}")
    played=$(grep -E '^(bestmove|move) ' <<< "$output" | head -1 | cut -d' ' -f2)
    grep -qx "$played" <<< "$first_moves" || fail "$protocol: first move '$played' is not a book move"
    searched=$(search_lines <<< "$output")
    [ "$searched" -eq 0 ] || fail "$protocol: $searched search lines before the book move"
    mkdir -p "$work/no-book-$protocol"
    output=$(cd "$work/no-book-$protocol" && timeout 60 "$prefix/games/kelvo" <<< "${commands[$protocol]}")
    searched=$(search_lines <<< "$output")
    [ "$searched" -gt 0 ] || fail "$protocol: no search lines without a book"
done
output=$(cd "$data" && timeout 60 "$prefix/games/kelvo" <<< "${commands[uci]}")
grep -qx 'id name Kelvo [0-9.]*' <<< "$output" || fail "uci: no id line"
grep -qx 'uciok' <<< "$output" && grep -qx 'readyok' <<< "$output" || fail "uci: no uciok and readyok"
[ "$(cd "$data" && ls -l --time-style=full-iso)" = "$before" ] || fail "the engine changed its data folder"

# A rook against a knight: without tables the engine scores it as a small plus, with the tables
# generated into the data folder it reads them (tablebase hits) and knows the position is a draw.
ending=$'uci\nposition fen 8/8/2n5/4k3/8/8/8/R3K3 w - - 0 1\ngo depth 5\nquit'
output=$(cd "$data" && timeout 60 "$prefix/games/kelvo" <<< "$ending")
grep -q ' tbhits ' <<< "$output" && fail "tablebase hits before the tables were installed"
repo_make DESTDIR="$work/stage" install-tablebases TABLEBASES="KQK KRK KRKN"
output=$(cd "$data" && timeout 60 "$prefix/games/kelvo" <<< "$ending")
last=$(grep '^info depth' <<< "$output" | tail -1)
grep -q ' tbhits [1-9]' <<< "$last" || fail "no tablebase hits: $last"
grep -q ' score cp 0 ' <<< "$last" || fail "the drawn ending is not scored 0: $last"

repo_make DESTDIR="$work/stage" uninstall
left=$(find "$work/stage" -type f)
[ -z "$left" ] || fail "make uninstall left: $left"
[ ! -e "$data" ] || fail "make uninstall left the data folder"

finish
