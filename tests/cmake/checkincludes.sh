#!/bin/sh
# The include check on small trees, each with one fault planted (or none):
# it has to fail on every fault, name the file and line, and pass the clean
# tree.
#   checkincludes.sh <the check>
set -u
check=$1
work=$(mktemp -d /tmp/kestrel-includes.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree of two folders, high using low, that the check passes.
clean_tree() {
    rm -rf "$work/tree" && mkdir -p "$work/tree/low" "$work/tree/high"
    printf '// low\n#include <string>\n' > "$work/tree/low/l.h"
    printf '#include "low/l.h"\n' > "$work/tree/low/l.cpp"
    printf '#include "low/l.h"\n' > "$work/tree/high/h.h"
    printf '#include "high/h.h"\n#include "low/l.h"\n#include <wx/string.h>\n' > "$work/tree/high/h.cpp"
    printf '#include "high/h.h"\n' > "$work/tree/main.cpp"
    printf '. kestrel_high\nlow kestrel_toolkit\nhigh kestrel_toolkit kestrel_low\n' > "$work/uses.txt"
}

# expect NAME WANTED: runs the check; WANTED is empty for a pass, else a
# text that its complaint must hold.
expect() {
    name=$1 wanted=$2
    out=$(sh "$check" "$work/tree" "$work/uses.txt" 2>&1)
    status=$?
    if [ -z "$wanted" ]; then
        [ $status -eq 0 ] && [ -z "$out" ] && return
        echo "FAIL $name: the clean tree was refused: $out"
    else
        [ $status -ne 0 ] && printf '%s\n' "$out" | grep -Fq "$wanted" && return
        echo "FAIL $name: wanted a failure saying '$wanted', got status $status: $out"
    fi
    failures=$((failures + 1))
}

clean_tree
expect clean ""

clean_tree
printf '// low\n\n#include "high/h.h"\n' >> "$work/tree/low/l.cpp"
expect upward_include "low/l.cpp:4: includes from high/, which low/ does not use"

clean_tree
printf '  #  include <high/h.h>\n' >> "$work/tree/low/l.h"
expect upward_include_in_header "low/l.h:3: includes from high/"

clean_tree
printf '#include "l.h"\n' >> "$work/tree/low/l.cpp"
expect bare_name "low/l.cpp:2: includes \"l.h\" without naming its folder"

clean_tree
printf '#include "low/l.h"\n' >> "$work/tree/main.cpp"
expect top_file_undeclared "main.cpp:2: includes from low/, which ./ does not use"

clean_tree
mkdir "$work/tree/extra" && printf '\n' > "$work/tree/extra/x.cpp"
expect folder_without_library "extra/: holds sources but is no library"

clean_tree
printf '. kestrel_high\nlow kestrel_toolkit kestrel_high\nhigh kestrel_toolkit kestrel_low\n' > "$work/uses.txt"
expect circle_of_uses "go round in a circle"

[ $failures -eq 0 ]
