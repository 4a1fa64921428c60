#!/usr/bin/env bash
# The groups of tests, in one place: each is ctest on tests of some labels in the build folder of a
# preset (CMakePresets.json), with what it needs and the Debian packages that bring it.
#   groups.sh run                        every group whose tools are here, a few at once (TEST_LANES, by
#                                        default one a core, at most three): each lane takes the next
#                                        group in the list, builds its preset if no lane has (the
#                                        release through make, which trains its profile first) and runs
#                                        its tests on every core. A group's output comes whole when it
#                                        ends, with its time; at the end the groups that failed, and
#                                        those skipped with the packages that would run them. Under CI
#                                        (CI=true) nothing may be skipped: a group whose tools are
#                                        missing fails, and so does a test that skips itself.
#   groups.sh install-packages [PKG...]  the packages of every group (and PKG) missing, installed on
#                                        Debian as root; elsewhere nothing is installed.
set -u
# Debian installs xboard and the chess engines in /usr/games, which a root shell may not have on its path.
export PATH="$PATH:/usr/games"
cd "$(dirname "$0")/.."

# Name|title|preset|labels (a regular expression)|needs|Debian packages (PACKAGE:COMMAND: installed only
# where no COMMAND is, as Node.js and npm from other sources conflict with Debian's). Needs: a command, file:PATH,
# probe:NAME (a compile below), label:L=WHAT (the preset's folder has tests labelled L: its CMake
# found WHAT), checked after the build. The quick groups come first, so that a broken unit test shows
# in the first minutes; the long ones early enough that no lane is left with one at the end, and
# groups of other presets between those of one, so that a lane seldom waits for another's build.
groups=(
    "unit|unit tests|dev|unit|label:unit=GoogleTest|libgtest-dev ccache"
    "signature|bench signature|release|signature||ccache"
    "perft|perft suite|dev|perft|label:perft=GoogleTest|libgtest-dev"
    "tablebase|tablebase suite|dev|tablebase|label:tablebase=Gaviota's-library-and-tables|gaviotatb libgaviotatb-dev libgtest-dev"
    "windows|Windows under Wine|windows-test|unit|perft|signature|windows|x86_64-w64-mingw32-g++-posix file:/usr/lib/wine/wine64 zip unzip label:unit=GoogleTest|g++-mingw-w64-x86-64-posix wine64 zip unzip googletest python3 xboard fairymax polyglot xvfb xauth"
    "library|what bot and script libraries send|release|library|python3|python3"
    "newuser|new user's build|release|newuser|setpriv|util-linux"
    "web|WebAssembly engine and page|web|web|emcc node npm chromium python3|emscripten nodejs:node npm:npm chromium fonts-dejavu-core python3"
    "gui|gui matches|release|gui|python3 xboard fairymax polyglot Xvfb xauth|python3 python3-pil xboard fairymax polyglot xvfb xauth"
    "sanitize|sanitizer unit tests|sanitize|unit|label:unit=GoogleTest|libgtest-dev"
    "aarch64|aarch64 under qemu|aarch64|unit|perft|signature|aarch64-linux-gnu-g++ qemu-aarch64 label:unit=GoogleTest|g++-aarch64-linux-gnu qemu-user googletest"
    "install|install tests|release|install|mandoc groff dpkg-shlibdeps dpkg-deb xboard Xvfb|mandoc groff-base dpkg-dev xboard xvfb xauth"
    "libcxx|clang with libc++|libcxx|unit|signature|probe:libc++ label:unit=GoogleTest|clang libc++-dev libc++abi-dev googletest"
    "fuzz|fuzz smoke|fuzz|fuzz|probe:fuzzer|clang libclang-rt-14-dev"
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

# The processor seconds of this shell's finished children so far (user and system), in processor_s:
# what a build or a group cost, beside the time it took while other lanes ran. (Called in this shell,
# not in a command substitution, whose shell has children of its own.)
processor() {
    local file=$work/times.$BASHPID
    times > "$file"
    processor_s=$(awk 'NR == 2 {split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2]}' "$file")
}
# A lock between the lanes: a folder, which only one of them can make.
lock() { until mkdir "$work/lock.$1" 2> /dev/null; do sleep 0.2; done; }
unlock() { rmdir "$work/lock.$1"; }

# A program that compiles and links: a libFuzzer target, or a program on LLVM's C++ library.
probe() {
    local program="$work/probe.$BASHPID"
    case $1 in
    fuzzer) echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' \
        | clang++ -x c++ -fsanitize=fuzzer,address,undefined -o "$program" - ;;
    libc++) printf '#include <string>\nint main() { return std::string("x").size() - 1; }\n' \
        | clang++ -x c++ -std=c++20 -stdlib=libc++ -o "$program" - && "$program" ;;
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
# A preset's folder configured and built, once per run, at the lowest priority, so that the tests that
# run meanwhile keep the processor their real clocks count on; a failed one stays failed. The Windows and
# web tests compare with the developer build's engine and book. The release is make's: it trains its
# profile first.
build() {
    local target=$1 start=$SECONDS cpu
    case $target in windows-test | web) build dev || return ;; esac
    lock "build.$target"
    if [ ! -f "$work/built.$target" ]; then
        processor
        cpu=$processor_s
        if [ "$target" = release ]; then
            nice -n 19 make --no-print-directory release > "$work/build.$target.log" 2>&1
        else
            cmake --preset "$target" > "$work/build.$target.log" 2>&1 \
                && nice -n 19 cmake --build --preset "$target" >> "$work/build.$target.log" 2>&1
        fi && echo ok > "$work/built.$target" || echo failed > "$work/built.$target"
        if [ "$(cat "$work/built.$target")" = ok ]; then
            processor
            echo "==== built preset $target in $((SECONDS - start)) s, $((processor_s - cpu)) processor-s"
            grep -i 'warning' "$work/build.$target.log"
        else
            echo "==== preset $target failed to build"
            cat "$work/build.$target.log"
        fi
    fi
    unlock "build.$target"
    [ "$(cat "$work/built.$target")" = ok ]
}
# One group, its output into its own log and its result (passed, failed or skipped, and why) into a
# file of its own.
run_group() {
    local index=$1 absent start=$SECONDS
    split "${groups[$index]}"
    result() { echo "$1" > "$work/result.$index"; }
    absent=$(missing before)
    [ -z "$absent" ] || { result "skipped|$absent"; return; }
    build "$preset" || { result "failed|the $preset build"; return; }
    absent=$(missing after)
    [ -z "$absent" ] || { result "skipped|$absent"; return; }
    start=$SECONDS
    local cpu
    processor
    cpu=$processor_s
    echo "==== $title"
    # Tests that time the engine on real clocks (a search of a second, whole games) go ahead of the
    # other groups' tests where the system lets them (as root); the new user's build is a build, and
    # yields the processor to the tests as the presets' builds do.
    local priority=0
    case $name in
    library | gui | windows | web) [ "$(id -u)" = 0 ] && priority=-10 ;;
    newuser) priority=19 ;;
    esac
    nice -n $priority ctest --preset "$preset" --parallel "$jobs" -L "^($labels)\$" > "$work/ctest.$index" 2>&1
    local status=$?
    cat "$work/ctest.$index"
    if [ $status != 0 ]; then
        result "failed|"
    elif [ "${CI:-}" = true ] && grep -q '\*\*\*Skipped' "$work/ctest.$index"; then
        result "failed|a test skipped itself under CI"
    else
        result "passed|"
    fi
    processor
    echo "==== $title: $(cut -d'|' -f1 "$work/result.$index") in $((SECONDS - start)) s, $((processor_s - cpu)) processor-s"
}
# A lane: the next group no lane has taken, until none is left; each group's output printed whole.
lane() {
    local index
    while :; do
        lock queue
        index=$(cat "$work/next")
        echo $((index + 1)) > "$work/next"
        unlock queue
        [ "$index" -lt ${#groups[@]} ] || return 0
        run_group "$index" > "$work/output.$index" 2>&1
        lock output
        cat "$work/output.$index"
        unlock output
    done
}

cores=$(nproc 2> /dev/null || echo 2)
jobs=$cores
lanes=${TEST_LANES:-$((cores < 3 ? cores : 3))}
echo 0 > "$work/next"
start=$SECONDS
for ((l = 0; l < lanes; l++)); do lane & done
wait

processor
echo "==== make test: $((SECONDS - start)) s, $processor_s processor-s, $lanes groups at a time"
failed=() skipped=()
for index in "${!groups[@]}"; do
    split "${groups[$index]}"
    IFS='|' read -r outcome why < "$work/result.$index"
    case $outcome in
    failed) failed+=("$title${why:+ ($why)}") ;;
    skipped)
        skipped+=("$title: missing $why (Debian: $packages)")
        [ "${CI:-}" = true ] && failed+=("$title (missing $why under CI)") ;;
    esac
done
for line in ${skipped[@]+"${skipped[@]}"}; do echo "skipped: $line"; done
for line in ${failed[@]+"${failed[@]}"}; do echo "FAILED: $line"; done
[ ${#failed[@]} -eq 0 ] && echo "every group run passed"
[ ${#failed[@]} -eq 0 ]
