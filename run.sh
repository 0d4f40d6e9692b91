#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job under Wine: the
# engine stand-alone through its launcher brisel.exe, on the simulated
# parallel port, with the bundled demo script (scripts/demo.txt) named on
# its command line. Every port register write is logged to
# build/port-log.txt.
#  - With DISPLAY set, on that display until you close the engine.
#  - Otherwise under Xvfb: a screenshot after a few seconds
#    (build/run-screenshot.png), the port log's path and first output words,
#    then a clean shutdown through the engine's own Exit command.
# The developer programs stay available: scripts/scriptrun-demo.sh (the
# script on scriptrun.exe) and porttool/parvex-demo.sh (the port tool).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build=${LUMORA_BUILD:-$top/build}

echo "== the engine stand-alone (brisel.exe scripts/demo.txt) on the simulated port"
"$top/scripts/with-wine.sh" "$top/scripts/run-engine.sh" "$build" "$top/scripts/demo.txt"
