#!/usr/bin/env bash
# Draws the engine's icon (resource 130: a lit lamp) at 16, 32 and 48 pixels
# and packs the three into brisel.ico. Needs ImageMagick's convert. The
# output is committed; run this again after changing the drawing.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# lamp SIZE: the lamp drawn on a SIZE x SIZE transparent square.
lamp() {
    local s=$1
    local c=$(( s / 2 ))
    local r=$(( s * 9 / 20 ))
    local glow=$(( s * 3 / 10 ))
    local hx=$(( s * 5 / 12 )) hy=$(( s * 3 / 8 )) hr=$(( s / 8 > 1 ? s / 8 : 1 ))
    local stroke=$(( s >= 32 ? 2 : 1 ))
    convert -size "${s}x${s}" xc:none \
        -stroke '#5a2d00' -strokewidth "$stroke" -fill '#ff8c00' \
        -draw "circle $c,$c $c,$(( c - r ))" \
        -stroke none -fill '#ffc040' -draw "circle $c,$c $c,$(( c - glow ))" \
        -fill '#fff3b0' -draw "circle $hx,$hy $hx,$(( hy - hr ))" \
        "PNG32:$tmp/lamp$s.png"
}

for s in 16 32 48; do lamp "$s"; done
convert "$tmp/lamp16.png" "$tmp/lamp32.png" "$tmp/lamp48.png" brisel.ico
