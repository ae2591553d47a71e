#!/usr/bin/env python3
"""Points an image's load-configuration directory at its _load_config_used.

Usage: set_load_configuration.py --nm NM IMAGE

GNU ld 2.40 leaves data directory 10 empty even when the image holds the
structure, so this runs after linking, on the unstripped image (it finds the
structure by its symbol), before strip, which recomputes the checksum. The
directory's size is the structure's own Size field, so it covers what the
structure declares and nothing after it.
"""

import argparse
import struct
import subprocess
import sys

import pefile

SYMBOL = "__load_config_used"  # i386 names carry a leading underscore
LOAD_CONFIG = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG"]


def symbol_address(nm, image):
    output = subprocess.run([nm, image], check=True, capture_output=True, text=True).stdout
    for line in output.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[2] == SYMBOL:
            return int(parts[0], 16)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--nm", required=True)
    parser.add_argument("image")
    arguments = parser.parse_args()

    address = symbol_address(arguments.nm, arguments.image)
    if address is None:
        print(f"{arguments.image}: no {SYMBOL}; was it linked with --require-defined?", file=sys.stderr)
        return 1
    pe = pefile.PE(arguments.image, fast_load=True)
    rva = address - pe.OPTIONAL_HEADER.ImageBase
    (size,) = struct.unpack("<I", pe.get_data(rva, 4))
    directory = pe.OPTIONAL_HEADER.DATA_DIRECTORY[LOAD_CONFIG]
    directory.VirtualAddress = rva
    directory.Size = size
    data = pe.write()
    had_checksum = pe.OPTIONAL_HEADER.CheckSum != 0
    pe.close()
    if had_checksum:
        # The checksum covers the header just changed.
        patched = pefile.PE(data=bytes(data), fast_load=True)
        patched.OPTIONAL_HEADER.CheckSum = patched.generate_checksum()
        data = patched.write()
    with open(arguments.image, "wb") as image:
        image.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
