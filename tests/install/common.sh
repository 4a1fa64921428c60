# shellcheck shell=bash disable=SC2154  # repo and build are the arguments the sourcing test read
# What the install tests share, sourced by each after it has read its arguments (REPO, and BUILD, the
# release build folder, for those that run make): a temporary folder removed on exit, the failed
# checks counted, make run in the repository, and the closing count.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A failed check: said and counted; the test goes on.
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# make in the repository for the release build folder, its output shown only when it fails (a failed
# check, and a failure status for the caller that cannot go on).
repo_make() {
    make --no-print-directory -C "$repo" RELEASE="$build" "$@" > "$work/make.txt" 2>&1 \
        || { cat "$work/make.txt"; fail "make $*"; return 1; }
}

# The last command of a test: the count of failed checks, and a status of failure if there was one.
finish() {
    echo "$failures failed"
    [ "$failures" -eq 0 ]
}
