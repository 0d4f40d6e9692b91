#!/usr/bin/env python3
"""parvex in a tmux pane under Wine: keys in, the screen read back, the
simulated port's registers checked with simport.exe.

usage: parvex_tmux_test.py BUILD_DIR
"""
import os
import subprocess
import sys
import time

from parvexscreen import Pane, fail, failures, row_text, shows

BUILD = os.path.abspath(sys.argv[1])
BIN = os.path.join(BUILD, "bin")
WINE = os.path.join(BUILD, "wine-run.sh")
SOCKET = "parvex_test_%d" % os.getpid()
ENV = dict(os.environ, LUMORA_SIMPORT="porttool_tmux")
ENV.pop("LUMORA_PORT_LOG", None)
PANE = Pane(SOCKET, ENV, 20)
tmux, screen, wait_for = PANE.tmux, PANE.screen, PANE.wait_for


def registers():
    out = subprocess.run([WINE, "simport.exe"], cwd=BIN, env=ENV, capture_output=True,
                         text=True).stdout.split()
    # "data XX status XX control XX"
    return int(out[1], 16), int(out[5], 16)


def set_registers(data, control):
    for port, value in (("378", data), ("37a", control)):
        subprocess.run([WINE, "simport.exe", "set", port, "%02x" % value], cwd=BIN, env=ENV,
                       check=True)


def start(name, extra_env=""):
    command = "cd '%s' && env %s '%s' parvex.exe; echo EXIT=$? > '%s'; sleep 600" % (
        BIN, extra_env, WINE, exit_file(name))
    try:
        os.remove(exit_file(name))
    except FileNotFoundError:
        pass
    tmux("new-session", "-d", "-s", "parvex", "-x", "100", "-y", "30", command)


def exit_file(name):
    return os.path.join(BUILD, "parvex_tmux_%s.exit" % name)


def exit_code(name, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        try:
            with open(exit_file(name)) as f:
                text = f.read().strip()
            if text.startswith("EXIT="):
                os.remove(exit_file(name))
                return int(text[5:])
        except FileNotFoundError:
            pass
        time.sleep(0.1)
    return None


def stop():
    tmux("kill-server", check=False)


# Keys as tmux names them; Home and End go as the CSI sequences Wine's console
# understands.
HOME = ("-l", "\x1b[H")
END = ("-l", "\x1b[F")
STEPS = [
    (["F1"], 0x555),
    (["Enter"], 0xAAA),
    ([HOME], 0x000),
    (["1"], 0x001),
    (["Left"], 0x800),
    (["Right"], 0x001),
    (["Space"], 0x000),
    (["Space"], 0xFFF),
    (["Up"], 0x000),
    (["Down"], 0xFFF),
    ([HOME], 0x000),
    (["0", "-", "="], 0xE00),
    (["2", "3", "4", "5", "6", "7", "8", "9"], 0xFFE),
    ([END], 0xFFF),
    (["F8"], 0xE0F),
    (["F12"], 0x75D),
]


def send(key):
    if isinstance(key, tuple):
        tmux("send-keys", "-t", "parvex", *key)
    else:
        tmux("send-keys", "-t", "parvex", key)


def test_keys_drive_the_outputs():
    set_registers(0x00, 0x00)
    start("keys")
    lines = wait_for(lambda l: any("Base port:" in x for x in l), "the banner")
    banner = [x for x in lines if "Base port:" in x]
    if not banner or not banner[0].strip().endswith("h"):
        fail("no base port line", lines)
    for text in ("Control Buttons:", "1,2,3,4,5,6,7,8,9,0,-,=", "Up, Down, Left, Right Arrows",
                 "Space, F1, F2, ..., F12, Enter, Esc"):
        if not any(text in x for x in lines):
            fail("missing line " + text, lines)
    wait_for(lambda l: shows(l, 0x001), "output 0 on at the start")
    expect_registers(0x001, "start")
    for keys, value in STEPS:
        for key in keys:
            send(key)
        wait_for(lambda l: shows(l, value), "value %03X after %s" % (value, keys))
        expect_registers(value, str(keys))
    send("Escape")
    lines = wait_for(lambda l: any(x.startswith(" Quit...") for x in l), "Quit...")
    if not lines[17].startswith(" Quit..."):
        fail("Quit... not on row 17", lines)
    code = exit_code("keys")
    if code != 0:
        fail("exit code %r after Esc" % code)
    expect_registers(0x75D, "after Esc (the port keeps the last value)")
    stop()


def test_escape_first_keeps_output_zero_on():
    set_registers(0x00, 0x00)
    start("esc")
    wait_for(lambda l: shows(l, 0x001), "output 0 on at the start")
    send("Escape")
    code = exit_code("esc")
    if code != 0:
        fail("exit code %r after Esc" % code)
    expect_registers(0x001, "Esc as the first key")
    stop()


def test_failed_open_waits_for_a_key():
    start("fail", "LUMORA_WINRING0_INIT=0")
    lines = wait_for(lambda l: any("Press any key to continue..." in x for x in l),
                     "the failure message")
    if not any("Can't find winring0 DLLs or access denied" in x for x in lines):
        fail("wrong failure text", lines)
    send("x")
    code = exit_code("fail")
    if code != 1:
        fail("exit code %r after a failed open" % code)
    stop()


def test_redirected_input_ends_like_escape():
    set_registers(0x00, 0x00)
    try:
        result = subprocess.run([WINE, "parvex.exe"], cwd=BIN, env=ENV, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=30)
        if result.returncode != 0:
            fail("exit code %d with redirected input" % result.returncode)
    except subprocess.TimeoutExpired:
        fail("parvex kept running with redirected input")
    expect_registers(0x001, "redirected input")


def expect_registers(value, when):
    data, control = registers()
    want = (value & 0xFF, ((value >> 8) & 0x0F) ^ 0x0B)
    if (data, control) != want:
        fail("%s: data %02x control %02x, expected %02x %02x" % ((when, data, control) + want))


TESTS = [test_keys_drive_the_outputs, test_escape_first_keeps_output_zero_on,
         test_failed_open_waits_for_a_key, test_redirected_input_ends_like_escape]

for test in TESTS:
    before = len(failures)
    try:
        test()
    finally:
        stop()
    print("%s %s" % ("ok  " if len(failures) == before else "FAIL", test.__name__))
print("%d failures" % len(failures))
sys.exit(1 if failures else 0)
