#!/usr/bin/env bash
# A new user's first build: the repository's files alone (no .git, nothing beside them) copied to a
# temporary folder and owned by an unprivileged user (nobody, when this runs as root), who runs
# make EXE=... with two jobs and then "EXE bench". The build must succeed without starting any package
# manager (each one on PATH is a stand-in that records the call and fails, and the build files name
# none by an absolute path), and the bench's last line must give the signature's node count.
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
