#!/usr/bin/env bash
# make deb: the package holds the files of make install under /usr, owned by root, plus the Debian
# documents and the lintian notes; its control file names the version the engine gives, the runtime
# libraries it needs and the interfaces it suggests.
# Usage: deb_package.sh REPOSITORY RELEASE_BUILD_FOLDER
set -u
repo=$1
build=$2
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

repo_make deb DEB_OUT="$work/out" DEB_ROOT="$work/root" || exit 1
repo_make install PREFIX=/usr DESTDIR="$work/stage" || exit 1
packages=("$work"/out/kelvo_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || { fail "no package in $work/out"; exit 1; }
package=${packages[0]}

listing=$(dpkg-deb -c "$package")
in_package=$(grep '^-' <<< "$listing" | awk '{print $6}' | sed 's|^\./|/|' | LC_ALL=C sort)
installed=$( (cd "$work/stage" && find . -type f | sed 's|^\.||'
              printf '%s\n' /usr/share/doc/kelvo/copyright /usr/share/doc/kelvo/changelog.gz \
                            /usr/share/lintian/overrides/kelvo) | LC_ALL=C sort)
[ "$in_package" = "$installed" ] || fail "package files against make install: $(diff <(echo "$installed") <(echo "$in_package"))"
owners=$(awk '{print $2}' <<< "$listing" | sort -u)
[ "$owners" = root/root ] || fail "owners in the package: $owners"

field() { dpkg-deb -f "$package" "$1"; }
engine_version=$(cd "$work" && echo uci | "$work/stage/usr/games/kelvo" | sed -n 's/^id name Kelvo //p')
[ -n "$engine_version" ] && [ "$(field Version)" = "$engine_version" ] \
    || fail "package version '$(field Version)', engine version '$engine_version'"
[ "$(basename "$package")" = "kelvo_${engine_version}_$(dpkg --print-architecture).deb" ] || fail "package name $(basename "$package")"
grep -q 'libstdc++6 (>= ' <<< "$(field Depends)" || fail "Depends: $(field Depends)"
[ "$(field Suggests)" = "xboard, polyglot" ] || fail "Suggests: $(field Suggests)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no maintainer or description"
[ "$(field Installed-Size)" -gt 0 ] 2>/dev/null || fail "Installed-Size: $(field Installed-Size)"

finish
