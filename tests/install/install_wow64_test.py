#!/usr/bin/env python3
"""The install library's view of a 64-bit machine, from the 32-bit tool.

Usage: install_wow64_test.py --probe EXE --standin DLL --prefix DIR

In the 64-bit (WoW64) prefix that tests/wow64 uses: the machine is x64, an
x64 or aarch64 JDK goes under the native Program Files and an x86 one under
Program Files (x86), and policy values written by a 64-bit program (Group
Policy, a 64-bit reg.exe) are read. Wine keeps Software\Policies as one key
for both views (a value written through /reg:32 replaces the /reg:64 one),
so whether the library asks the right view cannot be told apart here.
"""

import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "wow64"))
from wow64_test import Prefix  # noqa: E402

POLICY_KEY = r"HKLM\Software\Policies\Zovrel\JavaEnv"
EXPECTED = {
    "architecture": "x64",
    "machine-x64": r"C:\Program Files\Eclipse Adoptium",
    "machine-aarch64": r"C:\Program Files\Eclipse Adoptium",
    "machine-x86": r"C:\Program Files (x86)\Eclipse Adoptium",
    "policy-index": "https://index.lab.example",
    "policy-mirror": "https://mirror.lab.example/adoptium",
}


def set_policy(prefix):
    prefix.reg("add", POLICY_KEY, "/v", "Index", "/d", EXPECTED["policy-index"], "/f", "/reg:64")
    prefix.reg("add", POLICY_KEY, "/v", "Mirror", "/d", EXPECTED["policy-mirror"], "/f", "/reg:64")


def clear_policy(prefix):
    for view in ("64", "32"):
        prefix.reg("delete", POLICY_KEY, "/f", f"/reg:{view}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--standin", required=True)
    parser.add_argument("--prefix", required=True)
    arguments = parser.parse_args()
    prefix = Prefix(arguments.prefix)
    problems = []
    try:
        prefix.prepare(arguments.standin)
        set_policy(prefix)
        code, output = prefix.run(["wine", prefix.windows_path(arguments.probe)])
        if code != 0:
            problems.append(f"the probe exited with {code}")
        seen = dict(line.split("=", 1) for line in output.splitlines() if "=" in line)
        for name, expected in EXPECTED.items():
            if seen.get(name) != expected:
                problems.append(f"{name}: {seen.get(name)!r}, expected {expected!r}")
    finally:
        clear_policy(prefix)
        prefix.stop()
    for problem in problems:
        print("FAIL:", problem)
    print("install targets under WoW64: " + ("FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
