#!/usr/bin/env bash
# Configures (once) and builds everything into build/ (or $LUMORA_BUILD).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD:-$top/build}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw32.cmake" >/dev/null
fi
cmake --build "$build" -j "$(nproc)" -- --no-print-directory
