# Reads a catalog written by "msgcat --no-wrap" and prints every entry whose
# translation is a copy of the original, unless a translator comment
# ("# Same as the original: why") says that is right, as for a name.
function check() {
    if (part == "str" && id != "\"\"" && str == id && !same)
        print "untranslated copy: " id
    part = ""
    same = 0
}
/^# Same as the original/ { same = 1; next }
/^msgid / { part = "id"; id = substr($0, 7); next }
/^msgid_plural / { part = "plural"; next }
/^msgstr/ { part = "str"; sub(/^msgstr(\[[0-9]+\])? /, ""); str = $0; next }
/^"/ {
    if (part == "id") id = id $0
    else if (part == "str") str = str $0
    next
}
/^$/ { check() }
END { check() }
