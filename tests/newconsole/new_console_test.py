#!/usr/bin/env python3
"""What a console opened after a configuration really runs, under Wine.

Usage: new_console_test.py --tool EXE --probe EXE --scenario NAME

Runs in the prefix that scripts/test prepared (WINEPREFIX and the rest come
from its environment). Each scenario sets the registry, configures with the
real executable, stops the prefix's wineserver so that the next process gets
an environment built afresh from the registry, and runs `cmd /c java`: the
probe standing in for java.exe prints its own path. The tool's verdict must
name the program the console ran; the registry must hold exactly what was
planned. The variables the scenario touched are put back afterwards.
"""

import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys

MACHINE_KEY = r"HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
USER_KEY = r"HKCU\Environment"
MACHINE_SECTION = r"[System\\CurrentControlSet\\Control\\Session Manager\\Environment]"
USER_SECTION = r"[Environment]"
NAMES = ("JAVA_HOME", "JRE_HOME", "PATH")
ROOT = r"C:\zovrel-newconsole"
SUFFIX = r";%JAVA_HOME%\bin;%JRE_HOME%\bin"
BASE_PATH = r"%SystemRoot%\system32;%SystemRoot%;%SystemRoot%\system32\wbem"
# Thai, Hangul, a character outside the BMP, a combining accent, and a letter
# that code page 936 would turn into a look-alike.
FOREIGN_ENTRIES = ";C:\\\u0e44\u0e17\u0e22;C:\\\ud55c\uae00\\bin;C:\\\U0001F600;C:\\e\u0301;C:\\Zo\u00eb\\bin"
FOREIGN_JDK = ROOT + "\\\uc790\ubc14 \u0e44\u0e17\u0e22\\jdk-21"


def prefix():
    return pathlib.Path(os.environ["WINEPREFIX"])


def unix_path(windows_path):
    assert windows_path[:3].upper() == "C:\\"
    return prefix() / "drive_c" / windows_path[3:].replace("\\", "/")


def wine_environment():
    # Only what Wine itself needs: a JAVA_HOME of the Linux machine must not
    # reach the new console.
    keep = ("WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES", "WINEARCH", "LC_ALL", "DISPLAY", "HOME", "PATH", "USER")
    return {name: os.environ[name] for name in keep if name in os.environ}


def run(arguments, cwd=None, timeout=90):
    completed = subprocess.run(arguments, env=wine_environment(), cwd=cwd, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=timeout)
    return completed.returncode, completed.stdout.decode("utf-8", "replace")


def stop_server():
    run(["wineserver", "-k"])
    run(["wineserver", "-w"])


def start_server():
    run(["wineserver", "-p"])
    # Wine's services start with the first program; started here, they hold no pipe of ours.
    run(["wine", "cmd", "/c", "exit"])


def reg_set(key, name, kind, data):
    code, _ = run(["wine", "reg", "add", key, "/v", name, "/t", kind, "/d", data, "/f"])
    assert code == 0, f"reg add {name} failed"


def reg_delete(key, name):
    run(["wine", "reg", "delete", key, "/v", name, "/f"])


def unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        n = text[i + 1]
        if n == "x":
            digits = re.match(r"[0-9a-fA-F]{1,4}", text[i + 2:]).group(0)
            out.append(chr(int(digits, 16)))
            i += 2 + len(digits)
            continue
        out.append({"n": "\n", "r": "\r", "t": "\t", "0": "\0"}.get(n, n))
        i += 2
    # Surrogate pairs come as two escapes.
    return "".join(out).encode("utf-16", "surrogatepass").decode("utf-16")


def read_key(reg_file, section):
    """Name -> (type, data) of one key in a registry file Wine wrote on exit."""
    values, inside = {}, False
    for line in (prefix() / reg_file).read_text(encoding="utf-8", errors="surrogateescape").splitlines():
        if line.startswith("["):
            inside = line[:line.rindex("]") + 1] == section
            continue
        match = inside and re.match(r'^"((?:[^"\\]|\\.)*)"=(str\(2\):)?"((?:[^"\\]|\\.)*)"$', line)
        if match:
            kind = "REG_EXPAND_SZ" if match.group(2) else "REG_SZ"
            values[unescape(match.group(1)).upper()] = (kind, unescape(match.group(3)))
    return values


def make_fixture(probe):
    root = unix_path(ROOT)
    shutil.rmtree(root, ignore_errors=True)
    for java in ("jdk17\\bin", "jdk8\\bin", "jdk8\\jre\\bin", "shim", "userjdk\\bin",
                 FOREIGN_JDK[len(ROOT) + 1:] + "\\bin"):
        folder = root / java.replace("\\", "/")
        folder.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(probe, folder / "java.exe")
    (root / "nojava").mkdir()
    scripts = root / "scripts"
    scripts.mkdir()
    (scripts / "java.cmd").write_bytes(b"@echo %~f0\r\n")


class Scenario:
    def __init__(self, folder, runs, exit_code, machine=None, user=None, arguments=(), cwd=None, checks=()):
        self.folder = folder          # what --java-home gets
        self.runs = runs              # the program a new console must run
        self.exit_code = exit_code
        self.machine = machine or {"PATH": ("REG_EXPAND_SZ", BASE_PATH)}
        self.user = user or {}
        self.arguments = list(arguments)
        self.cwd = cwd
        self.checks = checks          # extra functions(registry, console) -> problem or None


def exact(name, kind, data, scope="machine"):
    def check(registry, _console):
        stored = registry[scope].get(name)
        if stored != (kind, data):
            return f"{scope} {name} is {stored!r}, expected {(kind, data)!r}"
        return None
    return check


def exact_path(expected_path, scope="machine"):
    return exact("PATH", "REG_EXPAND_SZ", expected_path, scope)


def console_says(command, expected):
    def check(_registry, console):
        said = console(command).strip()
        if said.lower() != expected.lower():
            return f"cmd /c {command} said {said!r}, expected {expected!r}"
        return None
    return check


SCENARIOS = {
    "plain-jdk": Scenario(ROOT + r"\jdk17", ROOT + r"\jdk17\bin\java.exe", 0, checks=(
        exact("JRE_HOME", "REG_EXPAND_SZ", "%JAVA_HOME%"),
        console_says(r"if exist %JRE_HOME%\bin\java.exe echo found", "found"))),
    "jdk8-with-jre": Scenario(ROOT + r"\jdk8", ROOT + r"\jdk8\bin\java.exe", 0, checks=(
        exact("JRE_HOME", "REG_EXPAND_SZ", r"%JAVA_HOME%\jre"),
        console_says(r"if exist %JRE_HOME%\bin\java.exe echo %JRE_HOME%", ROOT + r"\jdk8\jre"))),
    "scripts-outside-the-code-page": Scenario(
        FOREIGN_JDK, FOREIGN_JDK + r"\bin\java.exe", 0,
        machine={"PATH": ("REG_EXPAND_SZ", BASE_PATH + FOREIGN_ENTRIES)},
        checks=(exact_path(BASE_PATH + FOREIGN_ENTRIES + SUFFIX), exact("JAVA_HOME", "REG_SZ", FOREIGN_JDK))),
    # Stored as REG_SZ, %JAVA_HOME%\bin would never be expanded: only the type changes.
    "text-path-becomes-expandable": Scenario(
        ROOT + r"\jdk17", ROOT + r"\jdk17\bin\java.exe", 0,
        machine={"PATH": ("REG_SZ", BASE_PATH + SUFFIX), "JAVA_HOME": ("REG_SZ", ROOT + r"\jdk17")},
        checks=(exact_path(BASE_PATH + SUFFIX),)),
    "shim-first": Scenario(ROOT + r"\jdk17", ROOT + r"\shim\java.exe", 6,
                           machine={"PATH": ("REG_EXPAND_SZ", ROOT + r"\shim;" + BASE_PATH)}),
    # The machine PATH's %JAVA_HOME% takes the machine value; the console's
    # JAVA_HOME is the user's, which the verdict names apart.
    "user-java-home": Scenario(ROOT + r"\jdk17", ROOT + r"\jdk17\bin\java.exe", 0,
                               user={"JAVA_HOME": ("REG_SZ", ROOT + r"\userjdk")},
                               checks=(console_says("echo %JAVA_HOME%", ROOT + r"\userjdk"),)),
    "user-path-entry": Scenario(ROOT + r"\nojava", ROOT + r"\userjdk\bin\java.exe", 6, arguments=["--force"],
                                user={"PATH": ("REG_EXPAND_SZ", ROOT + r"\userjdk\bin")}),
    "java-cmd-earlier": Scenario(ROOT + r"\jdk17", ROOT + r"\scripts\java.cmd", 6,
                                 machine={"PATH": ("REG_EXPAND_SZ", ROOT + r"\scripts;" + BASE_PATH)}),
    # No rights needed; an absent user PATH is created holding the Java entries alone.
    "user-scope": Scenario(ROOT + r"\jdk17", ROOT + r"\jdk17\bin\java.exe", 0, arguments=["--user"], checks=(
        exact("JAVA_HOME", "REG_SZ", ROOT + r"\jdk17", "user"), exact_path(SUFFIX[1:], "user"),
        exact_path(BASE_PATH))),
    # The user PATH comes after the machine's, so the shim still wins: exit 6.
    "user-scope-behind-shim": Scenario(ROOT + r"\jdk17", ROOT + r"\shim\java.exe", 6, arguments=["--user"],
                                       machine={"PATH": ("REG_EXPAND_SZ", ROOT + r"\shim;" + BASE_PATH)}),
    # The entries move to just before the shim; the rest stays byte for byte.
    "java-first-moves-before-shim": Scenario(
        ROOT + r"\jdk17", ROOT + r"\jdk17\bin\java.exe", 0, arguments=["--java-first"],
        machine={"PATH": ("REG_EXPAND_SZ", ROOT + r"\shim;" + BASE_PATH + SUFFIX)},
        checks=(exact_path(SUFFIX[1:] + ";" + ROOT + r"\shim;" + BASE_PATH),)),
    # Written as the absolute folder it names from the caller's current folder.
    "relative-folder": Scenario("jdk17", ROOT + r"\jdk17\bin\java.exe", 0, cwd=ROOT,
                                checks=(exact("JAVA_HOME", "REG_SZ", ROOT + r"\jdk17"),)),
}


def put(key, wanted, present):
    for name in NAMES:
        if name in wanted:
            reg_set(key, name, *wanted[name])
        elif name in present:
            reg_delete(key, name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    arguments = parser.parse_args()
    scenario = SCENARIOS[arguments.scenario]
    make_fixture(arguments.probe)

    stop_server()
    saved_machine = read_key("system.reg", MACHINE_SECTION)
    saved_user = read_key("user.reg", USER_SECTION)
    start_server()
    problems = []
    try:
        put(MACHINE_KEY, scenario.machine, saved_machine)
        put(USER_KEY, scenario.user, saved_user)
        tool = run(["winepath", "-w", arguments.tool])[1].strip()
        cwd = unix_path(scenario.cwd) if scenario.cwd else None
        exit_code, lines = run(["wine", tool, "--java-home", scenario.folder] + scenario.arguments, cwd=cwd)
        # The verdict is the last line but a hint naming --java-first, which may follow it.
        verdicts = [line for line in lines.strip().splitlines() if "--java-first" not in line]
        verdict = verdicts[-1] if verdicts else ""

        stop_server()
        registry = {"machine": read_key("system.reg", MACHINE_SECTION), "user": read_key("user.reg", USER_SECTION)}

        def console(command):
            return run(["wine", "cmd", "/c", command])[1]

        ran = console("java").strip()
        stop_server()
        if ran.lower() != scenario.runs.lower():
            problems.append(f"a new console ran {ran!r}, expected {scenario.runs!r}")
        if scenario.runs.lower() not in verdict.lower() and (ROOT.lower() + "\\") in scenario.runs.lower():
            problems.append(f"the tool's verdict does not name what the console ran: {verdict!r}")
        if exit_code != scenario.exit_code:
            problems.append(f"exit code {exit_code}, expected {scenario.exit_code}; output:\n{lines}")
        for check in scenario.checks:
            problem = check(registry, console)
            if problem:
                problems.append(problem)
        stop_server()
    finally:
        start_server()
        put(MACHINE_KEY, saved_machine, set(NAMES))
        put(USER_KEY, saved_user, set(NAMES))
    for problem in problems:
        print("FAIL:", problem)
    print(f"{arguments.scenario}: " + ("FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
