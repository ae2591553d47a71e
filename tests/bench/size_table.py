#!/usr/bin/env python3
"""What each part of the shipped executable costs, in bytes of the stripped
image, from the link map and the symbols of the unstripped image.

Usage: size_table.py --exe UNSTRIPPED_EXE --map LINK_MAP --nm NM --stripped BYTES
                     --part NAME=ARCHIVE[,ARCHIVE]... [--runtime-source FILE...]

The link map says which input gave each piece of every section. Pieces from
an archive of a --part (zlib goes with install) are that part's; pieces
from the C and C++ runtime libraries, the startup objects and the
--runtime-source objects are the runtime's; import tables and thunks are
"imports". The product's own code and constants arrive as one object from
the whole-program optimisation; it is split by symbol: a symbol goes to the
part whose archive (the same sources, compiled for the tests) defines that
name, once the suffixes of the optimiser's clones are taken off. Of the
rest, the standard library's templates made for the product (std::wstring,
std::vector...) are counted on their own, and what no part or several parts
define (string literals, tables without a name, code the optimiser made up,
a template several parts use) as "product, shared or unnamed". What is left
of the stripped size is headers, relocations, pieces the linker makes and
the alignment of each section.
"""

import argparse
import collections
import re
import subprocess
import sys

RUNTIME_ARCHIVES = ("libstdc++", "libgcc", "libmingw32", "libmingwex", "libmsvcrt", "libmoldname", "libuuid",
                    "crt2", "crtbegin", "crtend", "libpthread", "libwinpthread")
CLONE_SUFFIX = re.compile(r"(\.(constprop|isra|part|cold|lto_priv|localalias)(\.\d+)?)+$")
# Mangled names in the std and __gnu_cxx namespaces (i686 adds an underscore).
STANDARD_LIBRARY = re.compile(r"^__ZN?K?(St|9__gnu_cxx)")
SHARED = "product, shared or unnamed"
# " .text   0x00401000   0x21ea4 /tmp/x.ltrans0.ltrans.o": an input section, possibly wrapped.
PIECE = re.compile(r"^ (\S+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
OUTPUT_SECTION = re.compile(r"^(\.\S+)\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)")


def map_pieces(path):
    """(output section, input section, address, size, input) for every piece the link kept."""
    pieces = []
    output = None
    pending = None
    with open(path) as lines:
        for line in lines:
            line = line.rstrip("\n")
            match = OUTPUT_SECTION.match(line)
            if match:
                output = match.group(1)
                continue
            if line.startswith(" ") and line.strip() and " " not in line.strip():
                pending = line.strip()  # a long input-section name, its figures on the next line
                continue
            match = PIECE.match(line)
            if match and output and (match.group(1) or pending):
                size = int(match.group(3), 16)
                if size:
                    pieces.append((output, match.group(1) or pending, int(match.group(2), 16), size,
                                   match.group(4).strip()))
            pending = None
    return pieces


def input_kind(source, parts, runtime_sources):
    """The part that an input of the link belongs to; `parts` maps archive names to parts."""
    for archive, name in parts.items():
        if f"/{archive}(" in source:
            return name
    if any(item in source for item in runtime_sources) or any(item in source for item in RUNTIME_ARCHIVES):
        return "C/C++ runtime"
    if re.search(r"lib\w+\.a\(", source):
        return "imports"
    if ".ltrans" in source:
        return "product"
    return source.rsplit("/", 1)[-1] if "/" in source else None


def defined_names(nm, archive):
    output = subprocess.run([nm, "--defined-only", archive], check=True, capture_output=True, text=True).stdout
    names = set()
    for line in output.splitlines():
        fields = line.split(maxsplit=2)
        if len(fields) == 3 and fields[1] in "TtDdRrBbWV":
            names.add(CLONE_SUFFIX.sub("", fields[2]))
    return names


def image_symbols(nm, exe):
    """(address, size, name) of the unstripped image's symbols, sized by nm."""
    output = subprocess.run([nm, "-S", "--size-sort", exe], check=True, capture_output=True, text=True).stdout
    symbols = []
    for line in output.splitlines():
        fields = line.split(maxsplit=3)
        if len(fields) == 4 and fields[2].lower() in "tdr":
            symbols.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
    return symbols


def split_product(pieces, symbols, owners):
    """The product's pieces by part, through the symbols inside them."""
    ranges = [(address, address + size) for _, _, address, size, source in pieces if source == "product"]
    costs = collections.Counter()
    for address, size, name in symbols:
        if not any(start <= address < end for start, end in ranges):
            continue
        found = owners.get(CLONE_SUFFIX.sub("", name), set())
        if len(found) == 1:
            costs[next(iter(found))] += size
        elif STANDARD_LIBRARY.match(name):
            costs["C++ library templates made for the product"] += size
        else:
            costs[SHARED] += size
    total = sum(size for _, _, _, size, source in pieces if source == "product")
    costs[SHARED] += total - sum(costs.values())
    return costs


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--map", required=True)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--stripped", type=int, required=True)
    parser.add_argument("--part", action="append", default=[])
    parser.add_argument("--runtime-source", action="append", default=[])
    arguments = parser.parse_args()

    archives = {}
    owners = collections.defaultdict(set)
    for item in arguments.part:
        name, paths = item.split("=", 1)
        for path in paths.split(","):
            archives[path.rsplit("/", 1)[-1]] = name
            for symbol in defined_names(arguments.nm, path):
                owners[symbol].add(name)
    pieces = [(output, section, address, size, input_kind(source, archives, arguments.runtime_source))
              for output, section, address, size, source in map_pieces(arguments.map)
              if not output.startswith(".debug")]

    costs = collections.Counter()
    for output, _, _, size, kind in pieces:
        if output == ".rsrc":
            costs["resources"] += size
        elif output == ".bss" or kind is None:
            continue
        elif kind != "product":
            costs[kind] += size
    costs.update(split_product(pieces, image_symbols(arguments.nm, arguments.exe), owners))
    costs["headers, relocations, linker, alignment"] = arguments.stripped - sum(costs.values())

    width = max(len(name) for name in costs)
    for name, size in sorted(costs.items(), key=lambda item: -item[1]):
        print(f"{name.ljust(width)}  {size:>9,} B  {100.0 * size / arguments.stripped:5.1f} %")
    print(f"{'stripped executable'.ljust(width)}  {arguments.stripped:>9,} B")
    return 0


if __name__ == "__main__":
    sys.exit(main())
