#!/usr/bin/env python3
"""check-memory-policy.py SOURCE_DIR: the product code keeps the memory policy.

The product's libraries run inside other programs' processes and are compiled
without exceptions, so an allocation that fails must answer null, never
throw. In the product folders this refuses:
- a plain `new` (use `new (std::nothrow)` and check the result),
- the standard containers, strings and smart pointers, whose allocations
  throw (use the foundation's strings, lists and buffers).
Prints file:line: text for each, and exits 1 on any.
"""
import os
import re
import sys

# The debugger is a program of its own, never loaded into another process: it
# keeps the standard containers, and running out of memory ends only it.
PRODUCT = ["lib", "brisel", "serial", "porttool", "launcher"]
PLAIN_NEW = re.compile(r"\bnew\b(?!\s*\(\s*std::nothrow\s*\))\s*[A-Za-z_(]")
THROWING = re.compile(r"\bstd::(vector|basic_string|string|wstring|map|set|list|deque|"
                      r"unordered_\w+|function|unique_ptr|shared_ptr|make_unique|make_shared)\b")


def code_of(line, in_block):
    """The line without comments and string literals; the block state after."""
    out, i = "", 0
    while i < len(line):
        if in_block:
            end = line.find("*/", i)
            if end < 0:
                return out, True
            i, in_block = end + 2, False
        elif line.startswith("//", i):
            break
        elif line.startswith("/*", i):
            in_block, i = True, i + 2
        elif line[i] in "\"'":
            quote, i = line[i], i + 1
            while i < len(line) and line[i] != quote:
                i += 2 if line[i] == "\\" else 1
            i += 1
            out += '""'
        else:
            out += line[i]
            i += 1
    return out, in_block


def main():
    top = sys.argv[1]
    found = []
    for folder in PRODUCT:
        for root, _, files in os.walk(os.path.join(top, folder)):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(root, name)
                in_block = False
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        code, in_block = code_of(line, in_block)
                        if PLAIN_NEW.search(code) or THROWING.search(code):
                            found.append("%s:%d: %s" % (os.path.relpath(path, top), number,
                                                        line.strip()))
    for line in found:
        print(line)
    print("memory policy: %d allocations that may throw in the product code" % len(found))
    sys.exit(1 if found else 0)


main()
