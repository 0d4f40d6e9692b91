#!/usr/bin/env bash
# shoot-pages.sh [BUILD] [LANGUAGE] [OUT]: screenshots of the five tabs of
# the stand-alone program for the README (OUT/tab-*.png, OUT defaults to
# docs/) and the whole window on the Play tab (OUT/screenshot.png).
# LANGUAGE is the Language menu's choice: 1 English (default), 2 Italian,
# 3 Russian. Runs brisel.exe in Wine's virtual desktop under Xvfb as a user
# starts it, from the project's folder with the script named as the user
# types it (scripts\demo.txt), clicks each tab in turn (briselctl.exe tab N),
# takes the window's picture and ends the program through its own Exit.
# The music input is a recording device (ALSA's null device, which Wine
# lists as "In: default") on the bass.dll stand-in's generated tone, so the
# Music tab shows a signal.
# Run as: scripts/with-wine.sh scripts/shoot-pages.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
lang=${2:-1}
out=${3:-$top/docs}
names=(play music manual pins settings)
key='HKCU\SOFTWARE\kelbor\brisel\App'
alsa=$(mktemp)
trap 'rm -f "$alsa"' EXIT
printf 'pcm.!default { type null }\nctl.!default { type null }\n' >"$alsa"
export ALSA_CONFIG_PATH=$alsa
export LUMORA_BASS_SOURCE=${LUMORA_BASS_SOURCE:-tone:2500,0.5}
reg() { "$build/wine-run.sh" reg "$@" >/dev/null 2>&1; }
ctl() { "$build/wine-run.sh" "$build/bin/briselctl.exe" --desktop lumora "$@"; }
reg add "$key" /v Field /t REG_DWORD /d 0 /f
reg add "$key" /v Lang /t REG_DWORD /d "$lang" /f
reg delete "$key" /v SrcLine /f || true
mkdir -p "$out"
cd "$top"
"$build/wine-run.sh" explorer /desktop=lumora,700x380 "$(winepath -w "$build/bin/brisel.exe")" 'scripts\demo.txt' &
desktop=$!
ctl wait >/dev/null
sleep 4
for tab in 0 1 2 3 4; do
    ctl tab $tab
    sleep 3
    xwd -root -silent | convert xwd:- -crop 670x334+0+0 +repage "$out/tab-${names[$tab]}.png"
done
ctl tab 0
sleep 3
xwd -root -silent | convert xwd:- -crop 700x380+0+0 +repage "$out/screenshot.png"
ctl exit >/dev/null || kill "$desktop" 2>/dev/null || true
wait "$desktop" 2>/dev/null || true
reg add "$key" /v Field /t REG_DWORD /d 0 /f
reg add "$key" /v Lang /t REG_DWORD /d 1 /f
echo "shoot-pages.sh: $out/tab-{play,music,manual,pins,settings}.png, $out/screenshot.png"
