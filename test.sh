#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite under Wine.
# Extra arguments go to ctest (e.g. ./test.sh -R strings).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
"$top/scripts/build.sh"
build=${LUMORA_BUILD:-$top/build}
"$top/scripts/with-wine.sh" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
