#!/bin/sh
# Every option vessa-run takes (the names in its command-line table) and
# every exit code it can end with must be documented in each of its manual
# pages, so that a new option or code cannot go undocumented.
# Usage: check-man-options.sh <commandline.cpp> <page>...
set -u
table=$1
shift
options=$(grep -o '{"--[a-z-]*", Option::' "$table" | sed 's/{"\(--[a-z-]*\)".*/\1/' | sort -u)
[ -n "$options" ] || { echo "FAIL: no options found in $table"; exit 1; }
status=0
for page in "$@"; do
    # As the page reads once rendered, without roff's escapes.
    text=$(sed -e 's/\\-/-/g' -e 's/\\&//g' "$page")
    for option in $options; do
        # An entry of its own: a .TP paragraph headed by the option.
        printf '%s\n' "$text" | grep -A1 -x '\.TP' | grep -q -e "^\.BI* $option\( \|$\)" \
            || { echo "FAIL: $page does not document $option"; status=1; }
    done
    for code in 0 1 2 3 4 5 6 7 130; do
        printf '%s\n' "$text" | grep -A1 -x '\.TP' | grep -q -x "\.B $code" \
            || { echo "FAIL: $page does not explain exit code $code"; status=1; }
    done
done
[ $status -eq 0 ] && echo "$(echo "$options" | wc -l) options and 9 exit codes documented in $# pages"
exit $status
