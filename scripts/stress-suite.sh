#!/usr/bin/env bash
# stress-suite.sh [N] [ctest args...]: builds once, then runs the whole suite
# N times (default 5) while as many busy processes as this machine has
# processors run beside it, and prints every failure of every run and a
# summary at the end. The busy processes are started here and ended here, by
# their process ids, however the script ends. Each run's full output is kept
# in build/stress/run-K.log. Exit code 1 when any run had a failure.
#
# LUMORA_STRESS_LOAD=n sets the number of busy processes instead.
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${LUMORA_BUILD:-$top/build}
runs=${1:-5}
[ $# -gt 0 ] && shift
load=${LUMORA_STRESS_LOAD:-$(nproc)}

logs="$build/stress"
mkdir -p "$logs"
"$top/scripts/setup.sh" >"$logs/build.log" 2>&1 &&
    "$top/scripts/build.sh" >>"$logs/build.log" 2>&1 || {
    tail -n 30 "$logs/build.log"
    exit 1
}

busy=()
stop_load() {
    local pid
    for pid in "${busy[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${busy[@]}"; do
        wait "$pid" 2>/dev/null
    done
    busy=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM

for ((i = 0; i < load; ++i)); do
    (while :; do :; done) &
    busy+=("$!")
done
echo "stress: $load busy processes (ids ${busy[*]}), $runs runs of the suite"

failed_runs=0
summary=()
for ((run = 1; run <= runs; ++run)); do
    log="$logs/run-$run.log"
    start=$(date +%s)
    "$top/scripts/with-wine.sh" ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@" \
        >"$log" 2>&1
    code=$?
    seconds=$(($(date +%s) - start))
    # ctest's own list of failed tests, and inside them the cases that failed.
    failures=$(sed -n '/^The following tests FAILED:/,$p' "$log" | grep -E '^\s+[0-9]+ - ' |
        sed -E 's/^\s+[0-9]+ - //')
    total=$(grep -Eo 'tests passed, [0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1)
    if [ "$code" -eq 0 ] && [ -z "$failures" ]; then
        line="run $run: passed ($total, ${seconds} s)"
        echo "stress: $line"
    else
        failed_runs=$((failed_runs + 1))
        line="run $run: FAILED ($total, exit $code, ${seconds} s): $(echo $failures)"
        echo "stress: $line"
        # Each failed test and, for the test programs, their failed cases.
        grep -E '^\[  FAILED  \] [A-Za-z_0-9]+\.[A-Za-z_0-9/]+|^\[  FAILED \] |Failure$' "$log" |
            sort -u | sed 's/^/stress:     /'
    fi
    summary+=("$line")
done

echo "stress: summary ($load busy processes, $(nproc) processors)"
for line in "${summary[@]}"; do
    echo "stress:   $line"
done
echo "stress: $((runs - failed_runs)) of $runs runs passed"
[ "$failed_runs" -eq 0 ]
