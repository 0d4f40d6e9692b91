#!/usr/bin/env bash
# Draws the launcher's icon brisel.ico: twelve lamps in a ring on a dark
# disc, some lit, with a lit centre. Six images: 16, 24, 32 and 48 pixels in
# 32-bit colour with alpha, 16 and 32 pixels in 256 colours for old displays.
# Run it after a change and commit the result (needs ImageMagick's convert).
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The master drawing at 256 x 256.
draw=(-size 256x256 xc:none
      -fill '#1c2430' -stroke '#5a6a80' -strokewidth 8 -draw 'circle 128,128 128,10')
colours=('#ffd23c' '#3a4452' '#ff5a3c' '#3a4452' '#3cff8a' '#ffd23c'
         '#3a4452' '#3cc8ff' '#3a4452' '#ff5a3c' '#ffd23c' '#3a4452')
for i in $(seq 0 11); do
    read -r x y < <(awk -v i="$i" 'BEGIN { a = i * 3.14159265 / 6; printf "%d %d\n", 128 + 84 * sin(a), 128 - 84 * cos(a) }')
    draw+=(-fill "${colours[$i]}" -stroke none -draw "circle $x,$y $x,$((y + 19))")
done
draw+=(-fill '#fff4c0' -stroke '#ffd23c' -strokewidth 6 -draw 'circle 128,128 128,96')
convert "${draw[@]}" "$tmp/master.png"

for s in 16 24 32 48; do
    convert "$tmp/master.png" -resize ${s}x${s} -define png:color-type=6 "$tmp/c$s.png"
done
for s in 16 32; do
    convert "$tmp/master.png" -resize ${s}x${s} -background '#000000' -alpha remove -colors 256 -type Palette "BMP3:$tmp/p$s.bmp"
done
convert "$tmp/c16.png" "$tmp/c24.png" "$tmp/c32.png" "$tmp/c48.png" "$tmp/p16.bmp" "$tmp/p32.bmp" brisel.ico
identify brisel.ico
