#!/usr/bin/env bash
# with-wine.sh COMMAND...: runs COMMAND with the build's Wine environment, one
# persistent wineserver and an X display (Xvfb unless one is given). The
# server and Wine's services are started here, inside the display, detached
# from the command's output.
set -euo pipefail
if [ -z "${DISPLAY:-}" ] && [ -z "${LUMORA_IN_XVFB:-}" ]; then
    export LUMORA_IN_XVFB=1
    exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
source "$(dirname "$0")/wine-env.sh"
trap wine_env_stop EXIT
"$@"
