#!/usr/bin/env bash
# Installs what is missing, builds, and runs the demo script on the real kernel
# thread and clock, writing to the simulated parallel port under Wine. Each
# output word is printed with its time; the port's register writes are logged
# to build/port-log.txt. Extra arguments go to scriptrun (e.g. --max-ms 5000).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build=${LUMORA_BUILD:-$top/build}
export LUMORA_PORT_LOG="$build/port-log.txt"
rm -f "$LUMORA_PORT_LOG"
cd "$build/bin"
if [ ! -f scriptrun.exe ]; then
    echo "run.sh: scriptrun.exe was not built" >&2
    exit 1
fi
"$top/scripts/with-wine.sh" "$build/wine-run.sh" scriptrun.exe --real-time --max-ms 15000 "$@" "$top/scripts/demo.txt"
echo "run.sh: $(wc -l < "$LUMORA_PORT_LOG" 2>/dev/null || echo 0) port writes logged in $LUMORA_PORT_LOG"
