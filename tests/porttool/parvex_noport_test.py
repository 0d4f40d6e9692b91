#!/usr/bin/env python3
"""parvex with no LPT port configured (addr 0): "LPT port not found !" is
shown, the keys still change the display, and no I/O port is written.

The base address lives in one fixed key of the machine, which other test
programs read at the same time, so this runs in a Wine prefix of its own
(made once in the build folder) with its own wineserver, stopped at the end.

usage: parvex_noport_test.py BUILD_DIR
"""
import os
import subprocess
import sys
import time

from parvexscreen import Pane, fail, failures, shows

BUILD = os.path.abspath(sys.argv[1])
BIN = os.path.join(BUILD, "bin")
PREFIX = os.path.join(BUILD, "wineprefix-parvex-noport")
SOCKET = "parvex_noport_%d" % os.getpid()
ENV = dict(os.environ, WINEPREFIX=PREFIX, WINEARCH="win32",
           WINEDEBUG=os.environ.get("WINEDEBUG", "-all"),
           WINEDLLOVERRIDES="mscoree=;mshtml=", LUMORA_SIMPORT="porttool_noport",
           LANG=os.environ.get("LUMORA_LANG", "C.UTF-8"))
ENV.pop("LUMORA_PORT_LOG", None)
EXIT_FILE = os.path.join(BUILD, "parvex_noport.exit")
PANE = Pane(SOCKET, ENV, 30)
tmux, screen, wait_for = PANE.tmux, PANE.screen, PANE.wait_for


def wine(*args, **kw):
    return subprocess.run(["wine"] + list(args), cwd=BIN, env=ENV, capture_output=True,
                          text=True, **kw)


def writes():
    out = wine("simport.exe", "writes").stdout.split()
    return int(out[0]) if out else -1


def main():
    if not os.path.exists(os.path.join(PREFIX, "system.reg")):
        subprocess.run(["wineboot", "-i"], env=ENV, capture_output=True)
    wine("reg", "add", "HKLM\\Software\\Qeltor\\LPT_port", "/v", "addr", "/t", "REG_DWORD",
         "/d", "0", "/f", check=True)
    before = writes()
    try:
        os.remove(EXIT_FILE)
    except FileNotFoundError:
        pass
    command = "cd '%s' && wine parvex.exe; echo EXIT=$? > '%s'; sleep 600" % (BIN, EXIT_FILE)
    tmux("new-session", "-d", "-s", "parvex", "-x", "100", "-y", "30", command)
    lines = wait_for(lambda l: any("LPT port not found !" in x for x in l), "the no-port line")
    if any("Base port:" in x for x in lines):
        fail("a base port is shown although addr is 0", lines)
    wait_for(lambda l: shows(l, 0x001), "output 0 on at the start")
    for key, value in (("2", 0x003), ("F1", 0x555), ("Enter", 0xAAA)):
        tmux("send-keys", "-t", "parvex", key)
        wait_for(lambda l: shows(l, value), "value %03X after %s" % (value, key))
    tmux("send-keys", "-t", "parvex", "Escape")
    deadline = time.time() + 30
    code = None
    while time.time() < deadline and code is None:
        try:
            with open(EXIT_FILE) as f:
                text = f.read().strip()
            if text.startswith("EXIT="):
                code = int(text[5:])
        except FileNotFoundError:
            pass
        time.sleep(0.1)
    if code != 0:
        fail("exit code %r after Esc" % code)
    after = writes()
    if before < 0 or after != before:
        fail("I/O ports were written with no port configured (%d, then %d writes)"
             % (before, after))


try:
    main()
finally:
    tmux("kill-server", check=False)
    subprocess.run(["wineserver", "-k"], env=ENV, capture_output=True)
    try:
        os.remove(EXIT_FILE)
    except FileNotFoundError:
        pass
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
