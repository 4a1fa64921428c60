#!/usr/bin/env bash
# A new user's first build: the repository's files alone (no .git, nothing beside them) copied to a
# temporary folder and owned by an unprivileged user (nobody, when this runs as root), who types the
# commands of the README's quick start as it shows them, then builds as OpenBench does (make EXE=...)
# and runs "EXE bench". No package manager may start (each one on PATH is a stand-in that records the
# call and fails, and the build files name none by an absolute path); the engine the quick start
# starts in play/ must play its first move from the book there; the bench's last line must give the
# signature's node count.
# Usage: new_user.sh REPOSITORY
set -u
repo=$(realpath "$1")
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
chmod 755 "$work"

# The files a clone or an archive of the repository holds, as they are in the working tree.
mkdir "$work/kelvo" "$work/home" "$work/shims"
if git -C "$repo" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    (cd "$repo" && git ls-files -z | tar --null --ignore-failed-read -T - -cf -) | tar -xf - -C "$work/kelvo"
else
    (cd "$repo" && tar --exclude=./.git --exclude=./build --exclude=./play -cf - .) | tar -xf - -C "$work/kelvo"
fi
[ -f "$work/kelvo/Makefile" ] && [ ! -e "$work/kelvo/.git" ] || { fail "the copy of $repo"; exit 1; }

managers=(apt-get apt aptitude dpkg dpkg-query dnf yum zypper pacman brew port)
for manager in "${managers[@]}"; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\nexit 1\n' "$manager" "$work/home" > "$work/shims/$manager"
    chmod 755 "$work/shims/$manager"
done
pattern=$(IFS='|'; echo "${managers[*]}")
absolute=$(cd "$work/kelvo" && grep -nE "/($pattern)([[:space:]]|\$)" Makefile CMakeLists.txt cmake/*)
[ -z "$absolute" ] || fail "a package manager by its absolute path: $absolute"

as_user=()
if [ "$(id -u)" = 0 ]; then
    chown -R nobody:nogroup "$work/kelvo" "$work/home"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
in_session() {
    (cd "$work/kelvo" && "${as_user[@]}" env -i HOME="$work/home" PATH="$work/shims:/usr/local/bin:/usr/bin:/bin" "$@")
}

# The quick start's commands: the code block after the README's "Build and test" line, each line one
# command and its comment. "make test" is left out: it runs the suite this test belongs to. The engine
# a command starts gets a UCI game's first lines.
mapfile -t commands < <(awk '/^\*\*Build and test/ {found = 1} found && /^```/ {if (inside) exit; inside = 1; next}
                             inside {sub(/ *#.*/, ""); if ($0 != "") print}' "$work/kelvo/README.md")
[ ${#commands[@]} -gt 0 ] || fail "no quick-start commands found in README.md"
printf 'uci\nposition startpos\ngo wtime 60000 btime 60000\nquit\n' > "$work/session.txt"
for command in "${commands[@]}"; do
    [ "$command" = "make test" ] && continue
    echo "\$ $command" >> "$work/quick-start.txt"
    in_session bash -c "$command" < "$work/session.txt" >> "$work/quick-start.txt" 2>&1 \
        || { tail -40 "$work/quick-start.txt"; fail "the quick start's $command"; }
done
# A move from the book comes at once, announced and scored at depth 0, with no search line before it.
grep -q '^info string book move ' "$work/quick-start.txt" && grep -q '^bestmove ' "$work/quick-start.txt" \
    && grep -q '^info depth 0 .* score cp ' "$work/quick-start.txt" && ! grep -q '^info depth [1-9]' "$work/quick-start.txt" \
    || fail "the engine in play/ played no book move: $(grep -E '^(info depth|bestmove)' "$work/quick-start.txt" | tail -3)"
[ -f "$work/kelvo/play/kelvo.cfg" ] || fail "the engine wrote no kelvo.cfg into play/"

engine=$work/kelvo/kelvo-new-user
in_session make -j2 EXE="$engine" > "$work/make.txt" 2>&1 || { tail -40 "$work/make.txt"; fail "make EXE=..."; }
[ -x "$engine" ] || fail "make EXE=... left no engine at $engine"
[ ! -e "$work/home/calls" ] || fail "package managers started: $(cat "$work/home/calls")"

# The bench as a tester runs it, from a fresh folder of the user's: "<nodes> nodes <speed> nps" last.
expected=$(sed -nE 's/.*ExpectedSignature = ([0-9]+);.*/\1/p' "$work/kelvo/src/tools/searchbench.h")
mkdir "$work/home/bench" && chown --reference="$work/home" "$work/home/bench"
last=$(cd "$work/home/bench" && "${as_user[@]}" "$engine" bench < /dev/null | tail -n 1)
nodes=$(sed -nE 's/^([0-9]+) nodes [0-9]+ nps$/\1/p' <<< "$last")
[ -n "$expected" ] && [ "$nodes" = "$expected" ] || fail "bench: '$last', the signature is '$expected'"

finish
