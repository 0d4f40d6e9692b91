# Sourced: the Wine environment of a build folder, the prefix made if missing,
# and one persistent wineserver for the caller's run (stopped by wine_env_stop).
build=${LUMORA_BUILD:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build}
export WINEPREFIX="$build/wineprefix" WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
# Wine takes the file names' character set and the ANSI code page from the
# locale: the caller's when one is set, else C.UTF-8, which every Debian has
# (a locale that is missing makes Wine garble non-Latin names).
export LANG=${LANG:-C.UTF-8}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "setup: making the Wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1
    wineserver -w
fi
wineserver -p </dev/null >/dev/null 2>&1 &
# Start Wine's own services now, detached from the caller's output, so that no
# test program's run leaves them holding a pipe that ctest waits on.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
# A program that crashes gets Wine's debugger, which shows a box and waits for
# a click that never comes in a test run: the test would hang until its
# time-out with nothing in its output. Without the box the debugger writes
# the backtrace to the program's standard error and ends the program.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >/dev/null 2>&1 || true
# Wine's desktop process (explorer.exe /desktop) takes the standard error of
# the program that starts it and lives while any other program uses the
# desktop, minutes in a suite of window tests: start it now, detached, and
# keep the desktop in use for the whole run (tests/harness/desktophold.cpp),
# so that no test program starts it and leaves it holding the test's output.
if [ -f "$build/bin/desktop_hold.exe" ]; then
    wine "$build/bin/desktop_hold.exe" </dev/null >/dev/null 2>&1 ||
        echo "setup: Wine's desktop process did not start; a test may start it" >&2
fi
# The prefix that reports Windows XP (build/wineprefix-xp): made now when it
# is missing (build/wine-run-xp.sh makes it and starts its server and
# services), so that the tests run in it never wait on each other to make
# it; its server is stopped here as well.
if [ -x "$build/wine-run-xp.sh" ] && [ ! -f "$build/wineprefix-xp/.lumora-ready" ]; then
    echo "setup: making the Wine prefix $build/wineprefix-xp (reports Windows XP)"
    "$build/wine-run-xp.sh" cmd /c exit </dev/null >/dev/null 2>&1 || true
fi
wine_env_stop() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -d "$build/wineprefix-xp" ]; then
        WINEPREFIX="$build/wineprefix-xp" wineserver -k >/dev/null 2>&1 || true
    fi
}
