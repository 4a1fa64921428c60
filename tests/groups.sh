#!/usr/bin/env bash
# make test: each group of tests whose tools this machine has, one after the other; at the end the
# groups that failed, and those skipped for a missing tool with the Debian packages that bring it.
# Under CI (CI=true) nothing is skipped: a group whose tools are missing fails, and so does a test
# that skips itself.
# Usage: groups.sh RELEASE_FOLDER   (MAKE: the make that runs the build targets)
#        groups.sh packages         (the Debian packages of every group, for make deps)
set -u
# Debian installs xboard and the chess engines in /usr/games, which a root shell may not have on its path.
export PATH="$PATH:/usr/games"
cd "$(dirname "$0")/.."

# Name, title, what it needs, Debian packages. Needs: a command, file:PATH, label:L=WHAT (the release
# folder has tests labelled L: its CMake found WHAT), probe:NAME (a compile below).
GTEST_SOURCE=/usr/src/googletest/googletest
groups=(
    "unit|unit tests|label:unit=GoogleTest|libgtest-dev"
    "signature|bench signature||"
    "perft|perft suite|label:perft=GoogleTest|libgtest-dev"
    "tablebase|tablebase suite|label:tablebase=Gaviota's-library-and-tables|gaviotatb libgaviotatb-dev libgtest-dev"
    "gui|gui matches|python3 xboard fairymax polyglot Xvfb xauth|python3 xboard fairymax polyglot xvfb xauth"
    "install|install tests|mandoc groff dpkg-shlibdeps dpkg-deb xboard Xvfb|mandoc groff-base dpkg-dev xboard xvfb xauth"
    "newuser|new user's build|setpriv|util-linux"
    "sanitize|sanitizer unit tests|label:unit=GoogleTest|libgtest-dev"
    "fuzz|fuzz smoke|probe:fuzzer|clang libclang-rt-14-dev"
    "windows|Windows under Wine|x86_64-w64-mingw32-g++-posix file:/usr/lib/wine/wine64 zip unzip file:$GTEST_SOURCE|g++-mingw-w64-x86-64-posix wine64 zip unzip googletest"
    "libcxx|clang with libc++|probe:libc++ file:$GTEST_SOURCE|clang libc++-dev libc++abi-dev googletest"
    "aarch64|aarch64 under qemu|aarch64-linux-gnu-g++ qemu-aarch64 file:$GTEST_SOURCE|g++-aarch64-linux-gnu qemu-user googletest"
    "other|tests of no group||"
)

if [ "${1:-}" = packages ]; then
    for group in "${groups[@]}"; do echo "${group##*|}"; done | tr ' ' '\n' | sort -u | tr '\n' ' '
    exit 0
fi
release=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A program that compiles and links: a libFuzzer target, or a program on LLVM's C++ library.
probe() {
    case $1 in
    fuzzer) echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
        | clang++ -x c++ -fsanitize=fuzzer,address,undefined -o "$work/probe" - ;;
    libc++) printf '#include <string>\nint main() { return std::string("x").size() - 1; }\n' \
        | clang++ -x c++ -std=c++20 -stdlib=libc++ -o "$work/probe" - && "$work/probe" ;;
    esac > /dev/null 2>&1
}
labelled() { ctest --test-dir "$release" -N -L "^$1\$" 2> /dev/null | grep -q '^Total Tests: [1-9]'; }
# What of a group's needs is missing.
missing() {
    local need
    for need in $1; do
        case $need in
        file:*) [ -e "${need#file:}" ] || echo "${need#file:}" ;;
        label:*)
            local label=${need#label:}
            labelled "${label%%=*}" || echo "${label#*=}" | tr '-' ' ' ;;
        probe:*) probe "${need#probe:}" || echo "clang++ with ${need#probe:}" ;;
        *) command -v "$need" > /dev/null || echo "$need" ;;
        esac
    done | paste -sd ' ' -
}
# ctest on the release folder's tests of one label (or of none).
run_label() {
    local select=(-L "^$1\$" --no-tests=error)
    [ "$1" = other ] && select=(-LE '.' --no-tests=ignore)
    ctest --test-dir "$release" --output-on-failure "${select[@]}" 2>&1 | tee "$work/ctest.txt"
    local status=${PIPESTATUS[0]}
    if [ "${CI:-}" = true ] && grep -q '\*\*\*Skipped' "$work/ctest.txt"; then
        echo "FAILED: a test skipped itself under CI"
        return 1
    fi
    return "$status"
}
run_group() {
    case $1 in
    sanitize) $MAKE --no-print-directory sanitize-test ;;
    fuzz) $MAKE --no-print-directory fuzz-smoke ;;
    windows) $MAKE --no-print-directory windows-test ;;
    libcxx) $MAKE --no-print-directory libcxx-test ;;
    aarch64) $MAKE --no-print-directory aarch64-test ;;
    *) run_label "$1" ;;
    esac
}

$MAKE --no-print-directory release-tests || exit 1
failed=() skipped=()
for group in "${groups[@]}"; do
    IFS='|' read -r name title needs packages <<< "$group"
    absent=$(missing "$needs")
    if [ -n "$absent" ]; then
        skipped+=("$title: missing $absent (Debian: $packages)")
        [ "${CI:-}" = true ] && failed+=("$title (missing $absent under CI)")
        continue
    fi
    echo "==== $title"
    run_group "$name" || failed+=("$title")
done

echo "==== make test"
for line in ${skipped[@]+"${skipped[@]}"}; do echo "skipped: $line"; done
for line in ${failed[@]+"${failed[@]}"}; do echo "FAILED: $line"; done
[ ${#failed[@]} -eq 0 ] && echo "every group run passed"
[ ${#failed[@]} -eq 0 ]
