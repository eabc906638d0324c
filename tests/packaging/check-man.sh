#!/bin/sh
# Renders each manual page as man does and fails on any groff warning (-ww)
# or on a NAME section that whatis/apropos could not index.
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
done
[ $status -eq 0 ] && echo "$# pages render without warnings"
exit $status
