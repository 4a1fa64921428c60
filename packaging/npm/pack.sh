#!/usr/bin/env bash
# The WebAssembly engine as the npm package "kelvo":
#   pack.sh WEB_BUILD STAGE OUT    stages kelvo.js and kelvo.wasm of WEB_BUILD (the folder emscripten wrote
#                                  them to, with the book.bk built there), this folder's files and COPYING
#                                  in STAGE, and writes OUT/kelvo-VERSION.tgz from it with npm pack.
# The version is the one the engine gives for its name. The package has no dependency and no script, so
# npm needs no network for it.
set -eu
here=$(dirname "$(realpath "$0")")
repo=$(realpath "$here/../..")
build=$(realpath "$1") stage=$(realpath -m "$2") out=$(realpath -m "$3")
version=$(sed -n 's/.*EngineName = "Kelvo \([0-9.]*\)".*/\1/p' "$repo/src/control/version.h")
rm -rf "$stage"
mkdir -p "$stage/bin" "$out"
install -m 644 "$build/kelvo.js" "$build/kelvo.wasm" "$build/book.bk" "$here/README.md" "$repo/COPYING" "$stage"
install -m 755 "$here/bin/kelvo.js" "$stage/bin"
sed "s/@VERSION@/$version/" "$here/package.json" > "$stage/package.json"
npm pack "$stage" --pack-destination "$out" --offline --ignore-scripts --no-audit --no-fund --loglevel=error > /dev/null
echo "$out/kelvo-$version.tgz"
