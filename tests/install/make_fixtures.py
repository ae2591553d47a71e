#!/usr/bin/env python3
"""Writes the zip reader's fixtures (good.zip and one per refused kind) into a folder.

Usage: make_fixtures.py FOLDER
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import jdk_archives  # noqa: E402


def main():
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for kind in ["good", *jdk_archives.BAD]:
        (folder / f"{kind}.zip").write_bytes(jdk_archives.archive(kind))
    return 0


if __name__ == "__main__":
    sys.exit(main())
