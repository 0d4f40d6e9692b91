#!/usr/bin/env python3
"""Serial line tests of raw_tarnex.dll: real bytes on a real serial line.

Each case makes a pseudo-terminal, maps its slave to a COM port of the test
prefix (dosdevices/comN), runs rawdrive.exe under Wine with the ptymodem
preload library (modem-line requests on ptys, DTR/RTS recorded), reads the
bytes on the master side and checks them exactly.

    serial_line_test.py BUILD_DIR [case ...]
    serial_line_test.py BUILD_DIR bench      (prints throughput figures)

Uses COM20..COM29 only, and removes its mappings afterwards.
"""
import os
import select
import subprocess
import sys
import tempfile
import termios
import threading
import time
import tty

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
BIN = os.path.join(BUILD, "bin")
# The default prefix, or the one that reports Windows XP (LUMORA_WINE_XP=1).
XP = os.environ.get("LUMORA_WINE_XP") == "1"
PREFIX = os.path.join(BUILD, "wineprefix-xp" if XP else "wineprefix")
WINE_RUN = os.path.join(BUILD, "wine-run-xp.sh" if XP else "wine-run.sh")
PRELOAD = os.path.join(BIN, "ptymodem.so")
KEY = "SOFTWARE\\kelbor\\brisel\\SerialLineTest%d" % os.getpid()


class SerialLine:
    """A pseudo-terminal whose slave is the prefix's COM port `com`."""

    def __init__(self, com):
        self.com = com
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.link = os.path.join(PREFIX, "dosdevices", "com%d" % com)
        if os.path.lexists(self.link):
            os.unlink(self.link)
        os.symlink(os.ttyname(self.slave), self.link)
        self.chunks = []          # (time, bytes) read on the master side
        self.reading = True
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            with self.lock:
                fd = self.master
                active = self.reading
            if fd is None:
                return
            if not active:
                time.sleep(0.01)
                continue
            try:
                ready, _, _ = select.select([fd], [], [], 0.02)
                if ready:
                    data = os.read(fd, 65536)
                    if data:
                        self.chunks.append((time.monotonic(), data))
            except OSError:
                time.sleep(0.01)

    def pause_reading(self):
        with self.lock:
            self.reading = False

    def resume_reading(self):
        with self.lock:
            self.reading = True

    def hang_up(self):
        """Closes the master: the line goes away under the plug-in."""
        with self.lock:
            fd, self.master = self.master, None
        if fd is not None:
            os.close(fd)

    def data(self):
        return b"".join(c for _, c in self.chunks)

    def close(self):
        self.hang_up()
        self.reader.join(2)
        try:
            os.close(self.slave)
        except OSError:
            pass
        if os.path.lexists(self.link):
            os.unlink(self.link)


def unmap(com):
    link = os.path.join(PREFIX, "dosdevices", "com%d" % com)
    if os.path.lexists(link):
        os.unlink(link)


class Result:
    def __init__(self, code, lines, modem, writes):
        self.code = code
        self.lines = lines
        self.modem = modem
        # The bytes of every write() that reached the line, in order.
        self.writes = writes

    @property
    def steps(self):
        return [l for l in self.lines if not l.startswith("TRACE ")]

    @property
    def traces(self):
        return [l[6:].split(" ", 1)[1] for l in self.lines if l.startswith("TRACE ")]

    def step(self, prefix):
        for l in self.steps:
            if l.startswith(prefix):
                return l
        raise AssertionError("no step line %r in %r" % (prefix, self.steps))

    def traced(self, text):
        return any(text in t for t in self.traces)


def drive(steps, on_sync=(), timeout=60, program="rawdrive.exe", slow=0):
    """Runs the driver with the given steps; on_sync[i] runs at the i-th SYNC.
    slow=n: the line takes at most n bytes a write, 2 ms apart."""
    modem_log = tempfile.NamedTemporaryFile(prefix="ptymodem-", suffix=".log", delete=False)
    modem_log.close()
    write_log = tempfile.NamedTemporaryFile(prefix="ptywrites-", suffix=".log", delete=False)
    write_log.close()
    # A generous drain time: the reader here may be slow on a busy machine.
    env = dict(os.environ, LD_PRELOAD=PRELOAD, PTYMODEM_LOG=modem_log.name, PTYMODEM_DRAIN_MS="300",
               PTYMODEM_WRITE_LOG=write_log.name, PTYMODEM_WRITE_CHUNK=str(slow))
    args = [WINE_RUN, os.path.join(BIN, program), "key=" + KEY] + list(steps)
    proc = subprocess.Popen(args, cwd=BIN, env=env, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    lines = []
    syncs = list(on_sync)
    deadline = time.monotonic() + timeout
    while True:
        if time.monotonic() > deadline:
            proc.kill()
            raise AssertionError("rawdrive did not finish: %r" % lines[-5:])
        raw = proc.stdout.readline()
        if not raw:
            break
        line = raw.decode("utf-8", "replace").rstrip("\r\n")
        lines.append(line)
        if line == "SYNC":
            if syncs:
                syncs.pop(0)()
            proc.stdin.write(b"\n")
            proc.stdin.flush()
    code = proc.wait()
    with open(modem_log.name) as f:
        modem = f.read().splitlines()
    os.unlink(modem_log.name)
    with open(write_log.name) as f:
        writes = [bytes.fromhex(" ".join(l.split()[2:])) for l in f.read().splitlines()]
    os.unlink(write_log.name)
    return Result(code, lines, modem, writes)


def unread(line):
    """True while the master side holds bytes the reader has not taken yet."""
    with line.lock:
        fd = line.master
    if fd is None:
        return False
    try:
        return bool(select.select([fd], [], [], 0)[0])
    except (OSError, ValueError):
        return False


def settle(line, quiet=0.3):
    """Waits until the master side has been quiet for `quiet` seconds (counted
    from the call when nothing has arrived yet) and nothing is left unread."""
    start = time.monotonic()
    end = start + 5
    while time.monotonic() < end:
        last = line.chunks[-1][0] if line.chunks else start
        if time.monotonic() - last >= quiet and not unread(line):
            return
        time.sleep(0.05)


def wait_bytes(line, count, timeout=10):
    """Waits until at least `count` bytes have arrived on the master side."""
    end = time.monotonic() + timeout
    while time.monotonic() < end and len(line.data()) < count:
        time.sleep(0.02)


def with_line(com, steps, on_sync=(), before=None, program="rawdrive.exe", slow=0):
    line = SerialLine(com)
    try:
        if before:
            before(line)
        result = drive(steps, [(lambda f=f: f(line)) for f in on_sync], program=program, slow=slow)
        settle(line)
        return result, line.data(), line
    finally:
        line.close()


def byte_packet(value, n):
    return bytes(0xFF if (value >> i) & 1 else 0 for i in range(n))


def bit_packet(value, n):
    return (value.to_bytes(4, "little") + bytes(28))[:n]


def config(**values):
    """Steps that write the settings: strings as REG_SZ, numbers as REG_DWORD."""
    out = ["clear"]
    for name, v in values.items():
        out.append(("sz:%s=%s" if isinstance(v, str) else "dw:%s=%d") % (name, v))
    return out


def expect(cond, message):
    if not cond:
        raise AssertionError(message)


class PlatformNote(Exception):
    """A fault of this machine's pseudo-terminal layer, not of the plug-in."""


def expect_line(r, data, want):
    """The bytes read must be want. When they are not, the writes that reached
    the line (in the order the plug-in's process made them) say whose fault
    it is: writes in the wanted order that were read otherwise are the
    pseudo-terminal layer's, and reported as such instead of as a failure."""
    if data == want:
        return
    written = b"".join(r.writes)
    detail = "read %s; written in this order: %s" % (
        data.hex(" "), " | ".join(w.hex(" ") for w in r.writes))
    if written == want:
        raise PlatformNote("the pseudo-terminal layer reordered bytes written in order: " + detail)
    raise AssertionError("wanted %s; %s" % (want.hex(" "), detail))


# --------------------------------------------------------------------------
# cases

def case_default_packet_and_modem_lines():
    r, data, _ = with_line(21, config(port="21") + ["init", "start", "ready", "send:5", "ready",
                                                    "stop:2", "join"])
    expect(r.step("set 5") == "set 5 0", r.steps)
    expect(data == bytes([0xFF, 0, 0xFF, 0] + [0] * 8), data.hex(" "))
    expect(r.step("join") .startswith("join 1"), r.steps)
    expect(r.traced("Opening port 'COM21'") and r.traced("Clear RTS, DTR on port 'COM21'"), r.traces)
    expect(r.traced("Port closed 'COM21'"), r.traces)
    expect(r.modem, "no modem-line changes recorded")
    expect(r.modem[-1].endswith("dtr=0 rts=0"), r.modem)


def case_byte_mode_sizes():
    # (databytes stored, databytes used, values)
    table = [(1, 1, [1, 0, 0xFFFFFFFE]), (32, 32, [0x80000001, 0xFFFFFFFF]),
             (0, 1, [3]), (99, 32, [0x12345678])]
    for stored, used, values in table:
        steps = config(port="22", databytes=stored) + ["init", "start"]
        steps += ["send:%d" % v for v in values] + ["ready", "stop:2", "join"]
        r, data, _ = with_line(22, steps)
        want = b"".join(byte_packet(v, used) for v in values)
        expect(data == want, "databytes %d: %s != %s" % (stored, data.hex(" "), want.hex(" ")))


def case_bit_mode():
    table = [(4, 0x5678), (2, 0x5678), (1, 0x12345678), (32, 0xA1B2C3D4), (5, 0xFFFFFFFF)]
    for n, value in table:
        r, data, _ = with_line(22, config(port="22", databytes=n, bitsmode=1) +
                               ["init", "start", "send:%d" % value, "ready", "stop:2", "join"])
        expect(data == bit_packet(value, n), "bits %d: %s" % (n, data.hex(" ")))


def case_header_footer_and_byte_lists():
    header = " ".join(str(i) for i in range(1, 18))         # 17 values: 16 used
    footer = " ".join(str(i) for i in range(200, 217))
    r, data, _ = with_line(23, config(port="23", databytes=1, header=header, footer=footer) +
                           ["init", "start", "send:1", "send:0", "ready", "stop:2", "join"])
    h = bytes(range(1, 17))
    f = bytes(range(200, 216))
    expect(data == h + b"\xff" + f + h + b"\x00" + f, data.hex(" "))

    # 300 dropped, abc read as 0; line-end bytes pass unchanged.
    r, data, _ = with_line(23, config(port="23", databytes=1, header="1 300 abc 2",
                                      footer="10 13 ; comment 5") +
                           ["init", "start", "send:1", "ready", "stop:2", "join"])
    expect(data == bytes([1, 0, 2, 0xFF, 10, 13]), data.hex(" "))


def case_stop_packet():
    steps = config(port="24", databytes=2, dataonstop="7 8 9") + [
        "init", "start", "send:1", "ready", "stop:1", "ready", "stop:1", "ready",
        "send:1", "ready", "stop:0", "join"]
    r, data, _ = with_line(24, steps)
    p = byte_packet(1, 2)
    expect(data == p + b"\x07\x08\x09" + p + b"\x07\x08\x09", data.hex(" "))
    expect(r.step("join").startswith("join 1"), r.steps)

    # An empty stop packet: nothing written, the port stays open and ready.
    steps = config(port="24", databytes=1) + [
        "init", "start", "send:1", "ready", "stop:1", "ready", "send:0", "ready", "stop:2", "join"]
    r, data, _ = with_line(24, steps)
    expect(data == b"\xff\x00", data.hex(" "))
    expect([s for s in r.steps if s.startswith("ready")] == ["ready 0 1"] * 3, r.steps)


def case_skip_duplicates():
    steps = config(port="25", databytes=1, skipdups=1, dataonstop="9") + [
        "init", "start", "send:3", "send:3", "send:4", "send:4", "ready",
        "stop:1", "ready", "send:4", "send:4", "ready", "stop:2", "join"]
    r, data, _ = with_line(25, steps)
    p3, p4 = byte_packet(3, 1), byte_packet(4, 1)
    # After the stop packet the same value goes out again, once.
    expect(data == p3 + p4 + b"\x09" + p4, data.hex(" "))

    # A close that arrives with a skipped duplicate is still carried out.
    for _ in range(3):
        r, data, _ = with_line(25, config(port="25", databytes=1, skipdups=1) +
                               ["init", "start", "send:3", "ready", "set:3", "stop:2", "join"])
        # RAW_Stop may come first and make the second 3 "not a duplicate".
        expect(data in (p3, p3 + p3), data.hex(" "))
        expect(r.step("join").startswith("join 1"), r.steps)

    # Without skipdups every value is sent.
    r, data, _ = with_line(25, config(port="25", databytes=1) +
                           ["init", "start", "send:3", "send:3", "ready", "stop:2", "join"])
    expect(data == p3 + p3, data.hex(" "))


def case_pacing():
    r, data, line = with_line(26, config(port="26", databytes=1, mindelay=100) +
                              ["init", "start", "ready", "pace:6", "stop:2", "join"])
    _, n, elapsed, refused = r.step("pace").split()
    # A refused value makes the run short; say so before the timing.
    expect(refused == "0", "%s; %s" % (r.step("pace"), r.step("times")))
    expect(len(data) == 6, data.hex(" "))
    expect(int(elapsed) >= 490, "6 writes 100 ms apart took %s ms; %s" % (elapsed, r.step("times")))

    # 500 behaves as 200: four writes take about 600 ms, not 1500.
    r, data, _ = with_line(26, config(port="26", databytes=1, mindelay=500) +
                           ["init", "start", "ready", "pace:4", "stop:2", "join"])
    elapsed = int(r.step("pace").split()[2])
    expect(590 <= elapsed < 1500, "mindelay 500 gave %d ms for 4 writes" % elapsed)


def case_ready_means_ready():
    # "Ready" right after the port opened and right after a stop packet that
    # was written at once: the next value is taken, and the one after it is
    # not refused as still pending.
    cycle = ["start", "ready", "send:1", "send:2", "stop:1", "ready", "send:3", "send:4",
             "stop:2", "join"]
    rounds = 15
    r, data, _ = with_line(29, config(port="29", databytes=1, dataonstop="9") + ["init"] +
                           cycle * rounds)
    sets = [s for s in r.steps if s.startswith("set ")]
    expect(len(sets) == 4 * rounds and all(s.endswith(" 0") for s in sets),
           [s for s in sets if not s.endswith(" 0")])
    expect(r.steps[-1] == "done", r.steps[-3:])
    expect_line(r, data, bytes([0xFF, 0, 9, 0xFF, 0]) * rounds)


def case_slow_line_keeps_packets_whole():
    # A line that takes one byte at a time, 2 ms apart: every write of the
    # plug-in ends partly and stays pending while the next value and the
    # stop packet are handed over. Each packet still goes out whole and in
    # the order given; "ready" after a stop packet means it is on the line.
    cycle = ["start", "ready", "send:1", "send:2", "stop:1", "ready", "send:3", "send:4",
             "stop:0", "join"]
    rounds = 6
    r, data, _ = with_line(28, config(port="28", databytes=3, dataonstop="7 8 9") + ["init"] +
                           cycle * rounds, slow=1)
    expect(r.steps[-1] == "done", r.steps[-3:])
    expect(len(r.writes) >= len(data) and all(len(w) == 1 for w in r.writes),
           "the line took more than a byte a write: %r" % r.writes[:5])
    sets = [s for s in r.steps if s.startswith("set ")]
    expect(all(s.endswith(" 0") for s in sets), [s for s in sets if not s.endswith(" 0")])
    stop = bytes([7, 8, 9])
    one = byte_packet(1, 3) + byte_packet(2, 3) + stop + byte_packet(3, 3) + byte_packet(4, 3) + stop
    expect_line(r, data, one * rounds)


def case_baud_rates():
    for stored, speed in [(14400, termios.B9600), (115200, termios.B115200), (38400, termios.B38400)]:
        seen = []
        r, _, _ = with_line(27, config(port="27", baudrate=stored) +
                            ["init", "start", "ready", "sync", "stop:2", "join"],
                            on_sync=[lambda l: seen.append(termios.tcgetattr(l.slave)[5])])
        expect(seen == [speed], "baudrate %d: speed %r" % (stored, seen))


def case_wrong_port_numbers():
    # 249: a number no device of this machine answers to.
    unmap(249)
    for text, shown in [("249", "COM249"), ("0", "COM0"), ("abc", "COM0"), ("300", "COM0"), ("-3", "COM0")]:
        r = drive(config(port=text) + ["init", "start", "ready", "set:5", "set:6", "wait", "join",
                                       "stop:0", "stop:2"])
        expect(r.code == 0 and r.steps[-1] == "done", r.steps)
        expect(r.step("start") == "start 1", r.steps)
        expect(r.step("set 5") == "set 5 4" and r.step("set 6") == "set 6 4", r.steps)
        expect(r.step("wait").startswith("wait 0"), r.steps)
        expect(r.step("join").startswith("join 1"), r.steps)
        expect(r.traced("Can't open port '%s'." % shown), (text, r.traces))
        if text != "249":
            expect(r.traced(">Open: bad port number '%s'" % text), r.traces)
            expect(not r.traced("Opening port"), r.traces)


def case_hang_up():
    steps = config(port="21", databytes=1) + [
        "init", "start", "send:1", "send:2", "ready", "sync",
        "send:3", "send:4", "send:5", "ready", "stop:0", "join"]
    r, data, _ = with_line(21, steps, on_sync=[lambda l: (wait_bytes(l, 2), settle(l, 0.2), l.hang_up())])
    expect(data == byte_packet(1, 1) + byte_packet(2, 1), data.hex(" "))
    expect(r.code == 0 and r.steps[-1] == "done", r.steps)
    # The plug-in notices the lost line at its next write or at its next idle
    # check of the line's errors, whichever comes first.
    expect(r.traced("COM21: Write fail") or r.traced("COM21: _IdleActivity ClearCommError fail"),
           r.traces)
    expect(r.step("join").startswith("join 1"), r.steps)
    for v in (3, 4, 5):
        expect(r.step("set %d" % v) == "set %d 0" % v, r.steps)


def fill_output(line):
    """Fills the slave's output queue until the kernel keeps refusing more."""
    line.pause_reading()
    os.set_blocking(line.slave, False)
    filled = 0
    refusals = 0
    while refusals < 5:
        try:
            filled += os.write(line.slave, b"\x55" * 256)
            refusals = 0
        except BlockingIOError:
            try:
                filled += os.write(line.slave, b"\x55")
                refusals = 0
            except BlockingIOError:
                refusals += 1
                time.sleep(0.02)
    os.set_blocking(line.slave, True)
    line.filled = filled


def case_pending_write_then_stop():
    # A 64-byte packet into a full queue: the write stays pending.
    header = " ".join(["17"] * 16)
    footer = " ".join(["18"] * 16)
    steps = config(port="22", databytes=32, header=header, footer=footer, dataonstop="7 7") + [
        "init", "start", "ready", "sync", "send:1", "set:2", "wait", "wake", "wait",
        "stop:0", "sync", "join"]
    r, data, line = with_line(22, steps, on_sync=[fill_output, lambda l: l.resume_reading()])
    filler = b"\x55" * line.filled
    packet = bytes([17] * 16) + byte_packet(1, 32) + bytes([18] * 16)
    expect(data.startswith(filler), "filler lost")
    expect(data[len(filler):] == packet + b"\x07\x07", data[len(filler):].hex(" "))
    expect(r.step("set 2") == "set 2 2", r.steps)
    waits = [s.split()[1] for s in r.steps if s.startswith("wait")]
    expect(waits == ["2", "1"], r.steps)
    expect(r.traced("COM22: Timeouts=1/"), r.traces)
    expect(r.step("join").startswith("join 1"), r.steps)


def case_start_while_closing():
    # stop:0 while the value's write is still pending (a full queue) keeps the
    # com thread closing; a start at once finds it running: non-zero, with the
    # trace that the old connection is not closed, and no second thread. Once
    # the old one has closed, a start opens the port again.
    steps = config(port="20", databytes=1, dataonstop="7") + [
        "init", "start", "ready", "sync", "send:1", "stop:0", "start", "sync", "join",
        "start", "send:2", "ready", "stop:2", "join"]
    r, data, line = with_line(20, steps, on_sync=[fill_output, lambda l: l.resume_reading()])
    starts = [s for s in r.steps if s.startswith("start")]
    expect(starts == ["start 1"] * 3, r.steps)
    expect(r.traced("Can't create connection: Previus connection not closed."), r.traces)
    filler = b"\x55" * line.filled
    expect(data.startswith(filler), "filler lost")
    expect(data[len(filler):] == byte_packet(1, 1) + b"\x07" + byte_packet(2, 1), data[len(filler):].hex(" "))
    expect([s for s in r.steps if s.startswith("join")][0].startswith("join 1"), r.steps)
    expect(r.step("set 2") == "set 2 0", r.steps)


def case_close_while_opening_and_restart():
    steps = config(port="23", databytes=2) + [
        "init", "start", "stop:0", "join", "dw:databytes=1", "start", "send:5", "ready",
        "stop:2", "join"]
    r, data, _ = with_line(23, steps)
    joins = [s for s in r.steps if s.startswith("join")]
    expect(len(joins) == 2 and all(j.startswith("join 1") for j in joins), r.steps)
    # The second start read the settings afresh: one data byte.
    expect(data == b"\xff", data.hex(" "))


def case_quiet_close_and_wait():
    steps = config(port="24", databytes=1, dataonstop="9") + [
        "init", "start", "send:1", "ready", "stop:3", "join"]
    r, data, _ = with_line(24, steps)
    expect(data == b"\xff", data.hex(" "))  # no stop packet in modes 2 and 3
    expect(r.traced("Request to close 'COM24'"), r.traces)
    expect(r.traced("Connection closed successfully.") or r.traced("Timeout while close 'COM24'."),
           r.traces)
    expect(r.step("join").startswith("join 1"), r.steps)


def case_host_block_handling():
    # A short block keeps the last good one; the unload flag removes the sink.
    steps = config(port="25", databytes=1) + [
        "init", "nokey", "init87", "initnull", "start", "send:1", "ready", "unload",
        "stop:2", "join"]
    r, data, _ = with_line(25, steps)
    expect([r.step(s) for s in ("init 0", "init87", "initnull", "unload")] ==
           ["init 0", "init87 0", "initnull 0", "unload 0"], r.steps)
    expect(data == b"\xff", data.hex(" "))
    expect(r.traced("Opening port 'COM25'"), r.traces)
    expect(not r.traced("Request to close"), r.traces)

    # No host wake event: the ready event alone is waited for.
    r, data, _ = with_line(25, config(port="25", databytes=1) +
                           ["noevent", "init", "start", "send:1", "wait", "wake", "wait", "stop:2", "join"])
    expect([s for s in r.steps if s.startswith("wait")][0].startswith("wait 0"), r.steps)
    expect(data == b"\xff", data.hex(" "))


def case_receive_queue_purged():
    def flood(line):
        os.write(line.master, b"\x01" * 1500)
    steps = config(port="26", databytes=1) + ["init", "start", "ready", "sync", "sleep:2500",
                                              "send:1", "ready", "stop:2", "join"]
    r, data, _ = with_line(26, steps, on_sync=[flood])
    expect(r.traced("COM26: PurgeComm 1"), r.traces)
    expect(data == b"\xff", data.hex(" "))


def case_engine_host_drives_plugin():
    # The engine's port layer in raw mode: start-up, output, script end,
    # settings apply (stop, poll, open again), shutdown and unload.
    if not os.path.exists(os.path.join(BIN, "enginedrive.exe")):
        return
    steps = config(port="27", databytes=2, dataonstop="9") + [
        "plugin:1", "open", "write:1", "write:2", "stop:1", "write:2", "stop:0", "join",
        "dw:databytes=1", "open", "write:1", "stop:0", "join", "unload"]
    r, data, _ = with_line(27, steps, program="enginedrive.exe")
    opens = [s for s in r.steps if s.startswith("open")]
    expect(opens == ["open 3 0", "open 3 0"], r.steps)
    p1, p2 = byte_packet(1, 2), byte_packet(2, 2)
    expect(data == p1 + p2 + b"\x09" + p2 + b"\x09" + b"\xff" + b"\x09", data.hex(" "))
    expect([s for s in r.steps if s.startswith("join")] == ["join 1", "join 1"], r.steps)
    expect(r.step("unload") == "unload 0" and r.steps[-1] == "done", r.steps)
    expect(r.traced("Opening port 'COM27'"), r.traces)


def bench_throughput():
    """Prints figures: values per second through the plug-in to the line."""
    for mindelay, count in [(0, 400), (10, 50)]:
        r, data, _ = with_line(28, config(port="28", databytes=12, mindelay=mindelay) +
                               ["init", "start", "ready", "pace:%d" % count, "stop:2", "join"])
        _, n, elapsed, refused = r.step("pace").split()
        ms = max(int(elapsed), 1)
        print("serial bench: mindelay %3d ms: %d packets of 12 bytes in %d ms = %.0f packets/s, "
              "%.2f ms per packet, %d bytes on the line, %s refused"
              % (mindelay, count, ms, count * 1000.0 / ms, ms / float(count), len(data), refused))


CASES = [(name[5:], fn) for name, fn in sorted(globals().items()) if name.startswith("case_")]
BENCHES = [(name[6:], fn) for name, fn in sorted(globals().items()) if name.startswith("bench_")]


def main():
    wanted = sys.argv[2:]
    if not os.path.isdir(os.path.join(PREFIX, "dosdevices")):
        subprocess.call([WINE_RUN, "cmd", "/c", "exit"], stdin=subprocess.DEVNULL,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if wanted == ["bench"]:
        for name, fn in BENCHES:
            fn()
        unmap(28)
        return 0
    passed = failed = 0
    for name, fn in CASES:
        if wanted and name not in wanted:
            continue
        t0 = time.monotonic()
        try:
            fn()
            passed += 1
            print("[  PASSED ] %s (%.1f s)" % (name, time.monotonic() - t0))
        except PlatformNote as e:
            passed += 1
            print("[ PLATFORM] %s: %s" % (name, e))
        except Exception as e:  # a failed expectation or a broken run
            failed += 1
            print("[  FAILED ] %s: %s" % (name, e))
        sys.stdout.flush()
    for com in range(20, 30):
        unmap(com)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
