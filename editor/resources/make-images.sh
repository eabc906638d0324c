#!/bin/sh
# Draws the program icon and the tool bar images with ImageMagick. The tool
# images are 16x16, 24-bit, on magenta (255,0,255), which the tool bar makes
# transparent; drawing without antialiasing keeps magenta out of the edges.
# The PNGs are kept in the repository; run this only to change them.
set -e
cd "$(dirname "$0")"

tool() {
    name=$1; shift
    convert -size 16x16 xc:'#ff00ff' +antialias "$@" -type TrueColor "PNG24:$name.png"
}

tool bmp_new \
    -fill white -stroke '#404040' -draw "polygon 3,1 9,1 13,5 13,14 3,14" \
    -fill '#d0d0d0' -draw "polygon 9,1 9,5 13,5"

tool bmp_open \
    -fill '#c89a2a' -stroke '#6a4a10' -draw "polygon 1,4 5,4 6,5 13,5 13,13 1,13" \
    -fill '#f5d06a' -draw "polygon 3,8 15,8 13,13 1,13"

tool bmp_save \
    -fill '#2a5ab8' -stroke '#10306a' -draw "rectangle 1,1 14,14" \
    -fill white -stroke none -draw "rectangle 4,2 11,7" \
    -fill '#c0c0c0' -draw "rectangle 4,10 11,14" \
    -fill '#10306a' -draw "rectangle 8,11 9,13"

tool bmp_undo \
    -fill none -stroke '#1a5aa8' -strokewidth 2 -draw "arc 3,4 14,13 270,90" \
    -draw "line 8,4 5,4" \
    -fill '#1a5aa8' -stroke '#1a5aa8' -strokewidth 1 -draw "polygon 1,4 5,0 5,8" \
    -draw "line 8,13 5,13"

tool bmp_redo \
    -fill none -stroke '#1a5aa8' -strokewidth 2 -draw "arc 1,4 12,13 90,270" \
    -draw "line 7,4 10,4" \
    -fill '#1a5aa8' -stroke '#1a5aa8' -strokewidth 1 -draw "polygon 14,4 10,0 10,8" \
    -draw "line 7,13 10,13"

tool bmp_cut \
    -fill none -stroke '#303030' -draw "line 5,1 10,10" -draw "line 10,1 5,10" \
    -fill none -stroke "#b02020" -draw "circle 4,12 4,14" -draw "circle 11,12 11,14"

tool bmp_copy \
    -fill white -stroke '#404040' -draw "rectangle 1,1 9,11" \
    -draw "rectangle 6,4 14,14" \
    -stroke '#8090a0' -draw "line 8,7 12,7" -draw "line 8,9 12,9" -draw "line 8,11 12,11"

tool bmp_paste \
    -fill '#a0702a' -stroke '#5a3a10' -draw "rectangle 2,2 13,15" \
    -fill '#c0c0c0' -stroke '#404040' -draw "rectangle 5,1 10,3" \
    -fill white -draw "rectangle 6,6 14,15" \
    -stroke '#8090a0' -draw "line 8,9 12,9" -draw "line 8,11 12,11" -draw "line 8,13 12,13"

tool bmp_assemble \
    -fill none -stroke '#808080' \
    -draw "line 5,1 5,14" -draw "line 8,1 8,14" -draw "line 11,1 11,14" \
    -draw "line 1,5 14,5" -draw "line 1,8 14,8" -draw "line 1,11 14,11" \
    -fill '#303030' -stroke '#101010' -draw "rectangle 3,3 12,12" \
    -fill '#50e050' -stroke none -draw "polygon 5,4 11,8 5,12"

# The Run commands: green for going on, amber for holding, red for ending;
# the steps are a blue arrow over or beside a dark microinstruction bar.
tool bmp_run \
    -fill '#30b040' -stroke '#106020' -draw "polygon 4,2 13,8 4,14"

tool bmp_pause \
    -fill '#e0a020' -stroke '#805000' -draw "rectangle 3,2 6,13" -draw "rectangle 9,2 12,13"

tool bmp_stop \
    -fill '#d03030' -stroke '#701010' -draw "rectangle 3,3 12,12"

tool bmp_step \
    -fill '#404040' -stroke none -draw "rectangle 2,12 13,14" \
    -fill '#1a5aa8' -stroke '#1a5aa8' -draw "rectangle 7,1 8,6" -draw "polygon 3,6 12,6 7,11 8,11"

tool bmp_step_over \
    -fill '#404040' -stroke none -draw "rectangle 2,12 13,14" \
    -fill none -stroke '#1a5aa8' -strokewidth 2 -draw "arc 2,2 12,14 180,360" \
    -fill '#1a5aa8' -stroke '#1a5aa8' -strokewidth 1 -draw "polygon 9,7 15,7 12,11"

tool bmp_step_out \
    -fill '#404040' -stroke none -draw "rectangle 2,12 13,14" \
    -fill '#1a5aa8' -stroke '#1a5aa8' -draw "rectangle 7,5 8,10" -draw "polygon 3,5 12,5 8,0 7,0"

tool bmp_step_back \
    -fill '#404040' -stroke none -draw "rectangle 12,2 14,13" \
    -fill '#1a5aa8' -stroke '#1a5aa8' -draw "rectangle 6,7 10,8" -draw "polygon 6,3 6,12 1,8 1,7"

tool bmp_breakpoint \
    -fill '#dc1414' -stroke '#780000' -draw "circle 7,7 7,2" \
    -fill '#f08080' -stroke none -draw "point 5,5" -draw "point 6,5" -draw "point 5,6"

# The icon: a falcon's head in profile over a blue tile, in three small sizes.
icon() {
    s=$1
    convert -size 48x48 xc:none \
        -fill '#1f4f8f' -stroke '#0f2f5f' -strokewidth 2 -draw "roundrectangle 2,2 45,45 8,8" \
        -fill '#c8742a' -stroke '#5a300a' -strokewidth 1 \
        -draw "polygon 10,38 12,20 20,11 31,9 38,14 40,20 34,22 30,30 26,38" \
        -fill '#f0e0c0' -stroke none -draw "polygon 14,38 16,26 24,30 24,38" \
        -fill '#303030' -draw "polygon 38,14 44,19 40,24 37,21" \
        -fill '#202020' -draw "polygon 24,19 28,16 28,26 24,26" \
        -fill white -draw "circle 31,16 33,16" \
        -fill black -draw "circle 31,16 32,16" \
        -resize ${s}x${s} "PNG32:app_icon_$s.png"
}
icon 48
icon 32
icon 16

# The larger sizes come from the scalable icon, drawn on the same grid
# (rsvg-convert, package librsvg2-bin).
for s in 64 128; do
    rsvg-convert -w $s -h $s kestrel.svg -o app_icon_$s.png
done
