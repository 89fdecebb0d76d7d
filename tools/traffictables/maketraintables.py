#!/usr/bin/env python3
"""Writes content/traffic/trains.json, the trains' route tables.

Route space is 72 x 36 units per tile diamond: left corner (0, 18), top (36, 0), right (72, 18),
bottom (36, 36). Exit 1 leaves by the +y side, 2 by -x, 3 by -y, 4 by +x. The railway is a double
track: a train enters by entry e at ENTRY[e] and leaves by exit x at EXIT[x].

Routes: 1 .. 4 turn back at a dead end, 5 .. 12 the curves, 13 .. 16 the through routes of the
straights (+y, -x, -y, +x), 17 .. 20 the stopping routes beside them (a pause in the middle of the
tile), 21 .. 28 the slopes, 29 .. 32 into a tunnel (respawn flag on the last point), 33 .. 36 out of
a tunnel.

Run from the repository root:  python3 tools/traffictables/maketraintables.py
"""
import json
import os

VERTS = [
    (47, 5), (60, 12), (24, 5), (60, 23), (11, 12), (47, 30), (11, 23), (24, 30),
    (47, -3), (60, 4), (24, -3), (60, 15), (11, 4), (47, 22), (11, 15), (24, 22),
    (28, 14), (43, 14), (28, 21), (42, 21), (36, 11), (21, 16),
]
RAISED = {9 + i: 1 + i for i in range(8)}
STOP_PAUSE = 90  # points a stopping train stands: 45 updates of its group at two points each

ROUTES = []


def add(exit_, entries):
    """entries: (vertex, heading or None, flags) ..., the last only a vertex."""
    paths = []
    for v, h, flags in entries:
        e = {"vertex": v}
        if h is not None:
            e["frame"] = h
        e.update(flags)
        paths.append(e)
    ROUTES.append({"exit": exit_, "paths": paths})
    return len(ROUTES)


H = {"visible": False}
R = {"respawn": True}
RH = {"respawn": True, "visible": False}

# As given: turn back, curves, three straights.
add(3, [(1, 7, {}), (17, 3, H), (20, 3, {}), (2, None, {})])
add(4, [(4, 1, {}), (18, 5, H), (19, 5, {}), (6, None, {})])
add(1, [(8, 3, {}), (20, 7, H), (17, 7, {}), (7, None, {})])
add(2, [(5, 5, {}), (19, 1, H), (18, 1, {}), (3, None, {})])
add(2, [(1, 8, {}), (3, None, {})])
add(3, [(4, 2, {}), (2, None, {})])
add(4, [(8, 4, {}), (6, None, {})])
add(1, [(5, 6, {}), (7, None, {})])
add(4, [(1, 6, {}), (6, None, {})])
add(1, [(4, 8, {}), (7, None, {})])
add(2, [(8, 2, {}), (3, None, {})])
add(3, [(5, 4, {}), (2, None, {})])
add(1, [(1, 7, {}), (7, None, {})])
add(2, [(4, 1, {}), (3, None, {})])
add(3, [(8, 3, {}), (2, None, {})])
# 16: the fourth through route; 17 .. 20 stop in the middle of the tile.
add(4, [(5, 5, {}), (6, None, {})])
P = {"pause": STOP_PAUSE}
add(1, [(1, 7, P), (17, 7, {}), (7, None, {})])
add(2, [(4, 1, P), (18, 1, {}), (3, None, {})])
add(3, [(8, 3, P), (20, 3, {}), (2, None, {})])
add(4, [(5, 5, P), (19, 5, {}), (6, None, {})])
# 21 .. 28 slopes: 17 (high at -y), 19 (high at +y), 18 (high at +x), 20 (high at -x).
add(1, [(9, 7, {}), (7, None, {})])
add(3, [(8, 3, {}), (10, None, {})])
add(1, [(1, 7, {}), (15, None, {})])
add(3, [(16, 3, {}), (2, None, {})])
add(2, [(12, 1, {}), (3, None, {})])
add(4, [(5, 5, {}), (14, None, {})])
add(2, [(4, 1, {}), (11, None, {})])
add(4, [(13, 5, {}), (6, None, {})])
# 29 .. 32 into the tunnel at mouths 27, 29, 28, 30: hidden from the middle of the mouth tile.
add(3, [(8, 3, R), (20, 3, RH), (2, None, {})])
add(1, [(1, 7, R), (17, 7, RH), (7, None, {})])
add(4, [(5, 5, R), (19, 5, RH), (6, None, {})])
add(2, [(4, 1, R), (18, 1, RH), (3, None, {})])
# 33 .. 36 out of the tunnel at mouths 27, 29, 28, 30: shown from the middle of the mouth tile.
add(1, [(1, 7, H), (17, 7, {}), (7, None, {})])
add(3, [(8, 3, H), (20, 3, {}), (2, None, {})])
add(2, [(4, 1, H), (18, 1, {}), (3, None, {})])
add(4, [(5, 5, H), (19, 5, {}), (6, None, {})])
assert len(ROUTES) == 36

# T-junctions list the branch first (taken one time in four) and the through route second.
T9 = {1: [9, 13], 3: [7, 15], 2: [6, 10]}
T10 = {2: [10, 14], 4: [8, 16], 3: [11, 7]}
T11 = {1: [5, 13], 3: [11, 15], 4: [12, 8]}
T12 = {2: [6, 14], 4: [12, 16], 1: [5, 9]}
ALONG_Y = {1: [13], 3: [15]}
ALONG_X = {2: [14], 4: [16]}
TILES = {
    1: {1: [1]}, 2: {2: [2]}, 3: {3: [3]}, 4: {4: [4]},
    5: {1: [5], 4: [12]}, 6: {1: [9], 2: [6]}, 7: {3: [7], 2: [10]}, 8: {4: [8], 3: [11]},
    9: T9, 10: T10, 11: T11, 12: T12,
    13: {1: [13, 17], 3: [15, 19]}, 14: {2: [14, 18], 4: [16, 20]},
    15: {1: [13], 2: [14], 3: [15], 4: [16]},
    16: {1: [1], 2: [2], 3: [3], 4: [4]},
    17: {1: [21], 3: [22]}, 19: {1: [23], 3: [24]}, 18: {2: [25], 4: [26]}, 20: {2: [27], 4: [28]},
    21: ALONG_Y, 22: ALONG_Y, 23: ALONG_Y, 24: ALONG_X, 25: ALONG_X, 26: ALONG_X,
    27: {3: [29], 1: [33]}, 29: {1: [30], 3: [34]}, 28: {4: [31], 2: [35]}, 30: {2: [32], 4: [36]},
    # Switches join as the T-junctions they are made from.
    31: T9, 32: T9, 33: T10, 34: T10, 35: T11, 36: T11, 37: T12, 38: T12,
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = {
        "comment": "Train routes; written by tools/traffictables/maketraintables.py",
        # A raised vertex carries its lift above the level vertex it repeats.
        "vertices": [list(v) + ([VERTS[RAISED[i]-1][1] - v[1]] if i in RAISED else []) for i, v in enumerate(VERTS, start=1)],
        "routes": ROUTES,
        "tiles": [
            {"code": c, "routes": {str(e): r for e, r in sorted(TILES[c].items())}} for c in sorted(TILES)
        ],
    }
    assert sorted(TILES) == list(range(1, 39))
    path = os.path.join(root, "content", "traffic", "trains.json")
    with open(path, "w") as f:
        json.dump(out, f, indent=1)
        f.write("\n")
    print(f"{path}: {len(VERTS)} vertices, {len(ROUTES)} routes, {len(TILES)} tiles")


if __name__ == "__main__":
    main()
