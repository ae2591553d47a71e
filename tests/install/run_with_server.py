#!/usr/bin/env python3
"""Runs a Windows test program under Wine beside a running jdk_server.py.

Usage: run_with_server.py --server jdk_server.py [--java-exe FILE]
                          [--unwritable WINDOWS_FOLDER] -- PROGRAM [ARGS...]

Starts the server on 127.0.0.1 (it picks a free port and prints it), runs
`wine PROGRAM ARGS` with the port in ZOVREL_JDK_SERVER_PORT, stops the
server and exits with the program's exit code.

--unwritable makes a folder of the prefix refuse every new entry while the
program runs, as Program Files does for a user without administrator
rights. Wine runs as the Unix user, here root, whom file modes do not stop:
the folder is made immutable (chattr +i), which stops root too.
"""

import argparse
import os
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--java-exe")
    parser.add_argument("--unwritable")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    arguments = parser.parse_args()
    program = [part for part in arguments.program if part != "--"]
    if arguments.unwritable:
        folder = subprocess.run(["winepath", "-u", arguments.unwritable], capture_output=True, text=True,
                                stdin=subprocess.DEVNULL).stdout.strip()
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["chattr", "+i", folder], check=True)
        try:
            return run(arguments, program)
        finally:
            subprocess.run(["chattr", "-i", folder], check=True)
            if not os.listdir(folder):
                os.rmdir(folder)
    return run(arguments, program)


def run(arguments, program):
    command = [sys.executable, arguments.server]
    if arguments.java_exe:
        command += ["--java-exe", arguments.java_exe]
    server = subprocess.Popen(command, stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True)
    try:
        first = server.stdout.readline().split()
        if len(first) != 2 or first[0] != "PORT":
            print("the server did not say its port", file=sys.stderr)
            return 1
        environment = dict(os.environ, ZOVREL_JDK_SERVER_PORT=first[1])
        return subprocess.run(["wine", *program], env=environment, stdin=subprocess.DEVNULL).returncode
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())
