#!/usr/bin/env python3
"""Lists the mutable variables of game/ that live for the whole program outside a function.

A variable counts when it has static storage, is defined in game/, is not a function's static, and
is neither const, constexpr nor a reference: namespace-scope variables (named or file-local) and
static data members. It asks clang-query over the sources of the build's compile_commands.json.

  globals.py [BUILD_DIR]          print the count and one "file:line: declaration" a line
  globals.py --count [BUILD_DIR]  print only the count
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MATCHER = (
    "match varDecl(hasGlobalStorage(), unless(isStaticLocal()), unless(isConstexpr()),"
    " unless(hasType(isConstQualified())), unless(hasType(referenceType())), isDefinition(),"
    ' isExpansionInFileMatching("/game/"))'
)
# The first line of a match's dump: VarDecl 0x... [prev 0x...] </path/file.cpp:12:1, col:18> col:18
# used name 'type' ...
HIT = re.compile(r"^VarDecl 0x\w+ (?:prev 0x\w+ )?<(/[^:]+):(\d+):\d+[^>]*> \S+ (?:\w+ )*?(\w+) '")


def sources(build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    game = os.path.join(ROOT, "game") + os.sep
    return sorted({e["file"] for e in entries if e["file"].startswith(game)})


def query(build, source):
    out = subprocess.run(
        ["clang-query", "-p", build, "-c", "set output dump", "-c", MATCHER, source],
        capture_output=True, text=True, check=False).stdout.splitlines()
    found = []
    for line in out:
        m = HIT.match(line)
        if m:
            found.append((os.path.relpath(m.group(1), ROOT), int(m.group(2)), m.group(3)))
    return found


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    build = os.path.abspath(args[0] if args else os.path.join(ROOT, "build", "default"))
    found = set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for hits in pool.map(lambda s: query(build, s), sources(build)):
            found.update(hits)
    if "--count" not in sys.argv:
        for path, line, text in sorted(found):
            print(f"{path}:{line}: {text}")
    print(len(found))


if __name__ == "__main__":
    main()
