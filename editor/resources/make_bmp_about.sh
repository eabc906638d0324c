#!/bin/sh
# Draws the About box banner (377x63, 24-bit): a dark band with a strip of
# microcode words and the machine's name. The box writes the editor's name
# below the machine's at run time, in the interface language.
# Usage: make_bmp_about.sh [output.png]   (needs ImageMagick and DejaVu fonts)
set -e
out=${1:-$(dirname "$0")/bmp_about.png}
fonts=/usr/share/fonts/truetype/dejavu
convert -size 377x63 gradient:'#10243f-#2d5f8f' \
    -font "$fonts/DejaVuSansMono.ttf" -pointsize 9 -fill '#5f8fbf' \
    -annotate +232+14 '0A3: 4C2A1F 00B7 0000' \
    -annotate +232+26 '0A4: 81F300 0C00 0010' \
    -annotate +232+38 '0A5: 1E0C47 3300 0000' \
    -annotate +232+50 '0A6: 000F11 F0A0 FFFF' \
    -font "$fonts/DejaVuSans-Bold.ttf" -pointsize 24 -fill white \
    -annotate +12+34 'Vessa II' \
    -stroke '#ffd27f' -strokewidth 2 -draw 'line 220,8 220,55' \
    -depth 8 -type TrueColor -define png:color-type=2 "$out"
