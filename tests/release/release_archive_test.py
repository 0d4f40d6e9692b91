#!/usr/bin/env python3
"""The release archive: cpack (ZIP) in the build folder makes
Lumora-<version>-win32.zip holding the deliverables, the README and the demo
script (as autorun.txt, the script the engine starts when given none) under
one top folder, and nothing else (no stand-ins, no tests). Unpacked and
started without an argument in a fresh Wine prefix, the launcher plays the
light show: the simulated port's log shows the demo's running light.

    release_archive_test.py BUILD_DIR VERSION"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

# The demo starts with one light running up the data lines: each of these
# bytes is written to the data register (0x378), in this order.
RUNNING_LIGHT = [1 << i for i in range(8)]
DATA_PORT = 0x378
WAIT_S = 120


def data_writes(log):
    """The bytes written to the data register, in order, from the port log
    ("<microseconds> <port in hex> <byte in hex>" per line)."""
    if not os.path.exists(log):
        return []
    out = []
    with open(log) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and int(parts[1], 16) == DATA_PORT:
                out.append(int(parts[2], 16))
    return out


def holds_in_order(seq, wanted):
    it = iter(seq)
    return all(any(v == w for v in it) for w in wanted)


def run_unpacked(build, folder, out):
    """Starts brisel.exe in folder without an argument in a fresh prefix,
    with the port library stand-in beside it (a real PC has the driver);
    waits for the running light in the port log, then ends the engine
    through its own Exit. Result: the failures."""
    shutil.copy(os.path.join(build, "bin", "WinRing0.dll"), folder)
    log = os.path.join(out, "port-log.txt")
    env = dict(os.environ, WINEPREFIX=os.path.join(out, "prefix"), WINEARCH="win32", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d", LUMORA_PORT_LOG=log,
               LUMORA_SIMPORT="release_archive")
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineboot", "-i"], env=env, timeout=WAIT_S, **quiet)
    engine = subprocess.Popen(["wine", "brisel.exe"], cwd=folder, env=env, **quiet)
    failures = []
    try:
        deadline = time.monotonic() + WAIT_S
        while not holds_in_order(data_writes(log), RUNNING_LIGHT):
            if engine.poll() is not None or time.monotonic() > deadline:
                writes = data_writes(log)
                failures.append(f"no running light in {log} ({len(writes)} data writes: "
                                f"{' '.join('%02X' % v for v in writes[:16])}); engine "
                                f"{'ended with ' + str(engine.returncode) if engine.poll() is not None else 'runs'}")
                break
            time.sleep(0.2)
        if not failures:
            print(f"unpacked and started: the running light after {len(data_writes(log))} data writes")
        subprocess.run(["wine", os.path.join(build, "bin", "briselctl.exe"), "exit", "30000"], env=env,
                       timeout=WAIT_S, **quiet)
        engine.wait(timeout=WAIT_S)
    finally:
        if engine.poll() is None:
            engine.kill()
        subprocess.run(["wineserver", "-k"], env=env, **quiet)
    return failures


def main():
    build, version = sys.argv[1], sys.argv[2]
    expected = {"vis_brisel.dll", "raw_tarnex.dll", "parvex.exe", "brisel.exe", "README.md", "autorun.txt"}
    if os.path.exists(os.path.join(build, "bin", "brisel_dw.exe")):
        expected.add("brisel_dw.exe")
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run(["cpack", "-G", "ZIP", "-B", out], cwd=build, capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            return 1
        top = f"Lumora-{version}-win32"
        archive = os.path.join(out, top + ".zip")
        if not os.path.exists(archive):
            print("no archive", archive, "in", os.listdir(out))
            return 1
        with zipfile.ZipFile(archive) as z:
            names = [n for n in z.namelist() if not n.endswith("/")]
        failures = [f"outside {top}/: {n}" for n in names if not n.startswith(top + "/")]
        got = {n[len(top) + 1:] for n in names}
        failures += [f"missing: {n}" for n in sorted(expected - got)]
        failures += [f"not a deliverable: {n}" for n in sorted(got - expected)]
        print(f"{len(names)} files in {top}.zip")
        if not failures:
            with zipfile.ZipFile(archive) as z:
                z.extractall(out)
            demo = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "demo.txt")
            with open(demo, "rb") as a, open(os.path.join(out, top, "autorun.txt"), "rb") as b:
                if a.read() != b.read():
                    failures.append("autorun.txt is not scripts/demo.txt")
            failures += run_unpacked(build, os.path.join(out, top), out)
        for f in failures:
            print(f)
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
