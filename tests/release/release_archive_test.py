#!/usr/bin/env python3
"""The release archive: cpack (ZIP) in the build folder makes
Lumora-<version>-win32.zip holding the deliverables, the README and the demo
script under one top folder, and nothing else (no stand-ins, no tests).

    release_archive_test.py BUILD_DIR VERSION"""
import os
import subprocess
import sys
import tempfile
import zipfile


def main():
    build, version = sys.argv[1], sys.argv[2]
    expected = {"vis_brisel.dll", "raw_tarnex.dll", "parvex.exe", "brisel.exe", "README.md", "demo.txt"}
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
        for f in failures:
            print(f)
        print(f"{len(names)} files in {top}.zip")
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
