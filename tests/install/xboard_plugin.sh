#!/usr/bin/env bash
# xboard's engine list: with the staged installation of make install in place of /usr/local, xboard
# run headless with -autoInstall in an empty home folder adds Kelvo from the plugin files, once for each
# protocol, started in the data folder.
#
# xboard looks for plugin files only in /usr/local/share/games/plugins and /usr/share/games/plugins,
# and for its settings in the home folder of the user's password entry. So the test runs in a user and
# mount namespace of its own (no root needed): the staging folder is mounted over /usr/local and an
# empty folder over the home folder, for this process tree only; the system is not changed.
# xboard scans the plugin folders while it builds its window, after -autoClose would have ended it, so
# the test waits for xboard to start its first engine (a stand-in that only says it started) and ends
# xboard with SIGTERM, on which it saves its settings like on a normal exit.
# Usage: xboard_plugin.sh REPOSITORY RELEASE_BUILD_FOLDER
set -u
repo=$1
build=$2
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if ! unshare -r -m true 2>/dev/null; then
    echo "SKIPPED: this system gives no user namespaces (unshare -r -m)"
    exit 77
fi
repo_make DESTDIR="$work/stage" install || exit 1
mkdir -p "$work/home"
printf '#!/bin/sh\ntouch "%s/started"\nexec cat > /dev/null\n' "$work" > "$work/stand-in"
chmod +x "$work/stand-in"

# Inside the namespace: the mounts, then xboard under Xvfb until it has started its first engine.
cat > "$work/inside.sh" <<'INSIDE'
set -u
work=$1
mount --bind "$work/stage/usr/local" /usr/local
mount --bind "$work/home" "$(getent passwd "$(id -u)" | cut -d: -f6)"
timeout 120 xvfb-run -a bash "$work/xboard.sh" "$work"
INSIDE
# xboard's SIGTERM handler now and then deadlocks (it is not safe against a signal that arrives in the
# middle of its own work): a run still going 10 s after the signal is killed, without its settings,
# and tried again.
cat > "$work/xboard.sh" <<'XBOARD'
work=$1
for attempt in 1 2 3; do
    rm -f "$work/started" "$work/home/.xboardrc"
    /usr/games/xboard -autoInstall ALL -fcp "$work/stand-in" > "$work/xboard.txt" 2>&1 &
    pid=$!
    for i in $(seq 300); do [ -e "$work/started" ] && break; sleep 0.1; done
    sleep 0.5
    kill -TERM $pid
    for i in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
    kill -0 $pid 2>/dev/null || break
    echo "xboard hung on SIGTERM (attempt $attempt)" >&2
    kill -KILL $pid
    wait $pid
done
wait $pid
XBOARD
(cd "$work" && HOME="$work/home" unshare -r -m bash "$work/inside.sh" "$work")
settings=$work/home/.xboardrc
[ -e "$work/started" ] || { fail "xboard did not start"; cat "$work/xboard.txt"; exit 1; }
[ -s "$settings" ] || { fail "xboard wrote no settings file"; cat "$work/xboard.txt"; exit 1; }

# The engine list, one entry a line, between "-firstChessProgramNames {" and "}".
engines=$(sed -n '/^-firstChessProgramNames {/,/^}/p' "$settings")
echo "$engines"
for entry in '/usr/local/games/kelvo -fd /usr/local/share/games/kelvo' \
             '/usr/local/games/kelvo -fd /usr/local/share/games/kelvo -fUCI'; do
    [ "$(grep -cxF "$entry" <<< "$engines")" -eq 1 ] || fail "no line '$entry'"
done
finish
