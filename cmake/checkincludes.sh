#!/bin/sh
# Holds the editor's folders to the uses their libraries declare.
#   checkincludes.sh SOURCE_FOLDER USES_FILE
# USES_FILE has one line per folder: its name, then the libraries it links
# (kestrel_<folder> for another folder; anything else is no folder); the
# folder "." stands for the files at the top, which the program links. Fails,
# naming file and line, where a file includes from a folder that its own does
# not use, where an include of one of the folders' headers names no folder,
# where a folder with sources has no library, and where the uses go round in
# a circle.
set -u
root=$1
uses_file=$2
failed=0

folders=$(awk '$1 != "." { print $1 }' "$uses_file")

uses_of() {
    awk -v f="$1" '$1 == f { for (i = 2; i <= NF; i++) if ($i ~ /^kestrel_/) print substr($i, 9) }' \
        "$uses_file" | grep -Fx "$folders" || true
}

is_folder() {
    printf '%s\n' "$folders" | grep -Fxq "$1"
}

# Every folder holding sources is one of the libraries.
for dir in "$root"/*/; do
    name=$(basename "$dir")
    if ! is_folder "$name" && [ -n "$(find "$dir" -name '*.cpp' -o -name '*.h' | head -n 1)" ]; then
        echo "$name/: holds sources but is no library of its own" >&2
        failed=1
    fi
done

check_file() {
    file=$1 folder=$2 allowed=$3
    shown=${file#"$root"/}
    # file:line:folder/ for every include that names a folder.
    for hit in $(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][A-Za-z0-9_]*/' "$file" |
                 sed 's|^\([0-9]*\):[^"<]*["<]\([A-Za-z0-9_]*\)/.*|\1:\2|'); do
        line=${hit%%:*} used=${hit#*:}
        if is_folder "$used" && [ "$used" != "$folder" ] &&
           ! printf '%s\n' "$allowed" | grep -Fxq "$used"; then
            echo "$shown:$line: includes from $used/, which $folder/ does not use" \
                 "(it uses: $(echo ${allowed:-none}))" >&2
            failed=1
        fi
    done
    # A bare name only finds a header beside the file, which hides the use.
    for hit in $(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]*"' "$file" |
                 sed 's|^\([0-9]*\):[^"]*"\([^"]*\)".*|\1:\2|'); do
        line=${hit%%:*} header=${hit#*:}
        if [ -n "$(find "$root" -mindepth 2 -name "$header" | head -n 1)" ]; then
            echo "$shown:$line: includes \"$header\" without naming its folder" >&2
            failed=1
        fi
    done
}

for folder in $folders; do
    allowed=$(uses_of "$folder")
    for file in $(find "$root/$folder" \( -name '*.cpp' -o -name '*.h' \) | sort); do
        check_file "$file" "$folder" "$allowed"
    done
done
top=$(uses_of .)
for file in $(find "$root" -maxdepth 1 \( -name '*.cpp' -o -name '*.h' \) | sort); do
    check_file "$file" . "$top"
done

# One direction: the declared uses may not go round.
pairs=$(for folder in $folders; do
            for used in $(uses_of "$folder"); do echo "$used $folder"; done
            echo "$folder $folder"
        done)
if ! printf '%s\n' "$pairs" | tsort >/dev/null 2>&1; then
    echo "the folders' declared uses go round in a circle:" >&2
    printf '%s\n' "$pairs" | tsort 2>&1 >/dev/null | sed -n 's/^tsort: \([^ ]*\)$/  \1/p' >&2
    failed=1
fi

exit $failed
