#!/usr/bin/env bash
# Installing and packing the programs of a build folder.
#   package.sh install RELEASE PREFIX DESTDIR             the programs, manual pages, xboard plugin files
#                                                         and the data folder (default kelvo.cfg, book.bk)
#   package.sh install-tablebases RELEASE PREFIX DESTDIR [SIGNATURE...]
#   package.sh uninstall RELEASE PREFIX DESTDIR           all of it, tablebases included
#   package.sh deb RELEASE PREFIX DESTDIR [OUT]           the Debian package (PREFIX and DESTDIR unused),
#                                                         staged in DEB_ROOT (default RELEASE/deb-root)
#   package.sh zip BUILD [OUT]                            the Windows zip of a MinGW build folder
#   package.sh test-zip BUILD NATIVE_BOOK                 that zip's files; its book equal to the native one
# The engine reads its files from its working folder, so the installation gives it one: the data folder,
# where the xboard plugin files start it. The version is the one the engine gives for its name.
set -eu
self=$(realpath "$0")
command=$1 build=$(realpath -m "$2")
cd "$(dirname "$self")/.."
PROGRAMS=(kelvo kelvo-book kelvo-tbgen)
TABLEBASE_FILES=('*.ftw' '*.ftb' '*.bbw' '*.bbb')
VERSION=$(sed -n 's/.*EngineName = "Kelvo \([0-9.]*\)".*/\1/p' src/control/version.h)

if [ "$command" = zip ] || [ "$command" = test-zip ]; then
    arch=$(sed -n 's/^set(CMAKE_SYSTEM_PROCESSOR "\(.*\)")$/\1/p' "$build"/CMakeFiles/*/CMakeSystem.cmake | head -1)
    [ "$arch" = x86_64 ] && arch=x86-64
    zip=$(realpath -m "${3:-build}")/kelvo-$VERSION-windows-$arch.zip
    [ "$command" = test-zip ] && zip=$(mktemp -d)/$(basename "$zip")
    # The readme and the licence with Windows line ends; the programs and the book at the top of the zip.
    sed -e "s/@VERSION@/$VERSION/" -e "s/@ARCH@/$arch/" -e 's/$/\r/' dist/windows/README.txt > "$build/README.txt"
    sed -e 's/$/\r/' COPYING > "$build/COPYING.txt"
    # A build that cannot run its own book builder takes the native book: the same bytes.
    book=$build/book.bk
    [ -f "$book" ] || book=build/dev/book.bk
    rm -f "$zip"
    (cd "$build" && zip -q -X "$zip" "${PROGRAMS[@]/%/.exe}" README.txt COPYING.txt)
    zip -q -X -j "$zip" "$book"
    unzip -l "$zip"
    if [ "$command" = test-zip ]; then
        [ "$(basename "$zip")" = "kelvo-$VERSION-windows-x86-64.zip" ] || { echo "FAILED: the zip is named $(basename "$zip")"; exit 1; }
        listing=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
        [ "$listing" = "COPYING.txt README.txt book.bk kelvo-book.exe kelvo-tbgen.exe kelvo.exe " ] || { echo "FAILED: zip holds $listing"; exit 1; }
        cmp "$build/book.bk" "$3" || { echo "FAILED: the Windows book builder's book differs from $3"; exit 1; }
        rm -rf "$(dirname "$zip")"
    fi
    exit 0
fi

prefix=$3 destdir=$4
shift 4
bin=$prefix/games data=$prefix/share/games/kelvo plugins=$prefix/share/games/plugins man6=$prefix/share/man/man6
stage=$destdir$prefix

case $command in
install)
    # The engine writes its default configuration when it starts in a folder without one.
    cfg=$(mktemp -d)
    (cd "$cfg" && echo quit | "$build/kelvo" > /dev/null)
    install -d "$destdir$bin" "$destdir$data" "$destdir$man6" "$destdir$plugins/xboard" "$destdir$plugins/uci"
    install -m 755 "${PROGRAMS[@]/#/$build/}" "$destdir$bin"
    install -m 644 "$cfg/kelvo.cfg" "$build/book.bk" "$destdir$data"
    rm -rf "$cfg"
    for page in "${PROGRAMS[@]}"; do
        sed -e "s|@VERSION@|$VERSION|g" -e "s|@BINDIR@|$bin|g" -e "s|@DATADIR@|$data|g" -e "s|@PLUGINDIR@|$plugins|g" \
            "man/$page.6" | gzip -9n > "$destdir$man6/$page.6.gz"
        chmod 644 "$destdir$man6/$page.6.gz"
    done
    for protocol in xboard uci; do
        printf 'plugin spec 0.0\ncd %s;%s\nchess\n' "$data" "$bin/kelvo" > "$destdir$plugins/$protocol/kelvo.eng"
        chmod 644 "$destdir$plugins/$protocol/kelvo.eng"
    done ;;
install-tablebases)
    "$build/kelvo-tbgen" --dir "$destdir$data" "$@" ;;
uninstall)
    for program in "${PROGRAMS[@]}"; do rm -f "$destdir$bin/$program" "$destdir$man6/$program.6.gz"; done
    rm -f "$destdir$plugins/xboard/kelvo.eng" "$destdir$plugins/uci/kelvo.eng" "$destdir$data/kelvo.cfg" "$destdir$data/book.bk"
    for pattern in "${TABLEBASE_FILES[@]}"; do rm -f "$destdir$data"/$pattern; done
    rmdir "$destdir$data" "$destdir$plugins/xboard" "$destdir$plugins/uci" "$destdir$plugins" \
        "$destdir$prefix/share/games" "$destdir$man6" 2>/dev/null || true ;;
deb)
    # The files of make install under /usr, stripped, with the package's own documents. It is a native
    # package (no Debian revision), so its changelog is changelog.gz. dpkg-shlibdeps finds the runtime
    # libraries; it wants a debian/control in the folder it runs in, and an empty one serves.
    out=${1:-.} root=${DEB_ROOT:-$build/deb-root}
    arch=$(dpkg --print-architecture)
    rm -rf "$root" "$root-shlibdeps"
    "$self" install "$build" /usr "$(realpath -m "$root")"
    strip --remove-section=.comment --remove-section=.note "${PROGRAMS[@]/#/$root/usr/games/}"
    install -d "$root/DEBIAN" "$root/usr/share/doc/kelvo" "$root/usr/share/lintian/overrides"
    install -m 644 packaging/copyright "$root/usr/share/doc/kelvo/copyright"
    gzip -9n < packaging/changelog > "$root/usr/share/doc/kelvo/changelog.gz"
    install -m 644 packaging/lintian-overrides "$root/usr/share/lintian/overrides/kelvo"
    install -m 755 packaging/postinst packaging/prerm "$root/DEBIAN"
    (cd "$root" && find usr -type f | sort | xargs md5sum > DEBIAN/md5sums)
    mkdir -p "$root-shlibdeps/debian" && touch "$root-shlibdeps/debian/control"
    depends=$(cd "$root-shlibdeps" && dpkg-shlibdeps -O "${PROGRAMS[@]/#/$(realpath "$root")/usr/games/}" | sed -n 's/^shlibs:Depends=//p')
    sed -e "s|@VERSION@|$VERSION|" -e "s|@ARCH@|$arch|" -e "s|@DEPENDS@|$depends|" \
        -e "s|@SIZE@|$(du -sk --exclude=DEBIAN "$root" | cut -f1)|" packaging/control > "$root/DEBIAN/control"
    mkdir -p "$out"
    dpkg-deb --root-owner-group --build "$root" "$out/kelvo_${VERSION}_$arch.deb" ;;
*)
    echo "package.sh: unknown command $command" >&2
    exit 2 ;;
esac
