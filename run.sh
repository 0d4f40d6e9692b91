#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job under Wine on the
# simulated parallel port:
#  1. the demo script on the real kernel thread and clock: each output word is
#     printed with its time, and the port's register writes are logged to
#     build/port-log.txt;
#  2. the port tool, driven by a scripted key sequence, its screen and the
#     port's registers printed after each key.
# Extra arguments go to scriptrun (e.g. --max-ms 5000; default 15 s).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build=${LUMORA_BUILD:-$top/build}

echo "== the demo script (scripts/demo.txt) on the simulated port"
export LUMORA_PORT_LOG="$build/port-log.txt"
rm -f "$LUMORA_PORT_LOG"
(cd "$build/bin" && "$top/scripts/with-wine.sh" "$build/wine-run.sh" scriptrun.exe \
    --real-time --max-ms 15000 "$@" "$top/scripts/demo.txt")
echo "run.sh: $(wc -l < "$LUMORA_PORT_LOG" 2>/dev/null || echo 0) port writes logged in $LUMORA_PORT_LOG"

echo "== the port tool (parvex) on the simulated port"
LUMORA_PORT_LOG="$build/parvex-port-log.txt" "$top/porttool/parvex-demo.sh" "$build"
