#!/bin/sh
# Builds the Debian package from the build tree and checks it as a Debian
# maintainer would: lintian finds no error, no warning and no info tag but
# those explained below; the package holds what policy and the desktop
# expect; its maintainer is the one the build was configured with; and its
# desktop entry and AppStream metadata validate.
#
# The informational tags lintian still prints, and why they stay:
#   package-contains-documentation-outside-usr-share-doc
#     [usr/share/kestrel/guide/*.html]: the guide pages are data that
#     Kestrel itself opens (the About box links to them when no web site is
#     configured), and policy forbids a program to need anything under
#     /usr/share/doc, which a system may leave out. The same guide is also
#     the help book, kestrel.htb, beside them.
#   hardening-no-fortify-functions [usr/bin/Kestrel]
#     lintian's guess from the imported symbols: Kestrel's only copies of
#     unknown length are inside the C++ library's and the toolkit's string
#     code, which fortifying cannot check, so no __*_chk call is left to
#     see. It is accepted only while the editor is really compiled with
#     _FORTIFY_SOURCE (checked below from the build's own flags).
# Usage: check-deb.sh <build dir> <maintainer it was configured with>
set -eu
build=$1 maintainer=$2
out=$(mktemp -d /tmp/kestrel-deb.XXXXXX)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >"$out/cpack.log" 2>&1 \
    || { cat "$out/cpack.log"; fail "cpack"; }
deb=$(ls "$out"/kestrel_*.deb)

status=0
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" \
    >"$out/lintian.log" 2>&1 || status=$?
cat "$out/lintian.log"
[ $status -eq 0 ] && ! grep -q '^[EW]: ' "$out/lintian.log" \
    || fail "lintian reports errors or warnings, or could not run"
# An info tag that is neither fixed nor explained above (lost hardening
# gives one, for example) fails too.
if grep '^I: ' "$out/lintian.log" \
        | grep -v ' package-contains-documentation-outside-usr-share-doc \[usr/share/kestrel/guide/' \
        | grep -v ' hardening-no-fortify-functions \[usr/bin/Kestrel\]' \
        | grep .; then
    fail "lintian info tags not explained in this test"
fi
# Every library of the editor's folders, and the program's own main.cpp.
flags=$(ls "$build"/editor/CMakeFiles/kestrel_*.dir/flags.make "$build/editor/CMakeFiles/Kestrel.dir/flags.make")
for file in $flags; do
    grep -q -- '-D_FORTIFY_SOURCE=' "$file" \
        || fail "the editor is not compiled with _FORTIFY_SOURCE ($file)"
done

[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] \
    || fail "Maintainer is $(dpkg-deb -f "$deb" Maintainer), not $maintainer"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$out/files"
for f in /usr/bin/Kestrel /usr/bin/tarnic /usr/bin/vessa-run \
         /usr/share/kestrel/kestrel.htb /usr/share/kestrel/guide/index.html \
         /usr/share/kestrel/Lang/es/messages.mo /usr/share/kestrel/Lang/es/wxstd.mo \
         /usr/share/man/man1/tarnic.1.gz /usr/share/man/man1/Kestrel.1.gz \
         /usr/share/man/es/man1/tarnic.1.gz /usr/share/man/es/man1/Kestrel.1.gz \
         /usr/share/man/man1/vessa-run.1.gz /usr/share/man/es/man1/vessa-run.1.gz \
         /usr/share/locale/es/LC_MESSAGES/vessa-run.mo \
         /usr/share/doc/kestrel/examples/multiply.test \
         /usr/share/doc/kestrel/copyright /usr/share/doc/kestrel/changelog.gz \
         /usr/share/applications/kestrel.desktop \
         /usr/share/metainfo/org.example.kestrel.metainfo.xml \
         /usr/share/icons/hicolor/64x64/apps/kestrel.png \
         /usr/share/icons/hicolor/128x128/apps/kestrel.png \
         /usr/share/icons/hicolor/scalable/apps/kestrel.svg; do
    grep -qx "$f" "$out/files" || fail "the package lacks $f"
done
! grep -q '^/usr/lib/' "$out/files" || fail "architecture-independent data under /usr/lib"

dpkg-deb -x "$deb" "$out/root"
appstreamcli validate --no-net --pedantic \
    "$out/root/usr/share/metainfo/org.example.kestrel.metainfo.xml" \
    || fail "AppStream metadata"
desktop-file-validate "$out/root/usr/share/applications/kestrel.desktop" \
    || fail "desktop entry"
echo "package OK: $(basename "$deb")"
