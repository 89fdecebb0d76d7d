#!/usr/bin/env python3
"""Checks the include rule of game/ (docs/layers.md).

Every folder of game/ belongs to one layer. A file may include headers of its own folder, of the
engine, and of folders in lower layers; two folders of one layer may not include each other. The
folder graph of the allowed includes must have no cycle.

The check fails on an include against the rule, on a folder without a layer and on a cycle
between folders.

  check.py            check, print the figures
  check.py --list     print every include against the rule
"""
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
GAME = os.path.join(ROOT, "game")
RULE = os.path.join(ROOT, "docs", "layers.md")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_layers():
    """The layers, bottom first, from the table of docs/layers.md: | n | folder, folder | ... |"""
    layers = {}
    for line in open(RULE, encoding="utf-8"):
        m = re.match(r"^\|\s*(\d+)\s*\|\s*([^|]+?)\s*\|", line)
        if not m:
            continue
        for name in m.group(2).replace("`", "").split(","):
            layers[name.strip().rstrip("/")] = int(m.group(1))
    if not layers:
        sys.exit("no layer table in docs/layers.md")
    return layers


def sources():
    out = []
    for d, _, files in os.walk(GAME):
        for f in files:
            if f.endswith((".cpp", ".hpp")):
                out.append(os.path.relpath(os.path.join(d, f), GAME))
    return sorted(out)


def folder(path):
    parts = path.split(os.sep)
    return parts[0] if len(parts) > 1 else "(root)"


def includes(files):
    """(file, header) pairs between folders of game/, both relative to game/."""
    known = set(files)
    pairs = []
    for f in files:
        for line in open(os.path.join(GAME, f), encoding="utf-8"):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            for cand in (os.path.normpath(os.path.join(os.path.dirname(f), target)), os.path.normpath(target)):
                if cand in known:
                    if folder(cand) != folder(f):
                        pairs.append((f, cand))
                    break
    return pairs


def cycles(edges, nodes):
    index, low, stack, on, found, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return found


def main():
    layers = read_layers()
    files = sources()
    problems = []
    for f in files:
        if folder(f) not in layers:
            problems.append(f"game/{f}: folder '{folder(f)}' has no layer in docs/layers.md")
    pairs = includes(files)
    against, allowed = [], collections.defaultdict(set)
    every = collections.defaultdict(set)
    for f, h in pairs:
        a, b = folder(f), folder(h)
        every[a].add(b)
        if layers.get(b, 0) > layers.get(a, 0):
            against.append(f"{f} -> {h}")
        else:
            allowed[a].add(b)
    against = sorted(set(against))
    nodes = set(folder(f) for f in files)
    if "--list" in sys.argv:
        print("\n".join(against))
        return 0
    for line in against:
        problems.append(f"game/{line.split(' -> ')[0]}: includes game/{line.split(' -> ')[1]}, a higher layer")
    for group in cycles(allowed, nodes):
        problems.append("folders include each other: " + " -> ".join(group))
    all_cycles = cycles(every, nodes)
    two_way = sorted((a, b) for a in every for b in every[a] if a < b and a in every[b])
    print(f"game/: {len(nodes)} folders, {len(pairs)} includes between folders, "
          f"{len(against)} against the rule, {len(two_way)} pairs of folders including "
          f"each other, {sum(len(c) for c in all_cycles)} folders in cycles")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
