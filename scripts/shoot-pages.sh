#!/usr/bin/env bash
# shoot-pages.sh [BUILD]: screenshots of the five tabs of the stand-alone
# program for the README (docs/tab-*.png). Runs brisel.exe in Wine's
# virtual desktop under Xvfb with scripts/demo.txt as the script and the
# English texts, clicks each tab in turn (briselctl.exe tab N), takes the
# main window's picture and ends the program through its own Exit.
# Run as: scripts/with-wine.sh scripts/shoot-pages.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
names=(play music manual pins settings)
key='HKCU\SOFTWARE\kelbor\brisel\App'
cd "$build/bin"
"$build/wine-run.sh" reg add "$key" /v Field /t REG_DWORD /d 0 /f >/dev/null 2>&1
"$build/wine-run.sh" reg add "$key" /v Lang /t REG_DWORD /d 1 /f >/dev/null 2>&1
"$build/wine-run.sh" explorer /desktop=lumora,700x380 brisel.exe "Z:$top/scripts/demo.txt" &
desktop=$!
"$build/wine-run.sh" briselctl.exe --desktop lumora wait >/dev/null
sleep 4
for tab in 0 1 2 3 4; do
    "$build/wine-run.sh" briselctl.exe --desktop lumora tab $tab
    sleep 3
    xwd -root -silent | convert xwd:- -crop 640x334+0+0 +repage "$top/docs/tab-${names[$tab]}.png"
done
"$build/wine-run.sh" briselctl.exe --desktop lumora exit >/dev/null || kill "$desktop" 2>/dev/null || true
wait "$desktop" 2>/dev/null || true
"$build/wine-run.sh" reg add "$key" /v Field /t REG_DWORD /d 0 /f >/dev/null 2>&1
echo "shoot-pages.sh: docs/tab-{play,music,manual,pins,settings}.png"
