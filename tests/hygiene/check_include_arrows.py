#!/usr/bin/env python3
"""The product's #include lines run one way: gui and cli use core, core uses
install and syshelper, syshelper and install use platform, and platform uses
nothing of the tool's; the console companion uses platform alone.

Usage: check_include_arrows.py SOURCE_ROOT

Each quoted include is resolved by its file name against the product folders
(names are unique across them, which this check also makes sure of). Inside
one library the includes must not run in a circle either: a header or source
that reaches itself again through the files it includes (a .cpp counts with
its own header, since they are one unit). Prints one line per wrong-way
include or circle and exits 1 when there is any.
"""

import pathlib
import re
import sys

FOLDERS = {
    "platform": "platform",
    "syshelper": "syshelper",
    "core": "app/core",
    "gui": "app/gui",
    "cli": "app/cli",
    "install": "app/install",
    "resources": "resources",
    "companion": "companion",
}
ALLOWED = {
    "platform": {"platform"},
    "syshelper": {"syshelper", "platform"},
    "install": {"install", "platform"},
    "core": {"core", "install", "syshelper", "platform"},
    "gui": {"gui", "core", "syshelper", "platform", "resources"},
    "cli": {"cli", "core", "syshelper", "platform"},
    "entry": {"gui", "cli", "core", "syshelper", "platform", "resources"},
    "companion": {"companion", "platform"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCES = ("*.h", "*.cpp")


def owners_by_name(root):
    owners = {}
    for layer, folder in FOLDERS.items():
        for pattern in SOURCES:
            for path in (root / folder).glob(pattern):
                owners.setdefault(path.name, []).append(layer)
    return owners


def sources_by_layer(root):
    for layer, folder in FOLDERS.items():
        if layer == "resources":
            continue
        for pattern in SOURCES:
            for path in sorted((root / folder).glob(pattern)):
                yield layer, path
    yield "entry", root / "app" / "main.cpp"


def unit_of(path):
    """A source and its header are one unit: Foo.cpp and Foo.h."""
    return path.with_suffix("")


def include_graph(root):
    """Unit -> the units it includes, within the product folders."""
    paths = {}
    for folder in FOLDERS.values():
        for pattern in SOURCES:
            for path in (root / folder).glob(pattern):
                paths[path.name] = path
    graph = {}
    for path in paths.values():
        unit = unit_of(path)
        targets = graph.setdefault(unit, set())
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target = paths.get(pathlib.PurePosixPath(included).name)
            if target is not None and unit_of(target) != unit:
                targets.add(unit_of(target))
    return graph


def circles(graph, root):
    """Every circle, once, as the list of units it passes."""
    found = []
    seen = set()

    def walk(unit, trail):
        for target in sorted(graph.get(unit, ())):
            if target in trail:
                circle = trail[trail.index(target):]
                key = frozenset(circle)
                if key not in seen:
                    seen.add(key)
                    found.append(circle)
            elif len(trail) < 32:
                walk(target, trail + [target])

    for unit in sorted(graph):
        walk(unit, [unit])
    return [" -> ".join(str(u.relative_to(root)) for u in circle + [circle[0]]) for circle in found]


def main():
    root = pathlib.Path(sys.argv[1])
    owners = owners_by_name(root)
    problems = [f"{name} exists in {', '.join(layers)}: an include of it is ambiguous"
                for name, layers in sorted(owners.items()) if len(layers) > 1]
    for layer, path in sources_by_layer(root):
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            name = pathlib.PurePosixPath(included).name
            target = owners.get(name, ["?"])[0]
            if included != name:
                problems.append(f"{path.relative_to(root)}: includes \"{included}\" by a path; "
                                "name the file alone, its library's folder is an include root")
            elif target == "?":
                problems.append(f"{path.relative_to(root)}: includes \"{included}\", which no product folder holds")
            elif target not in ALLOWED[layer]:
                problems.append(f"{path.relative_to(root)}: {layer} includes \"{included}\" of {target}")
    for circle in circles(include_graph(root), root):
        problems.append(f"include circle: {circle}")
    for problem in problems:
        print(problem)
    print("include arrows: " + ("FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
