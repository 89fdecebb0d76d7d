#!/usr/bin/env python3
"""Writes content/traffic/walkers.json, the pedestrians' route tables, from the layout below.

Route space is 72 x 36 units per tile diamond: left corner (0, 18), top (36, 0), right (72, 18),
bottom (36, 36). Exit 1 leaves by the +y side, 2 by -x, 3 by -y, 4 by +x; an agent with entry e
came in by the side of the opposite exit.

Roads carry two walkways, one along each edge of the way. A walker keeps one side: side 1 keeps
to its right (routes 1 .. 48 hold its routes), side 2 to its left (routes 49 and up). Paths carry
one lane through the middle of each side; their routes count as side 1.

The tight loops of a ring of four curves are numbered for the loop check: the side-1 turns around
the inner corner are 5 .. 8 (sum 26), the side-1 turns around the outer corners 37 .. 40 (sum 154),
and the path turns of either direction 33, 36, 41, 44 and 34, 35, 42, 43 (each sum 154).

Run from the repository root:  python3 tools/traffictables/makewalkertables.py
"""
import json
import math
import os

VERTS = [
    (39, 1), (68, 16), (32, 1), (36, 2), (66, 17), (68, 19), (3, 16), (6, 18), (35, 33), (39, 34),
    (3, 19), (32, 34), (23, 18), (49, 18), (36, 10), (36, 24), (39, -7), (68, 8), (32, -7), (36, -6),
    (66, 9), (68, 11), (3, 8), (6, 10), (35, 25), (39, 26), (3, 11), (32, 26), (53, 7), (17, 25),
    (18, 7), (54, 25), (48, 9), (23, 22), (23, 9), (48, 22), (36, 16), (36, 10), (24, 16), (36, 21),
    (47, 16), (53, -1), (17, 17), (18, -1), (54, 17), (20, 22), (52, 22), (20, 10), (52, 10), (27, 11),
    (27, 25), (44, 11), (44, 25), (16, 13), (16, 21), (30, 29), (40, 29), (40, 6), (30, 6), (16, 14),
    (16, 22), (55, 22), (55, 14), (41, 6), (31, 6), (31, 29), (41, 29), (55, 21), (55, 13),
]
assert len(VERTS) == 69
# Raised vertices (one land step, 8 units) and the level vertex each one lifts.
RAISED = {17 + i: 1 + i for i in range(12)}
RAISED.update({42 + i: 29 + i for i in range(4)})


def raise_(n):
    return next(r for r, lv in RAISED.items() if lv == n)


def level(n):
    return VERTS[RAISED.get(n, n) - 1]


def grid(n):
    x, y = level(n)
    return ((x / 36 + y / 18) / 2, (y / 18 - x / 36) / 2)


HEADINGS = {1: (-1, 0), 2: (-1, -1), 3: (0, -1), 4: (1, -1), 5: (1, 0), 6: (1, 1), 7: (0, 1), 8: (-1, 1)}


def heading(a, b):
    (u0, v0), (u1, v1) = grid(a), grid(b)
    du, dv = u1 - u0, v1 - v0
    return max(HEADINGS, key=lambda h: (du * HEADINGS[h][0] + dv * HEADINGS[h][1]) / math.hypot(*HEADINGS[h]))


ROUTES = {}  # index -> route


def add(index, exit_, verts, fixed=None):
    paths = []
    for i, v in enumerate(verts):
        e = {"vertex": v}
        if i + 1 < len(verts):
            e["frame"] = fixed[i] if fixed else heading(v, verts[i + 1])
        paths.append(e)
    assert index not in ROUTES
    ROUTES[index] = {"index": index, "exit": exit_, "paths": paths}


OPP = {1: 3, 2: 4, 3: 1, 4: 2}
# Walkway ends on each side of the way, by entry and by exit.
S1_IN = {1: 1, 2: 6, 3: 12, 4: 7}
S1_OUT = {1: 11, 2: 3, 3: 2, 4: 10}
S2_IN = {1: 2, 2: 10, 3: 11, 4: 3}
S2_OUT = {1: 12, 2: 7, 3: 1, 4: 6}
TOP, RIGHT, BOTTOM, LEFT = 4, 5, 9, 8
# Turns: the exit to the walker's right and left for each entry.
RIGHT_OF = {1: 2, 2: 3, 3: 4, 4: 1}
LEFT_OF = {1: 4, 2: 1, 3: 2, 4: 3}

# Side 1, turning back at a dead end (as given).
add(1, 3, [1, 54, 55, 56, 57, 2], fixed=[7, 6, 5, 4, 3])
add(2, 4, [6, 58, 59, 60, 61, 10], fixed=[1, 8, 7, 6, 5])
add(3, 1, [12, 62, 63, 64, 65, 11], fixed=[3, 2, 1, 8, 7])
add(4, 2, [7, 66, 67, 68, 69, 3], fixed=[5, 4, 3, 2, 1])
# Side 1 right turns round the near corner, straights, left turns round the three far corners.
NEAR1 = {1: TOP, 2: RIGHT, 3: BOTTOM, 4: LEFT}
FAR1 = {1: [TOP, LEFT, BOTTOM], 2: [RIGHT, TOP, LEFT], 3: [BOTTOM, RIGHT, TOP], 4: [LEFT, BOTTOM, RIGHT]}
for e in range(1, 5):
    add(4 + e, RIGHT_OF[e], [S1_IN[e], NEAR1[e], S1_OUT[RIGHT_OF[e]]])
    add(8 + e, e, [S1_IN[e], S1_OUT[e]])
    add(36 + e, LEFT_OF[e], [S1_IN[e]] + FAR1[e] + [S1_OUT[LEFT_OF[e]]])

# Slopes: 17 along y high at -y, 18 along x high at +x, 19 along y high at +y, 20 along x high at -x.
# For each: the axis entries and which side of the tile is raised (by exit number).
SLOPES = {17: ((1, 3), 3), 18: ((2, 4), 4), 19: ((1, 3), 1), 20: ((2, 4), 2)}


def lifted(v, edge, raised_edge):
    return raise_(v) if edge == raised_edge else v


SLOPE_ROUTES = {}  # (code, entry, side) -> index
n1, n2 = 13, 61
for code in (17, 19, 18, 20):
    axis, high = SLOPES[code]
    for e in axis:
        a = lifted(S1_IN[e], OPP[e], high)
        b = lifted(S1_OUT[e], e, high)
        add(n1, e, [a, b])
        SLOPE_ROUTES[(code, e, 1)] = n1
        n1 += 1
        a = lifted(S2_IN[e], OPP[e], high)
        b = lifted(S2_OUT[e], e, high)
        add(n2, e, [a, b])
        SLOPE_ROUTES[(code, e, 2)] = n2
        n2 += 1
assert n1 == 21 and n2 == 69

# Side 2: turning back, the tight turn round the near corner (to its left), straights, and the wide
# turn round the three far corners (to its right).
add(49, 3, [2, 57, 56, 55, 54, 1])
add(50, 4, [10, 61, 60, 59, 58, 6])
add(51, 1, [11, 65, 64, 63, 62, 12])
add(52, 2, [3, 69, 68, 67, 66, 7])
NEAR2 = {1: RIGHT, 2: BOTTOM, 3: LEFT, 4: TOP}
FAR2 = {1: [RIGHT, BOTTOM, LEFT], 2: [BOTTOM, LEFT, TOP], 3: [LEFT, TOP, RIGHT], 4: [TOP, RIGHT, BOTTOM]}
for e in range(1, 5):
    add(52 + e, LEFT_OF[e], [S2_IN[e], NEAR2[e], S2_OUT[LEFT_OF[e]]])
    add(56 + e, e, [S2_IN[e], S2_OUT[e]])
    add(68 + e, RIGHT_OF[e], [S2_IN[e]] + FAR2[e] + [S2_OUT[RIGHT_OF[e]]])


def road(e, x, side):
    """The road route for entry e and exit x on side 1 or 2."""
    if x == e:
        return 8 + e if side == 1 else 56 + e
    if x == OPP[e]:
        return e if side == 1 else 48 + e
    if x == RIGHT_OF[e]:
        return 4 + e if side == 1 else 68 + e
    return 36 + e if side == 1 else 52 + e


# Paths: one lane through the middle of each side, bent towards the centre in a turn.
P_IN = {1: 29, 2: 32, 3: 30, 4: 31}
P_OUT = {1: 30, 2: 31, 3: 29, 4: 32}
CENTRE = 37
BEND = {frozenset((3, 2)): 38, frozenset((3, 4)): 41, frozenset((1, 4)): 40, frozenset((1, 2)): 39}
P_RIGHT = {1: 33, 2: 36, 3: 41, 4: 44}  # the turns to the right of entries 1 .. 4: one ring direction
P_LEFT = {1: 34, 2: 35, 3: 42, 4: 43}   # and to the left: the other
for e in range(1, 5):
    add(20 + e, e, [P_IN[e], P_OUT[e]])
    add(24 + e, OPP[e], [P_IN[e], CENTRE, P_OUT[OPP[e]]])
    for table, x in ((P_RIGHT, RIGHT_OF[e]), (P_LEFT, LEFT_OF[e])):
        add(table[e], x, [P_IN[e], BEND[frozenset((OPP[e], x))], P_OUT[x]])
PATH_SLOPE = {}
numbers = iter([29, 30, 31, 32, 45, 46, 47, 48])
for code in (17, 19, 18, 20):
    axis, high = SLOPES[code]
    for e in axis:
        a = lifted(P_IN[e], OPP[e], high)
        b = lifted(P_OUT[e], e, high)
        n = next(numbers)
        add(n, e, [a, b])
        PATH_SLOPE[(code, e)] = n


def path(e, x):
    if x == e:
        return 20 + e
    if x == OPP[e]:
        return 24 + e
    return P_RIGHT[e] if x == RIGHT_OF[e] else P_LEFT[e]


assert sorted(ROUTES) == list(range(1, 73))

# ---------------------------------------------------------------- pieces
# The sides (as exit numbers) each flat piece joins.
JOINS = {
    1: {3}, 2: {4}, 3: {1}, 4: {2},
    5: {3, 2}, 6: {3, 4}, 7: {1, 4}, 8: {1, 2},
    9: {3, 1, 4}, 10: {1, 2, 4}, 11: {3, 1, 2}, 12: {3, 2, 4},
    13: {3, 1}, 14: {2, 4}, 15: {1, 2, 3, 4}, 16: set(),
}


def exits_for(piece, e):
    j = JOINS[piece]
    if not j:
        return [OPP[e]]
    if OPP[e] not in j:
        return None
    out = [x for x in (e, RIGHT_OF[e], LEFT_OF[e]) if x in j]
    return out or [OPP[e]]


def road_lists(piece):
    lists = {}
    for e in range(1, 5):
        xs = exits_for(piece, e)
        if xs is None:
            continue
        if len(xs) == 3:
            # Crossroads: each side keeps two of its three ways, alternating by entry.
            s1 = [e, RIGHT_OF[e]] if e in (1, 3) else [e, LEFT_OF[e]]
            s2 = [e, LEFT_OF[e]] if e in (1, 3) else [e, RIGHT_OF[e]]
            lists[e] = [road(e, x, 1) for x in s1] + [road(e, x, 2) for x in s2]
        else:
            lists[e] = [road(e, x, 1) for x in xs] + [road(e, x, 2) for x in xs]
    return lists


def path_lists(piece):
    lists = {}
    for e in range(1, 5):
        xs = exits_for(piece, e)
        if xs is None:
            continue
        if len(xs) == 3:
            xs = [e, RIGHT_OF[e], LEFT_OF[e]] if e in (1, 3) else [e, LEFT_OF[e], RIGHT_OF[e]]
        lists[e] = [path(e, x) for x in xs]
    return lists


TILES = []
for code in range(1, 21):
    if code <= 16:
        lists = road_lists(code)
    else:
        axis, _ = SLOPES[code]
        lists = {e: [SLOPE_ROUTES[(code, e, 1)], SLOPE_ROUTES[(code, e, 2)]] for e in axis}
    TILES.append({"code": code, "routes": {str(e): r for e, r in sorted(lists.items())}})
for piece in range(1, 27):
    code = 20 + piece
    if piece <= 16:
        lists = path_lists(piece)
    elif piece <= 20:
        axis, _ = SLOPES[piece]
        lists = {e: [PATH_SLOPE[(piece, e)]] for e in axis}
    else:
        # Bridges: 21 .. 23 along y, 24 .. 26 along x.
        lists = path_lists(13 if piece <= 23 else 14)
    TILES.append({"code": code, "routes": {str(e): r for e, r in sorted(lists.items())}})


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = {
        "comment": "Pedestrian routes; written by tools/traffictables/makewalkertables.py",
        # A raised vertex carries its lift above the level vertex it repeats.
        "vertices": [list(v) + ([VERTS[RAISED[i]-1][1] - v[1]] if i in RAISED else []) for i, v in enumerate(VERTS, start=1)],
        "routes": [ROUTES[i] for i in sorted(ROUTES)],
        "tiles": TILES,
    }
    path_ = os.path.join(root, "content", "traffic", "walkers.json")
    with open(path_, "w") as f:
        json.dump(out, f, indent=1)
        f.write("\n")
    print(f"{path_}: {len(VERTS)} vertices, {len(ROUTES)} routes, {len(TILES)} tiles")


if __name__ == "__main__":
    main()
