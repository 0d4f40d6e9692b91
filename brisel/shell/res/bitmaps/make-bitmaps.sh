#!/usr/bin/env bash
# Draws the LED preview's pictures with ImageMagick and writes them beside
# this script (the output is committed; run again after a change):
#   132 ring.bmp        147 x 146, 24-bit  background of the Ring area
#   133 horizontal.bmp  257 x 60,  24-bit  background of the Horizontal area
#   134 vertical.bmp    60 x 257,  24-bit  background of the Vertical area
#   139 sprites.bmp     224 x 27,  24-bit  LED sprites, seven colours
#   144 display.bmp     70 x 456,  8-bit   twelve 70 x 38 frames (AIMP2 display)
# Sprite grid: colour k, big lit at (1 + 32k, 0), big dark at (17 + 32k, 0),
# both 15 x 16; small lit at (1 + 20k, 17), small dark at (11 + 20k, 17),
# both 9 x 9. Colours: red, green, blue, gray, yellow, aqua, purple.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

panel=rgb\(28,30,36\)
edge=rgb\(70,74,84\)
groove=rgb\(44,47,56\)

convert -size 147x146 xc:"$panel" -fill none -stroke "$edge" -draw "rectangle 0,0 146,145" \
    -stroke "$groove" -strokewidth 6 -draw "circle 73,72 73,21" -type TrueColor BMP3:ring.bmp
convert -size 257x60 xc:"$panel" -fill none -stroke "$edge" -draw "rectangle 0,0 256,59" \
    -stroke "$groove" -strokewidth 6 -draw "line 12,30 244,30" -type TrueColor BMP3:horizontal.bmp
convert -size 60x257 xc:"$panel" -fill none -stroke "$edge" -draw "rectangle 0,0 59,256" \
    -stroke "$groove" -strokewidth 6 -draw "line 30,12 30,244" -type TrueColor BMP3:vertical.bmp

# lit and dark colour of each LED colour
lit=("255,48,40" "40,230,60" "60,110,255" "215,215,215" "255,225,40" "40,230,230" "200,60,230")
dark=("92,24,24" "20,80,28" "24,40,96" "70,70,70" "92,82,20" "20,80,80" "72,24,84")
args=()
for k in 0 1 2 3 4 5 6; do
    bx=$((1 + 32 * k)); sx=$((1 + 20 * k))
    args+=(-fill "rgb(${lit[$k]})" -draw "circle $((bx + 7)),7 $((bx + 7)),1"
           -fill "rgb(${dark[$k]})" -draw "circle $((bx + 23)),7 $((bx + 23)),1"
           -fill "rgb(${lit[$k]})" -draw "circle $((sx + 4)),21 $((sx + 4)),18"
           -fill "rgb(${dark[$k]})" -draw "circle $((sx + 14)),21 $((sx + 14)),18")
done
convert -size 224x27 xc:"$panel" -stroke none "${args[@]}" -type TrueColor BMP3:sprites.bmp

# Twelve frames: a level bar growing from 1 to 12 segments.
frames=()
for f in 0 1 2 3 4 5 6 7 8 9 10 11; do
    draw=()
    for s in $(seq 0 11); do
        x=$((5 + s * 5))
        if [ "$s" -le "$f" ]; then c="rgb(40,230,60)"; [ "$s" -ge 8 ] && c="rgb(255,48,40)"
        else c="rgb(44,47,56)"; fi
        draw+=(-fill "$c" -draw "rectangle $x,8 $((x + 3)),29")
    done
    convert -size 70x38 xc:"$panel" -stroke none "${draw[@]}" "$tmp/f$f.png"
    frames+=("$tmp/f$f.png")
done
convert "${frames[@]}" -append -depth 8 rgb:"$tmp/display.rgb"
# ImageMagick writes a palette this small with 4 bits a pixel; the display
# picture is an 8-bit one, so write it here.
python3 - "$tmp/display.rgb" display.bmp 70 456 <<'PY'
import struct, sys
raw, out, w, h = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
data = open(raw, 'rb').read()
pixels = [data[i:i + 3] for i in range(0, len(data), 3)]
palette = sorted(set(pixels))
index = {p: i for i, p in enumerate(palette)}
stride = (w + 3) & ~3
rows = b''
for y in range(h - 1, -1, -1):
    row = bytes(index[pixels[y * w + x]] for x in range(w))
    rows += row + b'\0' * (stride - w)
pal = b''.join(bytes((p[2], p[1], p[0], 0)) for p in palette) + b'\0' * 4 * (256 - len(palette))
offset = 14 + 40 + 1024
header = struct.pack('<2sIHHI', b'BM', offset + len(rows), 0, 0, offset)
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, len(rows), 2835, 2835, 256, 256)
open(out, 'wb').write(header + info + pal + rows)
PY
