#!/usr/bin/env bash
# run-engine.sh BUILD SCRIPT: runs the engine stand-alone through brisel.exe
# with SCRIPT on its command line, on the simulated parallel port (every
# register write logged to BUILD/port-log.txt). Called by run.sh inside the
# Wine environment (scripts/with-wine.sh).
#  - Under the Xvfb that with-wine.sh started: in Wine's own desktop (so the
#    window has its frame and caption); after a few seconds a screenshot,
#    the port log's first output words, then the engine's own Exit command.
#  - On a display of yours: the engine runs until you close it.
set -euo pipefail
build=$1
script=$2
bin="$build/bin"
log="$build/port-log.txt"
shot="$build/run-screenshot.png"
export LUMORA_PORT_LOG="$log"
rm -f "$log" "$shot"
winscript=$(winepath -w "$script")

# The output words of the log: a data write at 0x378 and the control write
# at 0x37A after it make one word (control lines 8..11, the port's inversion
# of STROBE, AUTOFEED and SELECT IN undone).
first_words() {
    local n=0 data= words=
    while read -r _ port value; do
        case $port in
            378) data=$((16#$value)) ;;
            37a) [ -n "$data" ] || continue
                 words+=$(printf ' %03X' $((data | (((16#$value ^ 0x0B) & 0x0F) << 8))))
                 data=
                 n=$((n + 1))
                 [ $n -lt 12 ] || break ;;
        esac
    done < "$log"
    echo "${words# }"
}

report_port() {
    if [ -s "$log" ]; then
        echo "run.sh: port log $log ($(wc -l < "$log") register writes)"
        echo "run.sh: first output words: $(first_words)"
    else
        echo "run.sh: port log $log: no register writes yet"
    fi
}

cd "$bin"
if [ -n "${LUMORA_IN_XVFB:-}" ]; then
    wine explorer /desktop=lumora,1024x768 brisel.exe "$winscript" &
    engine=$!
    wine briselctl.exe --desktop lumora wait 30000
    sleep 5
    xwd -root -silent | convert xwd:- "$shot"
    echo "run.sh: screenshot $shot"
    report_port
    wine briselctl.exe --desktop lumora exit 30000
    for _ in $(seq 1 150); do
        kill -0 "$engine" 2>/dev/null || break
        sleep 0.2
    done
    if kill -0 "$engine" 2>/dev/null; then
        echo "run.sh: the engine did not end after Exit" >&2
        exit 1
    fi
    wait "$engine" || true
    echo "run.sh: the engine has shut down"
else
    echo "run.sh: the engine runs on $DISPLAY; close its window (or Window > Exit) to end"
    set +e
    wine brisel.exe "$winscript"
    code=$?
    set -e
    echo "run.sh: brisel.exe ended with exit code $code"
    report_port
fi
