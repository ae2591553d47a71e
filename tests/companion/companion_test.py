#!/usr/bin/env python3
"""The console companion as Wine's own cmd runs it.

Usage: companion_test.py --companion COM --tool EXE --standin EXE

Runs in the prefix that scripts/test prepared (WINEPREFIX and the rest come
from its environment). Each case copies the companion into a folder of its
own, beside the real executable, beside a stand-in for it that reports its
parent and command line, or alone, and types "zovrel-javaenv" without an
extension into cmd: in a `cmd /v:on /c` line that reads the exit code back
with !ERRORLEVEL!, or at an interactive cmd fed through its standard input,
which waits only for console programs. Prints one line per check and exits 1
when any fails.
"""

import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys

ROOT = r"C:\zovrel-companion"
MARK = "after-the-tool"


def prefix():
    return pathlib.Path(os.environ["WINEPREFIX"])


def unix_folder(name):
    return prefix() / "drive_c" / "zovrel-companion" / name


def windows_folder(name):
    return ROOT + "\\" + name


def wine_environment():
    keep = ("WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "WINEARCH", "LC_ALL", "DISPLAY", "HOME", "PATH", "USER")
    return {name: os.environ[name] for name in keep if name in os.environ}


def cmd_line(folder, line):
    """`cmd /v:on /c` in `folder`; returns (cmd's exit code, standard output, standard error).

    wine hands cmd its arguments joined by spaces, quoting only those with a
    space: passed one by one, the line arrives as typed."""
    completed = subprocess.run(["wine", "cmd", "/v:on", "/c"] + line, env=wine_environment(),
                               cwd=unix_folder(folder), stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=90)
    return (completed.returncode, completed.stdout.decode("utf-8", "replace"),
            completed.stderr.decode("utf-8", "replace"))


def interactive_cmd(folder, lines):
    """An interactive cmd in `folder` that reads `lines` as typed; returns its standard output.

    The lines come from a file: from a pipe, Wine's cmd reads ahead and
    loses every line after the first program it starts."""
    typed = unix_folder(folder) / "typed.txt"
    typed.write_bytes("".join(line + "\r\n" for line in lines + ["exit"]).encode("ascii"))
    with open(typed, "rb") as keyboard:
        completed = subprocess.run(["wine", "cmd"], env=wine_environment(), cwd=unix_folder(folder), stdin=keyboard,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=90)
    # Without the prompt that each typed command's output follows.
    return re.sub(r"(?m)^[A-Z]:\\[^>\r\n]*>", "", completed.stdout.decode("utf-8", "replace"))


def lines_of(text):
    return [line.strip() for line in text.replace("\r\n", "\n").split("\n") if line.strip()]


def brief(lines):
    return str(lines if len(lines) <= 6 else lines[:3] + ["..."] + lines[-3:])


def value_after(lines, key):
    found = [line[len(key):] for line in lines if line.startswith(key)]
    return found[-1] if found else None


class Checks:
    def __init__(self):
        self.failures = 0

    def expect(self, condition, what, detail=""):
        print(("ok   " if condition else "FAIL ") + what + (f": {detail}" if detail else ""))
        if not condition:
            self.failures += 1


def place(folder, files):
    """files: {name in the folder: file to copy}."""
    target = unix_folder(folder)
    shutil.rmtree(target, ignore_errors=True)
    target.mkdir(parents=True)
    for name, source in files.items():
        shutil.copyfile(source, target / name)


# Exit codes the stand-in is asked for: the tool's own, one past a byte, and a
# 32-bit one that a truncation to 16 or 8 bits would change.
EXIT_CODES = (0, 1, 6, 13, 300, 70000)

# Tails as typed after the program name. cmd keeps what it does not
# interpret, and the companion must pass it on as it came.
TAILS = (
    ["--java-home", '"C:\\Program Files\\Java\\jdk 17"', "--quiet"],
    ['"a\\"b"', "c\\\\", "--user"],
    ["x", "", "y"],
)


def check_exit_codes(checks):
    for code in EXIT_CODES:
        _, out, _ = cmd_line("standin", ["zovrel-javaenv", f"exit={code}", "&", "echo", "rc=!ERRORLEVEL!"])
        lines = lines_of(out)
        checks.expect(value_after(lines, "rc=") == str(code), f"exit code {code} read back in the same cmd line",
                      str(lines))
        checks.expect(value_after(lines, "parent=") == "zovrel-javaenv.com",
                      "typed without extension, cmd ran the companion, which started the executable",
                      str(lines))


def check_tails(checks):
    # The companion passes the tail on; its own tail, as cmd gave it, is what
    # the stand-in gets when typed with the .exe and no companion between.
    for tail in TAILS:
        _, through, _ = cmd_line("standin", ["zovrel-javaenv"] + tail)
        _, direct, _ = cmd_line("standin", ["zovrel-javaenv.exe"] + tail)
        got = value_after(lines_of(through), "tail=")
        expected = value_after(lines_of(direct), "tail=")
        checks.expect(got is not None and got == expected, "the command-line tail arrives unchanged",
                      f"{got!r} through the companion, {expected!r} typed directly")


def check_quoted_program(checks, standin, companion):
    # Typed by its full path in quotes, from another folder: the program
    # name ends at the closing quote, not at the space inside it. From a
    # batch file, since wine would escape the quotes of an argument.
    place("with space", {"zovrel-javaenv.com": companion, "zovrel-javaenv.exe": standin})
    batch = unix_folder("standin") / "quoted.cmd"
    batch.write_bytes(("@echo off\r\nsetlocal enabledelayedexpansion\r\n"
                       f'"{windows_folder("with space")}\\zovrel-javaenv" exit=7 & echo rc=!ERRORLEVEL!\r\n')
                      .encode("ascii"))
    _, out, _ = cmd_line("standin", ["quoted.cmd"])
    lines = lines_of(out)
    checks.expect(value_after(lines, "rc=") == "7" and value_after(lines, "parent=") == "zovrel-javaenv.com",
                  "typed by its quoted full path with a space, from another folder", str(lines))
    checks.expect(value_after(lines, "tail=") == "[ exit=7 ]", "the tail starts after the closing quote",
                  str(lines))


def check_standard_error(checks):
    _, out, err = cmd_line("standin", ["zovrel-javaenv", "exit=0"])
    checks.expect("standard error" in lines_of(err) and "standard error" not in lines_of(out),
                  "the executable's standard error is the companion's", f"out {lines_of(out)}, err {lines_of(err)}")


def check_interactive_wait(checks, standin):
    # An interactive cmd waits for console programs only: the companion is
    # one, the executable is not, so only through the companion does the
    # exit code reach %ERRORLEVEL%, and the lines come before the next echo.
    typed = ["zovrel-javaenv exit=42", "echo rc=%ERRORLEVEL%", f"echo {MARK}"]
    lines = lines_of(interactive_cmd("standin", typed))
    checks.expect(value_after(lines, "rc=") == "42", "at an interactive prompt, %ERRORLEVEL% is the tool's",
                  str(lines))
    checks.expect(came_before(lines, "parent=", MARK),
                  "at an interactive prompt, the tool's lines come before the next echo", str(lines))
    # Without the companion cmd does not wait for the window program: what
    # makes the companion needed, and what shows this check can fail.
    place("exe-alone", {"zovrel-javaenv.exe": standin})
    alone = lines_of(interactive_cmd("exe-alone", typed))
    checks.expect(value_after(alone, "rc=") != "42",
                  "control: without the companion an interactive cmd does not hand on the exit code", str(alone))


def came_before(lines, printed, mark):
    """True when a line holding `printed` comes before the line `mark`."""
    tool_lines = [index for index, line in enumerate(lines) if printed in line]
    marks = [index for index, line in enumerate(lines) if line == mark]
    return bool(tool_lines and marks and tool_lines[0] < marks[0])


# The real executable: (tail, its exit code, a text of the first line it prints).
TOOL_RUNS = (
    (["--bogus"], 1, "--bogus"),
    (["--help"], 0, "zovrel-javaenv.exe --java-home"),
)


def check_real_tool(checks):
    for tail, code, printed in TOOL_RUNS:
        what = "the tool's " + " ".join(tail)
        _, out, _ = cmd_line("tool", ["zovrel-javaenv"] + tail + ["&", "echo", "rc=!ERRORLEVEL!", "&", "echo", MARK])
        lines = lines_of(out)
        checks.expect(value_after(lines, "rc=") == str(code), f"{what} in a cmd line: exit code {code}", brief(lines))
        checks.expect(came_before(lines, printed, MARK), f"{what} in a cmd line: its lines come before the next echo",
                      brief(lines))
        typed = [" ".join(["zovrel-javaenv"] + tail), "echo rc=%ERRORLEVEL%", f"echo {MARK}"]
        lines = lines_of(interactive_cmd("tool", typed))
        checks.expect(value_after(lines, "rc=") == str(code), f"{what} at a prompt: exit code {code}", brief(lines))
        checks.expect(came_before(lines, printed, MARK), f"{what} at a prompt: its lines come before the next echo",
                      brief(lines))


def check_missing_executable(checks):
    _, out, err = cmd_line("alone", ["zovrel-javaenv", "--help", "&", "echo", "rc=!ERRORLEVEL!"])
    checks.expect(value_after(lines_of(out), "rc=") == "9009", "without the executable: exit code 9009",
                  str(lines_of(out)))
    checks.expect(any("zovrel-javaenv.exe" in line for line in lines_of(err)),
                  "without the executable: a line on standard error names it", str(lines_of(err)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--companion", required=True)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--standin", required=True)
    arguments = parser.parse_args()

    place("standin", {"zovrel-javaenv.com": arguments.companion, "zovrel-javaenv.exe": arguments.standin})
    place("tool", {"zovrel-javaenv.com": arguments.companion, "zovrel-javaenv.exe": arguments.tool})
    place("alone", {"zovrel-javaenv.com": arguments.companion})
    checks = Checks()
    try:
        check_exit_codes(checks)
        check_tails(checks)
        check_quoted_program(checks, arguments.standin, arguments.companion)
        check_standard_error(checks)
        check_interactive_wait(checks, arguments.standin)
        check_real_tool(checks)
        check_missing_executable(checks)
    finally:
        shutil.rmtree(unix_folder(""), ignore_errors=True)
    print(f"{checks.failures} failed")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
