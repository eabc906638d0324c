# Reads two templates written by xgettext --no-wrap: first the texts passed
# through the catalog, then every string literal of the same sources (-a).
# Prints the literals that read like words for the user (two words or more)
# yet are not passed through the catalog, unless a comment just before them
# starting "Untranslated:" says why (a key, a name, another program's words).
function finish() {
    if (part == "") return
    if (file == 1)
        wrapped[text] = 1
    else if (!marked && !(text in wrapped) && text ~ /[A-Za-z][A-Za-z]+ [a-z][a-z]+/)
        print "not in the catalog: " text
    part = ""
    marked = 0
}
FNR == 1 { finish(); file++ }
/^#\. Untranslated:/ { marked = 1; next }
/^msgid(_plural)? / {
    finish()
    part = "id"
    text = $0
    sub(/^msgid(_plural)? /, "", text)
    next
}
/^"/ { if (part == "id") text = text $0; next }
/^msgstr/ { finish(); marked = 0 }
