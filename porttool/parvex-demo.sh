#!/usr/bin/env bash
# parvex-demo.sh [BUILD]: runs parvex.exe on the simulated parallel port in a
# detached tmux pane, plays a key sequence into it and prints the screen and
# the port's registers after each key. Every port write is logged to the file
# named by LUMORA_PORT_LOG (default BUILD/port-log.txt).
#
# Interactive use instead, in a terminal:
#   scripts/with-wine.sh build/wine-run.sh parvex.exe     (keys 1..0 - =, arrows,
#   Space, Enter, F1..F12; Esc quits)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-${LUMORA_BUILD:-$top/build}}" && pwd)
export LUMORA_BUILD=$build
export LUMORA_PORT_LOG=${LUMORA_PORT_LOG:-$build/port-log.txt}
if [ ! -f "$build/bin/parvex.exe" ] || [ ! -f "$build/bin/simport.exe" ]; then
    echo "parvex-demo: build parvex and simport first" >&2
    exit 1
fi
if [ -z "${LUMORA_IN_XVFB:-}" ] && [ -z "${DISPLAY:-}" ]; then
    exec "$top/scripts/with-wine.sh" "$0" "$build"
fi
started_server=
if ! pgrep -u "$(id -u)" -x wineserver >/dev/null; then
    source "$top/scripts/wine-env.sh"
    started_server=1
fi
sock=parvex_demo_$$
tm() { tmux -L "$sock" -f /dev/null "$@"; }
rm -f "$LUMORA_PORT_LOG"
tm new-session -d -s demo -x 90 -y 20 \
    "cd '$build/bin' && LUMORA_PORT_LOG='$LUMORA_PORT_LOG' '$build/wine-run.sh' parvex.exe; sleep 5"
trap 'tm kill-server 2>/dev/null || true; [ -z "$started_server" ] || wine_env_stop' EXIT
show() {
    echo "=== after $1"
    tm capture-pane -p -t demo | sed -n '1,18p'
    (cd "$build/bin" && "$build/wine-run.sh" simport.exe)
}
for i in $(seq 50); do
    tm capture-pane -p -t demo | grep -q 'Base port\|not found' && break
    sleep 0.2
done
sleep 0.5
show "start (output 0 on)"
for key in F1 Enter Left Left Right Space F10 Up Escape; do
    tm send-keys -t demo "$key"
    sleep 0.7
    show "$key"
done
echo "parvex-demo: $(wc -l < "$LUMORA_PORT_LOG" 2>/dev/null || echo 0) port writes logged in $LUMORA_PORT_LOG"
