#!/bin/sh
# What a build needs: a C++20 compiler and CMake (the build uses Ninja where it is found, else make).
# Each one missing is named in a line, with the package that brings it on the common systems. Only on
# Debian, run as root, are the missing ones installed: a fresh machine's make run sets itself up.
# Usage: build-tools.sh [COMPILER]   (the compiler CXX names, when it names one)
compiler=$1
have() { command -v "$1" > /dev/null 2>&1; }

missing=
if [ -n "$compiler" ]; then
    have "${compiler%% *}" || missing="compiler"
else
    have c++ || have g++ || have clang++ || missing="compiler"
fi
have cmake || missing="$missing cmake"
[ -z "$missing" ] && exit 0

if [ -z "$compiler" ] && [ -f /etc/debian_version ] && have apt-get && [ "$(id -u)" = 0 ]; then
    packages=
    case $missing in *compiler*) packages=g++ ;; esac
    case $missing in *cmake*) packages="$packages cmake" ;; esac
    have ninja || packages="$packages ninja-build"
    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $packages && exit 0
fi
for tool in $missing; do
    case $tool in
    compiler)
        echo "make: no C++20 compiler${compiler:+ ($compiler)}: install g++ (Debian/Ubuntu), gcc-c++ (Fedora), gcc (Arch) or llvm (Homebrew; or Xcode's command line tools)" ;;
    cmake)
        echo "make: no cmake (3.21 or newer): install cmake (Debian/Ubuntu, Fedora, Arch, Homebrew)" ;;
    esac
done >&2
exit 1
