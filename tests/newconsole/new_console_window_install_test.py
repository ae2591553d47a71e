#!/usr/bin/env python3
"""What a console opened after the window installed a JDK really runs, under Wine.

Usage: new_console_window_install_test.py --tests window_install_tests.exe --probe EXE --server jdk_server.py

Serves a JDK whose bin\\java.exe is the probe (it prints its own path) from
jdk_server.py on 127.0.0.1, sets a machine without a JDK (no JAVA_HOME or
JRE_HOME, a PATH of Windows' own folders, an empty user scope), and runs the
WindowInstallConsole suite: it drives the real window from an empty box to
"配置Java环境成功！" and leaves what was configured in place. Then the
prefix's wineserver is stopped, so that the next process gets an environment
built afresh from the registry, and `cmd /c java` must run the java.exe
installed under Program Files; the registry file Wine wrote must hold the
three values with their exact types and data. Everything is put back and the
JDK removed afterwards.
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from new_console_install_test import TOP, start_jdk_server  # noqa: E402
from new_console_test import (MACHINE_KEY, MACHINE_SECTION, NAMES, SUFFIX, USER_KEY, USER_SECTION,  # noqa: E402
                              put, read_key, run, start_server, stop_server, unix_path, wine_environment)

# The machine PATH of tests/e2e's MachineEnvironmentTest.
WINDOWS_PATH = r"%SystemRoot%\system32;%SystemRoot%"
HOME = "C:\\Program Files\\Eclipse Adoptium\\" + TOP


def drive_window(tests, port):
    environment = dict(wine_environment(), ZOVREL_JDK_SERVER_PORT=port, ZOVREL_CONSOLE_DRIVER="1")
    completed = subprocess.run(["wine", tests, "--gtest_filter=WindowInstallConsole.*"], env=environment,
                               stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               timeout=240)
    return completed.returncode, completed.stdout.decode("utf-8", "replace")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tests", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--server", required=True)
    arguments = parser.parse_args()

    stop_server()
    saved_machine = read_key("system.reg", MACHINE_SECTION)
    saved_user = read_key("user.reg", USER_SECTION)
    start_server()
    server, port = start_jdk_server(arguments.server, arguments.probe)
    home_unix = unix_path(HOME)
    shutil.rmtree(home_unix, ignore_errors=True)
    problems = []
    try:
        put(MACHINE_KEY, {"PATH": ("REG_EXPAND_SZ", WINDOWS_PATH)}, saved_machine)
        put(USER_KEY, {}, saved_user)
        code, output = drive_window(arguments.tests, port)
        print(output)
        if code != 0 or "[  PASSED  ] 1 test." not in output:
            problems.append(f"the window's way ended with {code}")

        stop_server()
        ran = run(["wine", "cmd", "/c", "java"])[1].strip()
        stored = read_key("system.reg", MACHINE_SECTION)
        stop_server()
        expected = HOME + "\\bin\\java.exe"
        if ran.lower() != expected.lower():
            problems.append(f"a new console ran {ran!r}, expected {expected!r}")
        for name, value in (("JAVA_HOME", ("REG_SZ", HOME)), ("JRE_HOME", ("REG_EXPAND_SZ", "%JAVA_HOME%")),
                            ("PATH", ("REG_EXPAND_SZ", WINDOWS_PATH + SUFFIX))):
            if stored.get(name) != value:
                problems.append(f"machine {name} is {stored.get(name)!r}, expected {value!r}")
    finally:
        server.kill()
        server.wait()
        start_server()
        put(MACHINE_KEY, saved_machine, set(NAMES))
        put(USER_KEY, saved_user, set(NAMES))
        for key in (r"HKCU\Software\Zovrel\JavaEnv", r"HKLM\Software\Zovrel\JavaEnv",
                    r"HKLM\Software\Policies\Zovrel\JavaEnv"):
            run(["wine", "reg", "delete", key, "/f"])
        shutil.rmtree(home_unix, ignore_errors=True)
        if home_unix.parent.is_dir() and not os.listdir(home_unix.parent):
            home_unix.parent.rmdir()
    for problem in problems:
        print("FAIL:", problem)
    print("install-window: " + ("FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
