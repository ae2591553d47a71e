#!/usr/bin/env python3
"""The product's #include lines run one way: gui and cli use core, core uses
syshelper, and syshelper uses nothing of the tool's; the console companion
uses syshelper alone.

Usage: check_include_arrows.py SOURCE_ROOT

Each quoted include is resolved by its file name against the product folders
(names are unique across them, which this check also makes sure of). Prints
one line per wrong-way include and exits 1 when there is any.
"""

import pathlib
import re
import sys

FOLDERS = {
    "syshelper": "syshelper",
    "core": "app/core",
    "gui": "app/gui",
    "cli": "app/cli",
    "resources": "resources",
    "companion": "companion",
}
ALLOWED = {
    "syshelper": {"syshelper"},
    "core": {"core", "syshelper"},
    "gui": {"gui", "core", "syshelper", "resources"},
    "cli": {"cli", "core", "syshelper"},
    "entry": {"gui", "cli", "core", "syshelper", "resources"},
    "companion": {"companion", "syshelper"},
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
    for problem in problems:
        print(problem)
    print("include arrows: " + ("FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
