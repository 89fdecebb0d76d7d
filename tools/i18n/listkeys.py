#!/usr/bin/env python3
"""Lists every text the game can pass to `language.translate`, with the places it comes from.

Sources:
  * the string literals of the game's C++ code (game/), adjacent literals joined as the compiler
    joins them, minus the literals that are plainly not shown to the player: includes, console
    and log lines, resource names, property and JSON field names, building codes and
    identifiers (see `is_not_text` and `NOT_TEXT_CALLS`);
  * the catalogue (content/data/buildings.json): display names, types, city services,
    employment kinds and search words;
  * the goal tables (content/data/goals.json): achievement and challenge names, their messages
    and descriptions, and the tutorial tasks;
  * keys the code builds at run time from pieces: those listed in BUILT_KEYS below beside the
    place that builds them, and the advisor's "<w>" patterns with each resource word put in.

Writes content/translations/keys.json: a JSON object from key to the sorted list of places
("file:line"), one key per line, sorted by key, so that a change shows as a small diff.
With --check it writes nothing and exits 1 when the committed list's keys differ from a fresh one's.
"""
import argparse
import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUTPUT = os.path.join("content", "translations", "keys.json")

# Calls whose literal arguments are never shown to the player.
NOT_TEXT_CALLS = {
    "print", "logEvent", "logMessage", "runtime_error", "logic_error", "invalid_argument",
    "out_of_range", "snprintf", "printf", "fprintf", "logProtectedFailure", "printCacheUse",
    "protectedCall", "setProperty", "getProperty", "property", "hasProperty", "number", "flag",
    "text", "value", "contains", "at", "count", "find", "erase", "emplace", "getenv", "setenv",
    "open", "image", "newImage", "newImageRect", "loadTexture", "loadSheet", "newSprite", "sheet",
    "sound", "playSound", "play", "loadSound", "frame", "setSequence", "setFrame", "fillEffect",
    "setFillEffect", "effect", "shader", "registerShader", "font", "loadFont", "addEventListener",
    "removeEventListener", "dispatch", "on", "emit", "setHeader", "header", "post", "get",
    "request", "url", "openURL", "crashLog", "breadcrumb", "record", "recordEvent", "tag",
    "cancelTag", "timerTag", "pauseTag", "resumeTag", "startsWith", "endsWith", "rfind",
    "substr", "replace", "readDocument", "writeDocument", "removeDocument", "documentPath",
    "resourcePath", "readResource", "loadJson", "emitter", "newEmitter", "loadEmitter",
    "sceneName", "gotoScene", "showOverlay", "hideOverlay", "isShown", "registerScene",
    "prop", "props", "define", "option", "flagOption", "valueOption", "persistCrumb", "setName",
    "findChild", "child", "uiImage", "picture", "addStroke", "put", "newGroup", "startTimer",
    "performWithDelay", "cancelTimers", "showOverlayWith", "showOverlay", "openAt",
    "crumb", "callProtected", "reportError", "failTakeOver", "deliverLater", "urlEncode",
    "keepCopy", "keepCityCopy",
}

# Calls that always take a text for the player: every literal in their arguments is a key.
TEXT_CALLS = {"translate", "tr"}  # tr: the screens' short local wrappers of translate

# Folders and files of the game that draw no text of their own.
NOT_TEXT_PATHS = ("game/vehicles/", "game/drawing/buildingdrawing.", "game/drawing/networkdrawing.",
                  "game/drawing/particleeffects.", "game/drawing/subwayview.", "game/drawing/tiledrawing.",
                  "game/drawing/tilesheets.", "game/drawing/tilevisibility.", "game/utils/shaders.",
                  "game/persistence/documentstore.", "game/utils/profiler.", "game/model/catalogue.cpp",
                  "game/online/serverrecords.", "game/app/main.cpp", "game/model/config.",
                  "game/app/scenes.cpp", "game/model/mapgen.", "game/model/mapresize.",
                  "game/state/cityrecord.", "game/model/cityrecord.", "game/model/tilestats.", "game/model/tilestring.",
                  "game/utils/sfx.")

# Single words the code uses as names of properties, events, layers or options, never as texts.
NOT_TEXT_WORDS = {
    "alpha", "x", "y", "z", "xScale", "yScale", "texture0", "props", "preRender", "began", "moved",
    "ended", "cancelled", "tap", "touch", "true", "false", "null", "id", "key", "fill", "stroke",
    "rotation", "en", "de", "es", "fr", "it", "ja", "ko", "nl", "pt", "ru", "kz", "KZ", "gpid",
    "fbid", "appleid", "linkdid", "dx", "dy", "lr", "lu", "ud", "ld", "hash", "locale",
    "localhost", "ui", "com", "st", "nd", "rd", "th", "mon", "lev", "lan", "hap", "ind", "res",
    "gol", "ver", "med", "net", "did", "mb", "MB", "tmp", "grey", "red", "yellow", "divider",
    "keypad", "kp", "numpad", "fixit", "landup", "landdown", "rewarded", "errortext", "sfx",
    # picture and frame names
    "buttongoogle", "chevrondown", "searchsmall", "pieslice", "streetlight", "arrowbottomleft",
    "arrowbottomright", "arrowtopleft", "arrowtopright", "buttonapple", "buttoncontactsupport",
    "buttonfacebook", "buttonviewdiscord", "buttonviewfacebook", "buttonviewfeedback",
    "buttonviewinformation", "buttonviewinstagram", "buttonviewlog", "buttonviewquestion",
    "buttonviewtwitter", "dirtroad", "goldbar", "happinessbar", "moneybar", "padlock",
    "pathupgrade", "peoplebar", "rankkz", "rcibar", "roadtunnel", "roadupgrade", "roundall",
    "saveinternet", "tracktunnel", "treeprop", "whitestar", "i87i88", "m5m6m9", "m7m8m10",
    "u1u4u21", "starburst", "spikedball", "brandenburggate", "supremecourt", "watervapour",
    "leftright", "lefttop", "rightdown", "stopdown", "stopleft", "stopright", "stopup",
    "threedown", "threeleft", "threeright", "threetop", "topdown", "topright", "downleft",
    "nofood", "nopower", "norail", "noroad", "notrash", "nowater", "screencapture",
    "progressring", "simpletransitions",
    # scene names
    "addbuilding", "addroad", "cityachievements", "cityadvisor", "cityexchange", "cityinfo",
    "cityleaderboard", "citymap", "citystats", "citywarehouse", "systemnotifications",
}

RESOURCE_SUFFIX = re.compile(r"\.(png|jpg|json|ttf|otf|wav|mp3|ogg|php|txt|glsl|frag|vert|hpp|cpp|h)$")


def is_not_text(s):
    """True for literals that are names, codes or formats rather than texts for the player."""
    t = s.strip()
    if len(t) < 2 or not re.search(r"[A-Za-z]", t) or t in NOT_TEXT_WORDS:
        return True
    if t != s or t[0] in ",;)/'\"&?~%=":  # pieces of a longer console, error or debug line
        return True
    if re.match(r"(Loading|Loaded|Viewing|Viewed|Playing|Played|Taking|Taken|Begin|End) ", t):
        return True  # the breadcrumbs that the crash reports carry
    if "{" in t and ";" in t:  # shader source
        return True
    if re.fullmatch(r"[+-][xy]|\w+(\.\w+)+", t):  # axis names, dotted identifiers
        return True
    if "/" in t and " " not in t or RESOURCE_SUFFIX.search(t) or "://" in t:
        return True
    if "%" in t and re.search(r"%[-+ 0#]*\d*(\.\d+)?[sdifgxXcul]", t):
        return True
    if " " not in t:
        if re.fullmatch(r"[A-Za-z]+\d+[A-Za-z]?|popup[a-z]+", t):  # building codes, pop-up pictures
            return True
        if re.search(r"[a-z][A-Z]", t) or "_" in t or re.search(r"[a-z]-[a-z0-9]|\d-\d", t):
            return True  # camelCase identifiers, snake names, hyphenated asset names
        if re.fullmatch(r"[A-Z][a-z]+[A-Z].*|[A-Z0-9_]+_[A-Z0-9_]*", t):
            return True
        if re.fullmatch(r"[0-9a-fA-F]{6,}", t):
            return True
    if re.fullmatch(r"[A-Z][A-Za-z]+-[A-Za-z-]+", t):  # HTTP header names
        return True
    return False


TOKEN = re.compile(
    r'(?P<comment>//[^\n]*|/\*.*?\*/)'
    r'|(?P<raw>R"(?P<delim>[^(\s]*)\((?P<rawbody>.*?)\)(?P=delim)")'
    r'|(?P<str>(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*")'
    r"|(?P<chr>'(?:[^'\\\n]|\\.)*')"
    r'|(?P<pp>^[ \t]*#[^\n]*)'
    r'|(?P<id>[A-Za-z_][A-Za-z_0-9]*)'
    r'|(?P<num>\d[\w.]*)'
    r'|(?P<punct>::|->|[()\[\]{},;?:=<>+\-*/&|!.~^%])'
    r'|(?P<ws>\s+)',
    re.S | re.M,
)

ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "'": "'", "0": "\0", "r": "\r"}


def unescape(body):
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\" and i + 1 < len(body):
            n = body[i + 1]
            if n == "x":
                m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
                out.append(chr(int(m.group(0), 16)))
                i += 2 + len(m.group(0))
                continue
            if n == "u":
                out.append(chr(int(body[i + 2:i + 6], 16)))
                i += 6
                continue
            out.append(ESCAPES.get(n, n))
            i += 2
            continue
        out.append(c)
        i += 1
    s = "".join(out)
    # UTF-8 bytes written as \x escapes come out as Latin-1 characters: join them back.
    try:
        return s.encode("latin-1").decode("utf-8")
    except (UnicodeEncodeError, UnicodeDecodeError):
        return s


def code_literals(path, rel):
    """Yields (text, line) for the string literals of a C++ file that may be shown to the player."""
    src = open(path, encoding="utf-8").read()
    calls = []  # stack of the identifiers in front of each open bracket ("" when none)
    last_id = ""
    pending = None  # [text, line, excluded] of a literal that an adjacent one may extend
    prev = None  # previous significant token

    def flush():
        nonlocal pending
        if pending and not pending[2]:
            yield_list.append((pending[0], pending[1], pending[3]))
        pending = None

    yield_list = []
    for m in TOKEN.finditer(src):
        kind = m.lastgroup
        if kind in ("comment", "ws"):
            continue
        line = src.count("\n", 0, m.start()) + 1
        if kind in ("str", "raw"):
            if kind == "raw":
                text = m.group("rawbody")
            else:
                lit = m.group("str")
                text = unescape(lit[lit.index('"') + 1:-1])
            # Only the first argument of translate is a key; the others are values put into it.
            forced = any(c[0] in TEXT_CALLS and c[1] == 0 for c in calls)
            excluded = not forced and (any(c[0] in NOT_TEXT_CALLS for c in calls) or prev == "[")
            if pending is not None:
                pending[0] += text
            else:
                pending = [text, line, excluded, forced]
            prev = "str"
            continue
        if pending is not None:
            if prev == "str" and m.group(0) == "]":
                pending[2] = True  # a field name: object["name"]
            flush()
        tok = m.group(0)
        if kind == "pp":
            prev = None
            continue
        if kind == "id":
            last_id = tok
        elif tok in ("(", "[", "{"):
            calls.append([last_id if (tok == "(" and prev == "id") else "", 0])
        elif tok in (")", "]", "}"):
            if calls:
                calls.pop()
        elif tok == "," and calls:
            calls[-1][1] += 1
        prev = "id" if kind == "id" else tok
    if pending is not None:
        flush()
    for text, line, forced in yield_list:
        if forced and text.strip() or not is_not_text(text):
            yield text, f"{rel}:{line}"


# Keys that the code builds at run time from pieces; each with the place that builds it. A piece
# that is itself a key is listed where it is written.
BUILT_KEYS = {
    "syncing with facebook, please wait...": "game/scenes/level/playgame.cpp:209",
    "syncing with google, please wait...": "game/scenes/level/playgame.cpp:209",
    "syncing with apple, please wait...": "game/scenes/level/playgame.cpp:209",
}


# The words the advisor puts into its "<w>" patterns (simulation/advisor.cpp, trash as its service).
RESOURCE_WORDS = ("power", "water", "food", "trash collection")


def catalogue_keys(places):
    rel = "content/data/buildings.json"
    path = os.path.join(ROOT, rel)
    lines = open(path, encoding="utf-8").read().split("\n")
    records = json.load(open(path, encoding="utf-8"))
    line_of = {}
    for n, l in enumerate(lines, 1):
        m = re.search(r'"name"\s*:\s*"([^"]+)"', l)
        if m:
            line_of.setdefault(m.group(1), n)
    for rec in records:
        place = f"{rel}:{line_of.get(rec.get('name'), 1)}"
        for field in ("displayName", "description", "type", "cityService", "employment", "search"):
            v = rec.get(field)
            if isinstance(v, str) and v.strip():
                places.setdefault(v, set()).add(place)
                if field == "displayName":
                    places.setdefault(v.lower(), set()).add(place)


def goal_keys(places):
    """The names and texts of the achievements, challenges and tutorial tasks (data/goals.json)."""
    rel = "content/data/goals.json"
    lines = open(os.path.join(ROOT, rel), encoding="utf-8").read().split("\n")
    data = json.loads("\n".join(lines))
    fields = {"achievements": ("name", "message"), "challenges": ("name", "description"),
              "tutorials": ("message",)}
    for table, names in fields.items():
        for row in data.get(table, []):
            for field in names:
                v = row.get(field)
                if not isinstance(v, str) or not v.strip():
                    continue
                needle = json.dumps(v, ensure_ascii=False)
                line = next((n for n, l in enumerate(lines, 1) if needle in l), 1)
                places.setdefault(v, set()).add(f"{rel}:{line}")


def collect():
    places = {}
    for base, dirs, files in os.walk(os.path.join(ROOT, "game")):
        dirs.sort()
        for f in sorted(files):
            if not f.endswith((".cpp", ".hpp")):
                continue
            path = os.path.join(base, f)
            rel = os.path.relpath(path, ROOT)
            if rel.startswith(NOT_TEXT_PATHS):
                continue
            for text, place in code_literals(path, rel):
                places.setdefault(text, set()).add(place)
    catalogue_keys(places)
    goal_keys(places)
    for key, place in BUILT_KEYS.items():
        places.setdefault(key, set()).add(place)
    # The advisor's resource lines are patterns: the key is the pattern with the resource's word at
    # every "<w>" (scenes/advisor/advice.cpp, keyFor); the pattern itself is never translated.
    for pattern in [k for k in places if "<w>" in k]:
        for word in RESOURCE_WORDS:
            places.setdefault(pattern.replace("<w>", word), set()).update(places[pattern])
        del places[pattern]
    return places


def render(places):
    lines = ["{"]
    keys = sorted(places)
    for i, k in enumerate(keys):
        sep = "," if i + 1 < len(keys) else ""
        lines.append(f"  {json.dumps(k, ensure_ascii=False)}: "
                     f"{json.dumps(sorted(places[k]), ensure_ascii=False)}{sep}")
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="compare with the committed list only")
    ap.add_argument("--output", default=os.path.join(ROOT, OUTPUT))
    args = ap.parse_args()
    text = render(collect())
    if args.check:
        # Only the keys matter here: the places move with every edit of the code and are
        # refreshed whenever the tool writes the list.
        try:
            committed = set(json.load(open(args.output, encoding="utf-8")))
        except (OSError, ValueError):
            committed = set()
        fresh = set(json.loads(text))
        if committed != fresh:
            for k in sorted(fresh - committed):
                print(f"not listed: {json.dumps(k, ensure_ascii=False)}", file=sys.stderr)
            for k in sorted(committed - fresh):
                print(f"no longer used: {json.dumps(k, ensure_ascii=False)}", file=sys.stderr)
            print(f"{OUTPUT} is stale: run tools/i18n/listkeys.py", file=sys.stderr)
            return 1
        return 0
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(text)
    print(f"{len(json.loads(text))} keys written to {os.path.relpath(args.output, ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
