#!/usr/bin/env python3
"""Writes content/traffic/cars.json, the road vehicles' route tables, from the lane layout below.

Route space is 72 x 36 units per tile diamond: left corner (0, 18), top (36, 0), right (72, 18),
bottom (36, 36). In grid terms a point (u, v) of the tile (u along map x, v along map y, each
-0.5 .. 0.5) sits at (36 + 36 (u - v), 18 + 18 (u + v)); a vertex raised by h units has y - h.

Sides and exits: exit 1 leaves by the +y side, 2 by -x, 3 by -y, 4 by +x. An agent with entry e
arrived moving the way exit e leads, so it came in by the side of the opposite exit.
Lanes keep to the right: moving +y at u = -0.15, -y at u = +0.15, +x at v = +0.15, -x at v = -0.15.
Quadrants: 1 (u < 0, v < 0), 2 (u < 0, v > 0), 3 (u > 0, v < 0), 4 (u > 0, v > 0).

Run from the repository root:  python3 tools/traffictables/makecartables.py
"""
import json
import math
import os

# ---------------------------------------------------------------- vertices (1-based)
BASE = [
    (47, 7), (60, 11), (24, 7), (36, 11), (49, 19), (60, 25), (12, 11), (24, 17), (37, 23), (48, 29),
    (11, 25), (24, 29), (47, -1), (60, 3), (24, -1), (60, 17), (12, 3), (48, 21), (11, 17), (24, 21),
    (45, 6), (58, 22), (14, 12), (25, 28), (47, -1), (60, 3), (24, -1), (60, 17), (12, 3), (48, 21),
    (11, 17), (24, 21), (47, -5), (60, -1), (24, -5), (60, 13), (12, -1), (48, 17), (11, 13), (24, 17),
    (42, 16), (29, 16), (41, 19), (30, 18), (41, 12), (41, 23), (22, 15), (48, 15), (48, 21), (22, 21),
    (31, 23), (31, 12), (16, 14), (16, 21), (55, 21), (55, 14), (42, 8), (30, 8), (30, 27), (42, 27),
    (24, 11), (51, 25), (20, 25), (49, 11), (29, 16), (42, 16), (41, 20), (30, 20), (29, 12), (42, 12),
    (41, 16), (30, 16), (29, 8), (42, 8), (41, 12), (30, 12), (41, 4), (41, 15), (22, 7), (48, 7),
    (48, 13), (22, 13), (31, 15), (31, 4),
]
assert len(BASE) == 84

# Our own additions: the lane centres raised by 12 (85 .. 88) and by 6 (93 .. 96), the lane
# crossings 4, 5, 8, 9 raised by 12 (89 .. 92): the overpass decks and ramps.
CENTRES = [65, 66, 67, 68]  # lane centre of entry 1 .. 4
CROSSINGS = [4, 5, 8, 9]


def raised(n, h):
    x, y = BASE[n - 1]
    return (x, y - h)


VERTS = list(BASE)
for n in CENTRES:
    VERTS.append(raised(n, 12))  # 85 .. 88
for n in CROSSINGS:
    VERTS.append(raised(n, 12))  # 89 .. 92
for n in CENTRES:
    VERTS.append(raised(n, 6))  # 93 .. 96

# The unraised position of every vertex, for headings and quadrants.
FLAT = {}
for i, (x, y) in enumerate(BASE, start=1):
    FLAT[i] = (x, y)
for i, n in zip(range(13, 21), [1, 2, 3, 6, 7, 10, 11, 12]):
    FLAT[i] = BASE[n - 1]
    FLAT[i + 12] = BASE[n - 1]
    FLAT[i + 20] = BASE[n - 1]
for i, xy in zip(range(41, 45), [(42, 20), (29, 20), (41, 23), (30, 22)]):
    FLAT[i] = xy
for i in range(77, 85):
    FLAT[i] = BASE[i - 32 - 1]
for i in range(69, 73):
    FLAT[i] = BASE[i - 4 - 1]
for i in range(73, 77):
    FLAT[i] = BASE[i - 8 - 1]
for k, n in enumerate(CENTRES):
    FLAT[85 + k] = BASE[n - 1]
    FLAT[93 + k] = BASE[n - 1]
for k, n in enumerate(CROSSINGS):
    FLAT[89 + k] = BASE[n - 1]


def grid(n):
    x, y = FLAT[n]
    a, b = (x - 36) / 36.0, (y - 18) / 18.0  # u - v, u + v
    return ((a + b) / 2, (b - a) / 2)


HEADINGS = {1: (-1, 0), 2: (-1, -1), 3: (0, -1), 4: (1, -1), 5: (1, 0), 6: (1, 1), 7: (0, 1), 8: (-1, 1)}


def heading(a, b):
    (u0, v0), (u1, v1) = grid(a), grid(b)
    du, dv = u1 - u0, v1 - v0
    best, score = 1, -9.0
    for h, (hx, hy) in HEADINGS.items():
        s = (du * hx + dv * hy) / (math.hypot(hx, hy) * max(math.hypot(du, dv), 1e-9))
        if s > score:
            best, score = h, s
    return best


def quad(a, b):
    (u0, v0), (u1, v1) = grid(a), grid(b)
    u, v = (u0 + u1) / 2, (v0 + v1) / 2
    return (1 if v < 0 else 2) if u < 0 else (3 if v < 0 else 4)


# ---------------------------------------------------------------- lanes and sides
IN_V = {1: 1, 2: 6, 3: 12, 4: 7}     # where entry e comes in
OUT_V = {1: 11, 2: 3, 3: 2, 4: 10}   # where exit x leaves
OPPOSITE = {1: 3, 2: 4, 3: 1, 4: 2}
RAISE8 = {1: 13, 2: 14, 3: 15, 6: 16, 7: 17, 10: 18, 11: 19, 12: 20}
RAISE12 = {1: 33, 2: 34, 3: 35, 6: 36, 7: 37, 10: 38, 11: 39, 12: 40}
# The lane of entry e passes these crossings in order; the lane of exit x holds these two.
ENTRY_LANE = {1: (4, 8), 2: (5, 4), 3: (9, 5), 4: (8, 9)}
EXIT_LANE = {1: (4, 8), 2: (5, 4), 3: (9, 5), 4: (8, 9)}


def edge_vertex(n, h):
    if h == 0:
        return n
    return (RAISE8 if h == 8 else RAISE12)[n]


def centre(e, h):
    c = CENTRES[e - 1]
    return {0: c, 4: c + 4, 8: c + 8, 12: 85 + e - 1, 6: 93 + e - 1}[h]


def crossing(n, h):
    return n if h == 0 else 89 + CROSSINGS.index(n)


ROUTES = []  # each {"exit", "paths": [[vertex, frame, quad, extras]]}
KEYS = {}


def add_route(exit_, verts, extras=None, fixed=None):
    """verts: vertex numbers; extras: per-entry dict (pause, respawn, visible); fixed: given
    (frame, quad) per entry."""
    extras = extras or {}
    paths = []
    for i, v in enumerate(verts):
        entry = {"vertex": v}
        if i + 1 < len(verts):
            if fixed:
                entry["frame"], entry["quad"] = fixed[i]
            else:
                entry["frame"], entry["quad"] = heading(v, verts[i + 1]), quad(v, verts[i + 1])
        entry.update(extras.get(i, {}))
        paths.append(entry)
    key = json.dumps([exit_, paths], sort_keys=True)
    if key not in KEYS:
        ROUTES.append({"exit": exit_, "paths": paths})
        KEYS[key] = len(ROUTES)
    return KEYS[key]


# The first three routes, as given: dead ends turning back.
add_route(3, [1, 8, 9, 2], fixed=[(7, 1), (5, 2), (3, 3)])
add_route(4, [6, 4, 8, 10], fixed=[(1, 3), (7, 1), (5, 2)])
add_route(1, [12, 5, 4, 11], fixed=[(3, 4), (1, 3), (7, 1)])
add_route(2, [7, 9, 5, 3])
UTURN = {1: 1, 2: 2, 3: 3, 4: 4}


def through(e, x, hin, hout):
    """Entry e to exit x with the entry side raised hin and the exit side hout."""
    a, b = edge_vertex(IN_V[e], hin), edge_vertex(OUT_V[x], hout)
    if x == e:
        mid = centre(e, (hin + hout) // 2)
        return add_route(x, [a, mid, b])
    p = [c for c in ENTRY_LANE[e] if c in EXIT_LANE[x]][0]
    return add_route(x, [a, crossing(p, hin), b])


LAYBY_PAUSE = 45
# Pulls in to the right of the lane, stands, and drives on.
LAYBY = {1: [1, 52, 47, 11], 2: [6, 48, 45, 3], 3: [12, 46, 49, 2], 4: [7, 50, 51, 10]}


def layby(e):
    return add_route(e, LAYBY[e], extras={1: {"pause": LAYBY_PAUSE}})


def into_tunnel(e):
    """Entry e drives into the tunnel through the far side of the tile (exit e)."""
    return add_route(e, [IN_V[e], centre(e, 0), OUT_V[e]], extras={1: {"respawn": True, "visible": False}})


OPEN = {
    1: [3], 2: [4], 3: [1], 4: [2],
    5: [3, 2], 6: [3, 4], 7: [1, 4], 8: [1, 2],
    9: [1, 3, 4], 10: [1, 2, 4], 11: [1, 2, 3], 12: [2, 3, 4],
    13: [1, 3], 14: [2, 4], 15: [1, 2, 3, 4],
}


def flat_piece(code, h=0):
    sides = OPEN[code]
    table = {}
    for e in (1, 2, 3, 4):
        if OPPOSITE[e] not in sides:
            continue
        exits = [x for x in sides if x != OPPOSITE[e]]
        if not exits:
            table[e] = [UTURN[e]]
        elif code in (13, 14):
            table[e] = [through(e, e, h, h), layby(e)]
        else:
            table[e] = [through(e, x, h, h) for x in sorted(exits)]
    return table


def sloped(sides_height, axis):
    """A straight along axis "y" (sides 1, 3) or "x" (sides 2, 4) with each side's height."""
    table = {}
    for e in ((1, 3) if axis == "y" else (2, 4)):
        table[e] = [through(e, e, sides_height[OPPOSITE[e]], sides_height[e])]
    return table


TILES = {}
for code in range(1, 16):
    TILES[code] = {"group": "road", "routes": flat_piece(code)}
TILES[16] = {"group": "road", "routes": {0: [add_route(0, [4, 8, 9, 5, 4])]}}
# Slopes: 17 high toward y - 1, 18 toward x + 1, 19 toward y + 1, 20 toward x - 1.
TILES[17] = {"group": "road", "routes": sloped({3: 8, 1: 0}, "y")}
TILES[18] = {"group": "road", "routes": sloped({4: 8, 2: 0}, "x")}
TILES[19] = {"group": "road", "routes": sloped({1: 8, 3: 0}, "y")}
TILES[20] = {"group": "road", "routes": sloped({2: 8, 4: 0}, "x")}
# Bridges: 21 .. 23 along y (end at high y, span, end at low y), 24 .. 26 along x.
TILES[21] = {"group": "road", "routes": sloped({3: 8, 1: 0}, "y")}
TILES[22] = {"group": "road", "routes": sloped({3: 8, 1: 8}, "y")}
TILES[23] = {"group": "road", "routes": sloped({1: 8, 3: 0}, "y")}
TILES[24] = {"group": "road", "routes": sloped({2: 8, 4: 0}, "x")}
TILES[25] = {"group": "road", "routes": sloped({2: 8, 4: 8}, "x")}
TILES[26] = {"group": "road", "routes": sloped({4: 8, 2: 0}, "x")}
# Tunnel mouths: 27 and 29 along y (27 at the high-y end, the tunnel towards -y), 28 and 30
# along x (28 at the low-x end, the tunnel towards +x). Out of the tunnel: the plain straight.
TILES[27] = {"group": "road", "routes": {1: [through(1, 1, 0, 0)], 3: [into_tunnel(3)]}}
TILES[29] = {"group": "road", "routes": {1: [into_tunnel(1)], 3: [through(3, 3, 0, 0)]}}
TILES[28] = {"group": "road", "routes": {4: [into_tunnel(4)], 2: [through(2, 2, 0, 0)]}}
TILES[30] = {"group": "road", "routes": {2: [into_tunnel(2)], 4: [through(4, 4, 0, 0)]}}

# Overpasses (30 + the overpass code): ramps 31 (low-x end), 33 (high-x end), 34 (low-y end),
# 36 (high-y end); decks 32 (x), 35 (y), 37 (y deck, branch +x), 38 (x deck, branch +y),
# 39 (y deck, branch -x), 40 (x deck, branch -y), 41 crossing. Decks stand 12 units up.
TILES[31] = {"group": "overpass", "routes": sloped({2: 0, 4: 12}, "x")}
TILES[33] = {"group": "overpass", "routes": sloped({4: 0, 2: 12}, "x")}
TILES[34] = {"group": "overpass", "routes": sloped({3: 0, 1: 12}, "y")}
TILES[36] = {"group": "overpass", "routes": sloped({1: 0, 3: 12}, "y")}


def deck(sides):
    table = {}
    for e in (1, 2, 3, 4):
        if OPPOSITE[e] not in sides:
            continue
        exits = [x for x in sides if x != OPPOSITE[e]]
        table[e] = [through(e, x, 12, 12) for x in sorted(exits)]
    return table


TILES[32] = {"group": "overpass", "routes": deck([2, 4])}
TILES[35] = {"group": "overpass", "routes": deck([1, 3])}
TILES[37] = {"group": "overpass", "routes": deck([1, 3, 4])}
TILES[38] = {"group": "overpass", "routes": deck([1, 2, 4])}
TILES[39] = {"group": "overpass", "routes": deck([1, 2, 3])}
TILES[40] = {"group": "overpass", "routes": deck([2, 3, 4])}
TILES[41] = {"group": "overpass", "routes": deck([1, 2, 3, 4])}


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = {
        "comment": "Road vehicle routes; written by tools/traffictables/makecartables.py",
        # x, y and how much of y is lift (the vertex stands that many units above the land).
        "vertices": [[x, y, FLAT[i][1] - y] for i, (x, y) in enumerate(VERTS, start=1)],
        "routes": ROUTES,
        "tiles": [{"code": c, "group": TILES[c]["group"],
                   "routes": {str(e): r for e, r in sorted(TILES[c]["routes"].items())}}
                  for c in sorted(TILES)],
    }
    path = os.path.join(root, "content", "traffic", "cars.json")
    with open(path, "w") as f:
        # One vertex, route or tile a line.
        f.write("{\n \"comment\": " + json.dumps(out["comment"]) + ",\n")
        for key in ("vertices", "routes", "tiles"):
            rows = [json.dumps(r, separators=(", ", ": ")) for r in out[key]]
            f.write(" \"" + key + "\": [\n  " + ",\n  ".join(rows) + "\n ]")
            f.write(",\n" if key != "tiles" else "\n")
        f.write("}\n")
    print(f"{path}: {len(VERTS)} vertices, {len(ROUTES)} routes, {len(TILES)} tiles")


if __name__ == "__main__":
    main()
