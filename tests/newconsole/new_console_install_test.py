#!/usr/bin/env python3
"""What a console opened after `--install 21 --user` really runs, under Wine.

Usage: new_console_install_test.py --tool EXE --probe EXE --server jdk_server.py

Serves a JDK whose bin\\java.exe is the probe (it prints its own path) from
jdk_server.py on 127.0.0.1, installs and configures it with the real
executable into the user's .jdks, stops the prefix's wineserver so that the
next process gets an environment built afresh from the registry, and runs
`cmd /c java`: it must be the installed JDK's java.exe, and the tool's
verdict must name it. The user's variables, the undo record and the
installed folder are put back or removed afterwards.
"""

import argparse
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from new_console_test import (NAMES, USER_KEY, USER_SECTION, put, read_key, run,  # noqa: E402
                              start_server, stop_server)

TOP = "jdk-21.0.9+10"


def start_jdk_server(server, probe):
    process = subprocess.Popen([sys.executable, server, "--java-exe", probe], stdout=subprocess.PIPE,
                               stdin=subprocess.DEVNULL, text=True)
    first = process.stdout.readline().split()
    assert len(first) == 2 and first[0] == "PORT", "the server did not say its port"
    return process, first[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--server", required=True)
    arguments = parser.parse_args()

    stop_server()
    saved_user = read_key("user.reg", USER_SECTION)
    start_server()
    server, port = start_jdk_server(arguments.server, arguments.probe)
    profile = run(["wine", "cmd", "/c", "echo %USERPROFILE%"])[1].strip()
    home = profile + "\\.jdks\\" + TOP
    home_unix = pathlib.Path(run(["winepath", "-u", home])[1].strip())
    shutil.rmtree(home_unix, ignore_errors=True)
    # Every archive the server sends has the same name: a part another test
    # kept would be resumed into a mixture that never verifies.
    temporary = pathlib.Path(run(["winepath", "-u", run(["wine", "cmd", "/c", "echo %TEMP%"])[1].strip()])[1].strip())
    for part in temporary.glob("OpenJDK*.zip.part"):
        part.unlink()
    problems = []
    try:
        put(USER_KEY, {}, saved_user)
        tool = run(["winepath", "-w", arguments.tool])[1].strip()
        index = f"http://127.0.0.1:{port}/s/ok~newconsole"
        exit_code, lines = run(["wine", tool, "--install", "21", "--user", "--index", index], timeout=180)
        verdict = lines.strip().splitlines()[-1] if lines.strip() else ""

        stop_server()
        ran = run(["wine", "cmd", "/c", "java"])[1].strip()
        stop_server()
        expected = home + "\\bin\\java.exe"
        if ran.lower() != expected.lower():
            problems.append(f"a new console ran {ran!r}, expected {expected!r}")
        if expected.lower() not in verdict.lower():
            problems.append(f"the tool's verdict does not name what the console ran: {verdict!r}")
        if exit_code != 0:
            problems.append(f"exit code {exit_code}, expected 0; output:\n{lines}")
    finally:
        server.kill()
        server.wait()
        start_server()
        put(USER_KEY, saved_user, set(NAMES))
        run(["wine", "reg", "delete", r"HKCU\Software\Zovrel\JavaEnv", "/f"])
        shutil.rmtree(home_unix, ignore_errors=True)
    for problem in problems:
        print("FAIL:", problem)
    print("install-user: " + ("FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
