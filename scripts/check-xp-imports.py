#!/usr/bin/env python3
"""check-xp-imports.py BINARY MSVCRT_REFERENCE: every function BINARY imports
exists on Windows XP SP3 (32-bit).

- The system libraries: each imported name must be declared by the mingw-w64
  headers with _WIN32_WINNT and WINVER at 0x0501 (XP), which hide what later
  versions added. A generated C file takes the address of every name; the
  names the compiler reports undeclared are the failures.
- msvcrt.dll: XP's msvcrt is the Visual C++ 7.0 runtime, so every import must
  be exported by MSVCRT_REFERENCE (Wine's msvcr70.dll, whose export table is
  that runtime's), and none may belong to the later secure ("_s") or
  per-locale ("_l") families.
- The imported libraries themselves must be ones XP ships.

Prints one line a missing function naming the binary, and exits 1 on any.
"""
import os
import re
import subprocess
import sys
import tempfile

OBJDUMP = "i686-w64-mingw32-objdump"
CC = "i686-w64-mingw32-gcc-win32"

# System libraries of Windows XP SP3 a deliverable may import, with the
# headers that declare their functions.
XP_LIBRARIES = {
    "kernel32.dll": [], "user32.dll": [], "gdi32.dll": [], "advapi32.dll": [],
    "shell32.dll": ["shellapi.h", "shlobj.h"], "shlwapi.dll": ["shlwapi.h"],
    "comctl32.dll": ["commctrl.h"], "comdlg32.dll": ["commdlg.h"],
    "winmm.dll": ["mmsystem.h"], "ole32.dll": ["ole2.h"], "oleaut32.dll": ["oleauto.h", "olectl.h"],
    "version.dll": [], "ws2_32.dll": [], "uxtheme.dll": ["uxtheme.h"],
    "msvcrt.dll": [],
}
# The C runtime families that came after XP's msvcrt.
LATER_CRT = re.compile(r"(_s|_l)$")


# The libraries' names as the import table spells them.
spelled = {}


def imports(binary):
    """{library (lower case): [function names]} from the import table."""
    out = subprocess.run([OBJDUMP, "-p", binary], check=True, capture_output=True,
                         text=True).stdout
    table, library = {}, None
    in_imports = False
    for line in out.splitlines():
        if line.startswith("The Import Tables"):
            in_imports = True
        elif in_imports and (line.startswith("The Export Tables") or line.startswith("PE File Base")):
            in_imports = False
        if not in_imports:
            continue
        m = re.match(r"\s+DLL Name: (\S+)", line)
        if m:
            library = m.group(1).lower()
            table.setdefault(library, [])
            spelled[library] = m.group(1)
            continue
        m = re.match(r"\t[0-9a-f]+\t\s*(\d+)\s+(\S+)$", line)
        if m and library:
            table[library].append(m.group(2))
    return table


def exports(dll):
    out = subprocess.run([OBJDUMP, "-p", dll], check=True, capture_output=True, text=True).stdout
    names, inside = set(), False
    for line in out.splitlines():
        if "[Ordinal/Name Pointer] Table" in line:
            inside = True
        elif inside and not line.strip():
            break
        elif inside:
            names.add(line.split()[-1])
    return names


def undeclared_in_xp_headers(table):
    """Names of the system-library imports the XP headers do not declare."""
    names = sorted({n for lib, fns in table.items() if lib != "msvcrt.dll" for n in fns})
    if not names:
        return set()
    headers = ["winsock2.h", "windows.h"]
    for lib in table:
        headers += XP_LIBRARIES.get(lib, [])
    source = "".join("#include <%s>\n" % h for h in dict.fromkeys(headers))
    source += "".join("void* xp_%d(void) { return (void*)&%s; }\n" % (i, n)
                      for i, n in enumerate(names))
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "xpimports.c")
        with open(path, "w") as f:
            f.write(source)
        run = subprocess.run([CC, "-fsyntax-only", "-D_WIN32_WINNT=0x0501", "-DWINVER=0x0501",
                              "-D_WIN32_IE=0x0600", "-DUNICODE", "-D_UNICODE",
                              "-fmax-errors=0", path], capture_output=True, text=True)
    missing = set(re.findall(r"['‘](\w+)['’] undeclared", run.stderr))
    if run.returncode != 0 and not missing:
        sys.exit("check-xp-imports: the generated file did not compile:\n" + run.stderr)
    return missing


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    binary, reference = sys.argv[1], sys.argv[2]
    name = os.path.basename(binary)
    table = imports(binary)
    if not table:
        sys.exit("check-xp-imports: no import table read from " + binary)
    failures = []
    for lib in sorted(table):
        if lib not in XP_LIBRARIES:
            failures.append("%s imports from %s, which is not a system library of Windows XP"
                            % (name, spelled[lib]))
    missing = undeclared_in_xp_headers(table)
    for lib in sorted(table):
        if lib == "msvcrt.dll":
            continue
        for fn in table[lib]:
            if fn in missing:
                failures.append("%s imports %s from %s, which Windows XP SP3 lacks"
                                % (name, fn, spelled[lib]))
    crt = table.get("msvcrt.dll", [])
    if crt:
        known = exports(reference)
        if not known:
            sys.exit("check-xp-imports: no exports read from " + reference)
        for fn in crt:
            if LATER_CRT.search(fn) or fn not in known:
                failures.append("%s imports %s from msvcrt.dll, which Windows XP's msvcrt lacks"
                                % (name, fn))
    for line in failures:
        print(line)
    count = sum(len(v) for v in table.values())
    print("%s: %d imports from %d libraries, %d not on Windows XP SP3"
          % (name, count, len(table), len(failures)))
    sys.exit(1 if failures else 0)


main()
