#!/bin/sh
# Renders each manual page as man does and fails on any groff warning (-ww)
# or on a NAME section that whatis/apropos could not index. A Spanish page
# must not hyphenate: groff has only English patterns, which cut Spanish
# words in the wrong places ("sal-ida").
# Usage: check-man.sh <page>...
set -u
status=0
for page in "$@"; do
    for render in "man --warnings=w -E UTF-8 -l -Tutf8 -Z" "groff -k -man -ww -z"; do
        # shellcheck disable=SC2086
        messages=$(LC_ALL=C.UTF-8 $render "$page" 2>&1 >/dev/null)
        rc=$?
        if [ $rc -ne 0 ] || [ -n "$messages" ]; then
            echo "FAIL: $render $page (exit $rc)"
            printf '%s\n' "$messages"
            status=1
        fi
    done
    lexgrog "$page" >/dev/null 2>&1 || { echo "FAIL: no whatis entry in $page"; status=1; }
    case $page in
    */es/*)
        cut=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l -Tutf8 "$page" 2>/dev/null | grep -n '‐$')
        if [ -n "$cut" ]; then
            echo "FAIL: $page hyphenates Spanish words"
            printf '%s\n' "$cut"
            status=1
        fi
        ;;
    esac
done
[ $status -eq 0 ] && echo "$# pages render without warnings"
exit $status
