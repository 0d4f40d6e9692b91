#!/usr/bin/env bash
# scriptrun-demo.sh [SCRIPTRUN ARGS...]: the demo script on the developer
# program scriptrun.exe (the real kernel thread and clock, the simulated
# port): each output word is printed with its time and the port's register
# writes are logged to build/scriptrun-port-log.txt. Default 15 s; extra
# arguments go to scriptrun (e.g. --max-ms 5000). Build first (./run.sh or
# scripts/build.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD:-$top/build}
export LUMORA_PORT_LOG="$build/scriptrun-port-log.txt"
rm -f "$LUMORA_PORT_LOG"
(cd "$build/bin" && "$top/scripts/with-wine.sh" "$build/wine-run.sh" scriptrun.exe \
    --real-time --max-ms 15000 "$@" "$top/scripts/demo.txt")
echo "scriptrun-demo: $(wc -l < "$LUMORA_PORT_LOG" 2>/dev/null || echo 0) port writes logged in $LUMORA_PORT_LOG"
