#!/bin/sh
# Installs the build into a scratch folder and checks the installed layout:
# the programs in the bin folder, their data in the data folder and nothing
# of it beside the programs, and the installed Kestrel finding it through its
# own path: it starts in Spanish from the stored choice, opens the Spanish
# help with F1 and assembles a source with the tarnic beside it.
# Usage: check-install.sh <build dir> <bin dir> <data dir> <with-display.sh>
set -eu
build=$1 bindir=$2 datadir=$3 display=$4
root=$(mktemp -d /tmp/kestrel-install.XXXXXX)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# An unusual prefix: nothing may depend on /usr.
DESTDIR="$root/dest" cmake --install "$build" --prefix /opt/kestrel-test >/dev/null
usr="$root/dest/opt/kestrel-test"
data="$usr/$datadir"

for f in kestrel.htb guide/index.html guide/messages.html \
         Lang/es/messages.mo Lang/es/wxstd.mo Lang/es/kestrel.htb \
         guide/es/index.html guide/es/messages.html; do
    [ -f "$data/$f" ] || fail "missing $datadir/$f"
done
for p in Kestrel tarnic vessa-run; do
    [ -f "$usr/$bindir/$p" ] && [ -x "$usr/$bindir/$p" ] || fail "$bindir/$p is not a program"
done
[ -x "$usr/libexec/kestrel/kestrel-child-guard" ] || fail "the guard tarnic runs under is not installed"
for f in kestrel.htb guide Lang; do
    [ ! -e "$usr/$bindir/$f" ] || fail "$f installed beside the programs"
done
[ -f "$usr/share/applications/kestrel.desktop" ] || fail "no desktop entry"
[ -f "$usr/share/icons/hicolor/48x48/apps/kestrel.png" ] || fail "no icon"
ls "$usr"/share/doc/kestrel/examples/*.src >/dev/null || fail "no examples"
ls "$usr"/share/doc/kestrel/examples/*.test >/dev/null || fail "no test files for the examples"
[ -f "$usr/share/locale/es/LC_MESSAGES/vessa-run.mo" ] || fail "no Spanish catalog of vessa-run"

# The installed assembler.
mkdir "$root/work"
cp "$usr"/share/doc/kestrel/examples/multiply.src "$root/work/"
"$usr/$bindir/tarnic" "$root/work/multiply.src" 2>"$root/errors" || fail "tarnic failed"
[ -s "$root/work/multiply.mic" ] && [ ! -s "$root/errors" ] || fail "tarnic wrote no clean .mic"

# The installed vessa-run, through a link and with nothing on PATH: it
# assembles with the tarnic beside it, passes the example's cases, and
# speaks Spanish from its installed catalog.
ln -s "$usr/$bindir/vessa-run" "$root/vessa-run-link"
cp "$usr"/share/doc/kestrel/examples/multiply.test "$root/work/"
report=$(cd "$root/work" && PATH=/nonexistent "$root/vessa-run-link" --test multiply.test multiply.src) \
    || fail "the installed vessa-run: $report"
case $report in *" passed, 0 failed") ;; *) fail "vessa-run reported: $report" ;; esac
report=$(cd "$root/work" && LANGUAGE=es LC_ALL=C.UTF-8 PATH=/nonexistent "$root/vessa-run-link" \
    --test multiply.test multiply.src) || fail "the installed vessa-run in Spanish"
case $report in *"superados: "*", fallidos: 0") ;; *) fail "vessa-run is not in Spanish: $report" ;; esac
[ -z "$(ls -A "$root/work" | grep -v -x -e multiply.src -e multiply.mic -e multiply.test)" ] \
    || fail "vessa-run left files beside the source"

# The installed editor with Spanish chosen, started through a link in
# another folder, as a user's own bin folder might hold: it must find its
# data from where the program really is.
mkdir -p "$root/config" "$root/links"
printf 'lang=735\n' > "$root/config/Kestrel.conf"
ln -s "$usr/$bindir/Kestrel" "$root/links/Kestrel"
HOME="$root" XDG_CONFIG_HOME="$root/config" KESTREL="$root/links/Kestrel" WORK="$root/work" \
    "$display" sh -c '
        set -u
        wait_for() { i=0; until xdotool search --name "$1" >/dev/null 2>&1; do
            i=$((i+1)); [ $i -gt 100 ] && return 1; sleep 0.1; done; }
        "$KESTREL" 2>/dev/null & pid=$!
        trap "kill $pid 2>/dev/null" EXIT
        wait_for "Kestrel - \[Sin t" || { echo "FAIL: no Spanish title"; exit 1; }
        xdotool search --name "Kestrel - \[Sin t" windowactivate --sync >/dev/null 2>&1
        sleep 0.5
        xdotool key F1
        wait_for "del usuario de Kestrel" || { echo "FAIL: F1 opened no Spanish help book"; exit 1; }
        xdotool search --name "Kestrel - \[Sin t" windowactivate --sync >/dev/null 2>&1
        sleep 0.5
        xdotool type --delay 20 "program installed nop end"
        xdotool key ctrl+a
        wait_for "^Guardar" || { echo "FAIL: no Save dialog"; exit 1; }
        sleep 1
        xdotool type --delay 20 "$WORK/prog.src"
        # The first Return may only close the name completion of the dialog.
        i=0; until [ -s "$WORK/prog.mic" ]; do
            i=$((i+1)); [ $i -gt 10 ] && { echo "FAIL: tarnic did not run"; exit 1; }
            sleep 1; xdotool key Return; sleep 1; done
    ' || fail "the installed Kestrel"
echo "installed layout OK"
