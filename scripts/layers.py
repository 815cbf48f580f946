#!/usr/bin/env python3
"""The include rule between the top-level folders of the program, checked and drawn.

    scripts/layers.py --check          exit 1, naming each include that breaks the rule
    scripts/layers.py --dot FILE       the include graph between folders, for graphviz

Each folder may include only itself and the folders listed for it below: layers include only
downward, platform/ (the stand-ins for the operating system's interfaces) only itself and base/,
and nothing but shell/ includes shell/. Tests, benchmarks and fuzz targets may include anything.
"""
import collections
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# From the top down; each folder may include the ones listed (and itself).
ALLOWED = {
    "shell": {"cards", "ui", "acquisition", "update", "net", "catalogue", "scripting", "base", "platform"},
    "apps": {"update", "base", "platform"},
    "tools": {"update", "base", "platform"},
    "cards": {"ui", "acquisition", "update", "catalogue", "base", "platform"},
    "ui": {"catalogue", "base", "platform"},
    "acquisition": {"update", "base", "platform"},
    "update": {"base", "platform"},
    "net": {"scripting", "catalogue", "base", "platform"},
    "catalogue": {"base", "platform"},
    "scripting": {"base", "platform"},
    "base": {"platform"},
    "platform": {"base"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)


def edges():
    found = collections.defaultdict(list)  # (from, to) -> [file:line]
    for folder in ALLOWED:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp", ".cc", ".c"):
                continue
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                target = match.group(1)
                if target in ALLOWED and target != folder:
                    line = text.count("\n", 0, match.start()) + 1
                    found[(folder, target)].append(f"{path.relative_to(ROOT)}:{line}")
    return found


def check():
    broken = [(a, b, where) for (a, b), where in sorted(edges().items()) if b not in ALLOWED[a]]
    for a, b, where in broken:
        for place in where:
            print(f"{place}: {a}/ may not include {b}/")
    return 1 if broken else 0


def dot(out):
    found = edges()
    lines = ["// The include graph between the program's folders (scripts/layers.py --dot): an arrow",
             "// from A to B means A includes B; every arrow points down.",
             "digraph layers {", '  rankdir=TB; node [shape=box, fontname="sans-serif"];',
             '  { rank=min; shell; } { rank=same; apps; tools; } { rank=max; platform; }']
    for (a, b), where in sorted(found.items()):
        lines.append(f'  {a} -> {b} [label="{len(where)}"];')
    lines.append("}")
    pathlib.Path(out).write_text("\n".join(lines) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    if sys.argv[1:2] == ["--check"]:
        sys.exit(check())
    if sys.argv[1:2] == ["--dot"] and len(sys.argv) == 3:
        sys.exit(dot(sys.argv[2]))
    sys.exit(__doc__)
