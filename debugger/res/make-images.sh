#!/usr/bin/env bash
# Draws the debugger's toolbar strip (14 buttons of 16 x 16 on magenta, the
# transparent colour) and its program icon with ImageMagick. The output is
# committed; run this again after changing a drawing.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bg='#FF00FF'
button() {  # name, then ImageMagick draw arguments
    local name=$1; shift
    convert -size 16x16 "xc:$bg" "$@" "$tmp/$name.png"
}
page=(-fill white -stroke '#404040' -draw 'polygon 3,1 10,1 13,4 13,14 3,14' -draw 'line 10,1 10,4' -draw 'line 10,4 13,4')
button new "${page[@]}"
button open -fill '#E8C050' -stroke '#806020' -draw 'polygon 1,4 5,4 6,5 12,5 12,13 1,13' \
    -fill '#F8E080' -draw 'polygon 3,7 15,7 12,13 1,13'
button save -fill '#3050A0' -stroke '#102050' -draw 'rectangle 1,1 14,14' \
    -fill white -stroke none -draw 'rectangle 4,2 11,7' -fill '#C0C0C0' -draw 'rectangle 5,10 10,14'
button cut -stroke black -fill none -draw 'line 5,1 10,10' -draw 'line 10,1 5,10' \
    -stroke '#202080' -draw 'circle 4,12 4,10' -draw 'circle 11,12 11,10'
button copy -fill white -stroke '#404040' -draw 'rectangle 1,1 9,10' -draw 'rectangle 6,5 14,14' \
    -stroke '#808080' -draw 'line 8,8 12,8' -draw 'line 8,10 12,10' -draw 'line 8,12 12,12'
button paste -fill '#A07030' -stroke '#503010' -draw 'rectangle 2,2 11,14' \
    -fill '#C0C0C0' -draw 'rectangle 5,1 8,3' -fill white -stroke '#404040' -draw 'rectangle 7,6 14,14'
button print -fill '#C0C0C0' -stroke '#404040' -draw 'rectangle 1,6 14,11' \
    -fill white -draw 'rectangle 4,1 11,6' -draw 'rectangle 4,11 11,14'
button help -fill none -stroke '#2040C0' -strokewidth 2 -draw 'arc 4,1 11,8 180,90' \
    -draw 'line 8,8 8,10' -draw 'point 8,13' -draw 'line 8,12 8,14'
button stop -fill '#D02020' -stroke '#600000' -draw 'rectangle 3,3 12,12'
button pause -fill '#2060D0' -stroke '#002060' -draw 'rectangle 3,2 6,13' -draw 'rectangle 9,2 12,13'
button play -fill '#20A020' -stroke '#004000' -draw 'polygon 4,2 13,8 4,14'
button step -fill '#20A020' -stroke '#004000' -draw 'polygon 2,3 8,8 2,13' \
    -fill '#404040' -stroke none -draw 'rectangle 10,3 12,13'
button restart -fill none -stroke '#20A020' -strokewidth 2 -draw 'arc 2,2 13,13 300,210' \
    -fill '#20A020' -stroke none -draw 'polygon 9,1 14,4 9,7'
button trace -fill '#404040' -stroke none -draw 'rectangle 2,2 13,3' -draw 'rectangle 2,6 10,7' \
    -draw 'rectangle 2,10 13,11' -fill '#D02020' -draw 'polygon 11,5 15,7 11,9'
convert "$tmp"/{new,open,save,cut,copy,paste,print,help,stop,pause,play,step,restart,trace}.png \
    +append -type TrueColor BMP3:toolbar.bmp
for s in 16 32; do
    convert -size 32x32 xc:none -fill '#FFE060' -stroke '#806000' -strokewidth 2 -draw 'circle 16,13 16,3' \
        -fill '#A0A0A0' -stroke '#404040' -draw 'rectangle 11,22 21,29' \
        -fill '#D02020' -stroke none -draw 'circle 16,13 16,9' -resize ${s}x${s} "$tmp/icon$s.png"
done
convert "$tmp/icon16.png" "$tmp/icon32.png" brisel_dw.ico
