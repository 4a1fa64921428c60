#!/usr/bin/env bash
# The groups of tests, in one place: each is ctest on tests of some labels in the build folder of a
# preset (CMakePresets.json), with what it needs and the Debian packages that bring it.
#   groups.sh run                        (after make release, which trains the release's profile)
#                                        every group whose tools are here; at the end the groups that
#                                        failed, and those skipped with the packages that would run them.
#                                        Under CI (CI=true) nothing may be skipped: a group whose tools
#                                        are missing fails, and so does a test that skips itself.
#   groups.sh install-packages [PKG...]  the packages of every group (and PKG) missing, installed on
#                                        Debian as root; elsewhere nothing is installed.
set -u
# Debian installs xboard and the chess engines in /usr/games, which a root shell may not have on its path.
export PATH="$PATH:/usr/games"
cd "$(dirname "$0")/.."

# Name|title|preset|labels (a regular expression)|needs|Debian packages (PACKAGE:COMMAND: installed only
# where no COMMAND is, as Node.js and npm from other sources conflict with Debian's). Needs: a command, file:PATH,
# probe:NAME (a compile below), label:L=WHAT (the preset's folder has tests labelled L: its CMake
# found WHAT), checked after the build.
groups=(
    "unit|unit tests|dev|unit|label:unit=GoogleTest|libgtest-dev"
    "perft|perft suite|dev|perft|label:perft=GoogleTest|libgtest-dev"
    "tablebase|tablebase suite|dev|tablebase|label:tablebase=Gaviota's-library-and-tables|gaviotatb libgaviotatb-dev libgtest-dev"
    "signature|bench signature|release|signature||"
    "library|what bot and script libraries send|release|library|python3|python3"
    "gui|gui matches|release|gui|python3 xboard fairymax polyglot Xvfb xauth|python3 python3-pil xboard fairymax polyglot xvfb xauth"
    "install|install tests|release|install|mandoc groff dpkg-shlibdeps dpkg-deb xboard Xvfb|mandoc groff-base dpkg-dev xboard xvfb xauth"
    "newuser|new user's build|release|newuser|setpriv|util-linux"
    "sanitize|sanitizer unit tests|sanitize|unit|label:unit=GoogleTest|libgtest-dev"
    "fuzz|fuzz smoke|fuzz|fuzz|probe:fuzzer|clang libclang-rt-14-dev"
    "windows|Windows under Wine|windows|unit|perft|signature|windows|x86_64-w64-mingw32-g++-posix file:/usr/lib/wine/wine64 zip unzip label:unit=GoogleTest|g++-mingw-w64-x86-64-posix wine64 zip unzip googletest python3 xboard fairymax polyglot xvfb xauth"
    "libcxx|clang with libc++|libcxx|unit|signature|probe:libc++ label:unit=GoogleTest|clang libc++-dev libc++abi-dev googletest"
    "aarch64|aarch64 under qemu|aarch64|unit|perft|signature|aarch64-linux-gnu-g++ qemu-aarch64 label:unit=GoogleTest|g++-aarch64-linux-gnu qemu-user googletest"
    "web|WebAssembly engine and page|web|web|emcc node npm chromium python3|emscripten nodejs:node npm:npm chromium fonts-dejavu-core python3"
)

# One group's fields; the labels may hold "|" themselves, so they are what lies between the third
# field and the last two.
split() {
    local rest
    IFS='|' read -r name title preset rest <<< "$1"
    packages=${rest##*|}
    rest=${rest%|*}
    needs=${rest##*|}
    labels=${rest%|*}
}

if [ "${1:-}" = install-packages ]; then
    shift
    wanted=("$@")
    for group in "${groups[@]}"; do split "$group"; wanted+=($packages); done
    [ -f /etc/debian_version ] && command -v apt-get > /dev/null && [ "$(id -u)" = 0 ] || exit 0
    missing=$(for p in $(printf '%s\n' "${wanted[@]}" | sort -u); do
        case $p in *:*) command -v "${p#*:}" > /dev/null && continue; p=${p%:*} ;; esac
        dpkg-query -W -f='${Status}\n' "$p" 2> /dev/null | grep -q 'install ok installed' || echo "$p"; done)
    [ -z "$missing" ] && exit 0
    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
    exit
fi
[ "${1:-}" = run ] || { echo "usage: groups.sh run | install-packages [PACKAGE...]" >&2; exit 2; }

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
# What of a group's needs is missing: those known before the build, or (after) the labels.
missing() {
    local need label when=$1
    for need in $needs; do
        case $when:$need in
        after:label:*)
            label=${need#label:}
            ctest --preset "$preset" -N -L "^${label%%=*}\$" 2> /dev/null | grep -q '^Total Tests: [1-9]' \
                || echo "${label#*=}" | tr '-' ' ' ;;
        before:file:*) [ -e "${need#file:}" ] || echo "${need#file:}" ;;
        before:probe:*) probe "${need#probe:}" || echo "clang++ with ${need#probe:}" ;;
        before:label:* | after:*) ;;
        *) command -v "$need" > /dev/null || echo "$need" ;;
        esac
    done | paste -sd ' ' -
}
# A preset's folder configured and built, once per run; a failed one stays failed.
declare -A built
build() {
    if [ -z "${built[$preset]:-}" ]; then
        echo "==== building preset $preset"
        if cmake --preset "$preset" > "$work/configure.txt" 2>&1 || { cat "$work/configure.txt"; false; }; then
            cmake --build --preset "$preset" && built[$preset]=ok || built[$preset]=failed
        else
            built[$preset]=failed
        fi
    fi
    [ "${built[$preset]}" = ok ]
}
failed=() skipped=()
skip() {
    skipped+=("$title: missing $1 (Debian: $packages)")
    [ "${CI:-}" = true ] && failed+=("$title (missing $1 under CI)")
}
for group in "${groups[@]}"; do
    split "$group"
    absent=$(missing before)
    [ -z "$absent" ] || { skip "$absent"; continue; }
    build || { failed+=("$title (the $preset build)"); continue; }
    absent=$(missing after)
    [ -z "$absent" ] || { skip "$absent"; continue; }
    echo "==== $title"
    ctest --preset "$preset" -L "^($labels)\$" 2>&1 | tee "$work/ctest.txt"
    [ "${PIPESTATUS[0]}" = 0 ] || failed+=("$title")
    if [ "${CI:-}" = true ] && grep -q '\*\*\*Skipped' "$work/ctest.txt"; then
        failed+=("$title: a test skipped itself under CI")
    fi
done

echo "==== make test"
for line in ${skipped[@]+"${skipped[@]}"}; do echo "skipped: $line"; done
for line in ${failed[@]+"${failed[@]}"}; do echo "FAILED: $line"; done
[ ${#failed[@]} -eq 0 ] && echo "every group run passed"
[ ${#failed[@]} -eq 0 ]
