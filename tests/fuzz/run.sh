#!/bin/bash
# Runs each fuzz target for FUZZ_SECONDS (default 3) from its seed corpus, one after the other, and
# prints its executions. New inputs go to a temporary corpus, never into the repository; an input that makes a
# target fail is kept in BUILD/findings and the run fails.
# Usage: [FUZZ_SECONDS=N] run.sh BUILD TARGET...
set -u
build=$1 seconds=${FUZZ_SECONDS:-3}
shift
here=$(cd "$(dirname "$0")" && pwd)
findings=$(realpath -m "$build/findings")
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0 total=0
for target in "$@"; do
    mkdir -p "$work/$target"
    log="$work/$target.log"
    "$build/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=1 -timeout=10 \
        -rss_limit_mb=2048 -detect_leaks=0 -artifact_prefix="$findings/$target-" "$work/$target" "$here/corpus/$target" > "$log" 2>&1
    result=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz $target: ${runs:-0} executions in $seconds s"
    total=$((total + ${runs:-0}))
    if [ $result -ne 0 ]; then
        echo "fuzz $target: FAILED (inputs kept in $findings)"
        grep -E -m 20 'finding:|ERROR|runtime error|SUMMARY' "$log"
        status=1
    fi
done
echo "fuzz: $total executions in all"
exit $status
