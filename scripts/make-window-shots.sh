#!/usr/bin/env bash
# make-window-shots.sh [BUILD]: one picture of the engine's main window for
# each tab, from a run of brisel.exe with the demo script in Wine's virtual
# desktop (which draws captions and frames as a user sees them), written to
# docs/window-<tab>.png. The saved tab (the Field setting of the stand-alone
# program) chooses the tab of each run; the recording input is the bass.dll
# stand-in's beat. Run it from a shell without another engine running.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
export LUMORA_BUILD=$build
source "$top/scripts/wine-env.sh"
trap wine_env_stop EXIT
export LUMORA_BASS_SOURCE=beat:400,150,660,0.7

key='HKCU\SOFTWARE\kelbor\brisel\App'
tabs=(play music manual pins settings)
desk_w=720 desk_h=400 taskbar=32
mkdir -p "$top/docs"
for i in 0 1 2 3 4; do
    wine reg add "$key" /v Field /t REG_DWORD /d "$i" /f >/dev/null 2>&1
    (cd "$build/bin" && exec wine explorer /desktop=lumora,${desk_w}x${desk_h} brisel.exe \
        "$(winepath -w "$top/scripts/demo.txt")" </dev/null >/dev/null 2>&1) &
    engine=$!
    (cd "$build/bin" && wine briselctl.exe --desktop lumora wait 30000)
    sleep 4
    # The window stands at the desktop's top-left corner; the desktop's
    # plain background around it is trimmed away.
    xwd -root -silent | convert xwd:- -crop "${desk_w}x$((desk_h - taskbar))+0+0" +repage \
        -bordercolor "rgb(58,110,165)" -fuzz 4% -trim +repage "$top/docs/window-${tabs[$i]}.png"
    echo "docs/window-${tabs[$i]}.png: $(identify -format '%wx%h' "$top/docs/window-${tabs[$i]}.png")"
    # The engine's own Exit, so that it shuts down as a user's would.
    (cd "$build/bin" && wine briselctl.exe --desktop lumora exit 30000) || true
    for _ in $(seq 1 150); do
        kill -0 "$engine" 2>/dev/null || break
        sleep 0.2
    done
    wait "$engine" || true
done
wine reg delete "$key" /v Field /f >/dev/null 2>&1 || true
