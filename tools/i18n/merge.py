#!/usr/bin/env python3
"""Merges the texts of one language into content/translations/translations.json.

  merge.py LANG FILE      reads FILE, one text a line: the English key, " | ", the text in LANG;
                          a line break inside a key or a text is written as \\n, a tab as \\t and
                          a backslash as \\\\. Lines that begin with # and empty lines are skipped.
  merge.py --missing LANG prints, in the same form, the listed keys (keys.json) that have no text
                          in LANG yet, each followed by " | ": a file to fill in.

The table is written back sorted by key, one key a line, its languages in a fixed order.
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FOLDER = os.path.join(ROOT, "content", "translations")
TABLE = os.path.join(FOLDER, "translations.json")
SEPARATOR = " | "  # no key holds a "|"
LANGUAGES = ["de", "es", "fr", "id", "it", "ja", "ko", "nl", "pt", "ru"]


def escape(s):
    return s.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")


def unescape(s):
    out, i = [], 0
    while i < len(s):
        if s[i] == "\\" and i + 1 < len(s):
            out.append({"n": "\n", "t": "\t", "\\": "\\"}.get(s[i + 1], s[i + 1]))
            i += 2
        else:
            out.append(s[i])
            i += 1
    return "".join(out)


def load_table():
    with open(TABLE, encoding="utf-8") as f:
        return json.load(f)


def write_table(table):
    keys = sorted(table)
    lines = ["{"]
    for i, k in enumerate(keys):
        entry = table[k]
        inner = ", ".join(f"{json.dumps(c)}: {json.dumps(entry[c], ensure_ascii=False)}"
                          for c in LANGUAGES + sorted(set(entry) - set(LANGUAGES)) if c in entry)
        lines.append(f"  {json.dumps(k, ensure_ascii=False)}: {{{inner}}}" + ("," if i + 1 < len(keys) else ""))
    lines.append("}")
    with open(TABLE, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main(argv):
    if len(argv) == 3 and argv[1] == "--missing":
        lang = argv[2]
        table = load_table()
        with open(os.path.join(FOLDER, "keys.json"), encoding="utf-8") as f:
            keys = json.load(f)
        for k in keys:
            if not table.get(k, {}).get(lang):
                print(escape(k) + SEPARATOR)
        return 0
    if len(argv) != 3 or argv[1] not in LANGUAGES:
        print(__doc__, file=sys.stderr)
        return 2
    lang, path = argv[1], argv[2]
    table = load_table()
    with open(os.path.join(FOLDER, "keys.json"), encoding="utf-8") as f:
        known = set(json.load(f)) | set(table)
    n = unknown = 0
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if SEPARATOR not in line:
                print(f"{path}:{number}: no \"{SEPARATOR}\" between key and text", file=sys.stderr)
                return 1
            key, text = line.split(SEPARATOR, 1)
            key, text = unescape(key), unescape(text.rstrip("\r"))
            if key not in known:
                print(f"{path}:{number}: \"{key}\" is not a listed key", file=sys.stderr)
                unknown += 1
                continue
            if not text:
                continue
            table.setdefault(key, {})[lang] = text
            n += 1
    write_table(table)
    print(f"{n} {lang} texts merged")
    return 1 if unknown else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
