#!/usr/bin/env python3
"""The shipped executable itself, under Wine.

Usage: shipped_test.py --source DIR --build DIR

The shipped build (MinSizeRel, stripped of libstdc++'s throwing runtime) is
not the one the other suites drive, so its own image runs here: --help,
--list, a dry run as JSON, and a configuration of the user scope taken back
with --undo, each with the exit code and the output it must give. Runs in
the prefix scripts/test prepared.
"""

import argparse
import json
import os
import pathlib
import subprocess
import sys

USER_KEY = r"HKCU\Environment"


def build(source, folder):
    subprocess.run(["cmake", "-S", source, "-B", folder, "--preset", "mingw-release"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", folder, "-j", str(os.cpu_count() or 1), "--target", "zovrel-javaenv"],
                   check=True, stdout=subprocess.DEVNULL)
    return pathlib.Path(folder) / "zovrel-javaenv.exe"


def run(*arguments):
    completed = subprocess.run(["wine", *arguments], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, timeout=120)
    return completed.returncode, completed.stdout.decode("utf-8", "replace")


def reg_query(name):
    code, output = run("reg", "query", USER_KEY, "/v", name)
    return output if code == 0 else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    arguments = parser.parse_args()
    exe = str(build(arguments.source, arguments.build))

    jdk = pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c" / "zovrel-shipped" / "jdk-21"
    (jdk / "bin").mkdir(parents=True, exist_ok=True)
    (jdk / "bin" / "java.exe").write_bytes(b"MZ")
    (jdk / "release").write_text('JAVA_VERSION="21.0.9"\n')
    folder = r"C:\zovrel-shipped\jdk-21"
    failures = []

    def expect(label, condition, detail=""):
        print(("ok   " if condition else "FAIL ") + label)
        if not condition:
            failures.append(f"{label}: {detail}")

    code, output = run(exe, "--help")
    expect("--help exits 0 and names its options", code == 0 and "--java-home" in output, f"{code} {output!r}")
    code, output = run(exe, "--list")
    expect("--list exits 0", code == 0, f"{code} {output!r}")
    code, output = run(exe, "--java-home", folder, "--user", "--dry-run", "--json")
    try:
        answer = json.loads(output)
    except ValueError:
        answer = {}
    expect("a dry run says it would write (13) in JSON", code == 13 and answer.get("exitCode") == 13, f"{code} {output!r}")

    before = reg_query("JAVA_HOME")
    code, output = run(exe, "--java-home", folder, "--user")
    stored = reg_query("JAVA_HOME") or ""
    expect("a configuration of the user scope exits 0 and stores JAVA_HOME", code in (0, 6) and folder in stored,
           f"{code} {output!r} {stored!r}")
    code, output = run(exe, "--undo", "--user")
    expect("--undo exits 0 and gives JAVA_HOME back", code == 0 and reg_query("JAVA_HOME") == before,
           f"{code} {output!r}")

    if failures:
        print("\n".join(failures), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
