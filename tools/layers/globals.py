#!/usr/bin/env python3
"""Lists the mutable variables of game/ that live for the whole program outside a function.

A variable counts when it has static storage, is defined in game/, is not a function's static, and
is neither const, constexpr nor a reference: namespace-scope variables (named or file-local) and
static data members. It asks clang-query over the sources of the build's compile_commands.json.

  globals.py [BUILD_DIR]          print one "file:line: name" a line, then the count
  globals.py --count [BUILD_DIR]  print only the count
  globals.py --check [BUILD_DIR]  fail unless the variables are exactly those docs/layers.md lists
                                  under "What lives for the whole program" ("- `name` (file): why")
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
RULE = os.path.join(ROOT, "docs", "layers.md")
LISTED = re.compile(r"^- `([\w:]+)` \((game/[^)]+)\)")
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
    if "--check" in sys.argv:
        sys.exit(check(found))
    if "--count" not in sys.argv:
        for path, line, text in sorted(found):
            print(f"{path}:{line}: {text}")
    print(len(found))


def listed():
    """The (file, name) pairs of the section "What lives for the whole program" of docs/layers.md."""
    pairs, inside = set(), False
    for line in open(RULE, encoding="utf-8"):
        if line.startswith("## "):
            inside = line.startswith("## What lives for the whole program")
        m = LISTED.match(line) if inside else None
        if m:
            pairs.add((m.group(2), m.group(1).split("::")[-1]))
    return pairs


def check(found):
    have = {(path, name) for path, _, name in found}
    allowed = listed()
    faults = [f"{p}: {n} lives for the whole program; make it part of the game, or list it in "
              "docs/layers.md with the reason" for p, n in sorted(have - allowed)]
    faults += [f"{p}: {n} is listed in docs/layers.md but is no longer there: remove its line"
               for p, n in sorted(allowed - have)]
    for fault in faults:
        print(fault)
    print(f"game/: {len(have)} mutable variables outside functions, {len(allowed)} listed")
    return 1 if faults else 0


if __name__ == "__main__":
    main()
