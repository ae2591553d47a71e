#!/usr/bin/env python3
"""The 32-bit tool on 64-bit Windows: both registry views, under WoW64.

Usage: wow64_test.py --tool EXE --standin DLL --probe EXE --prefix DIR --scenario NAME

Runs in a 64-bit Wine prefix of its own (made on first use, then reused),
where a 32-bit program sees HKLM\\Software through Wow6432Node unless it asks
for the native view, as on most users' machines. The usual test prefix is
32-bit and has one view only.
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys

ENVIRONMENT_KEY = r"HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
RECORD_KEY = r"HKLM\Software\Zovrel\JavaEnv"


class Prefix:
    def __init__(self, folder):
        self.folder = pathlib.Path(folder)
        keep = ("DISPLAY", "HOME", "PATH", "USER", "LC_ALL")
        self.environment = {name: os.environ[name] for name in keep if name in os.environ}
        self.environment.update(WINEPREFIX=str(self.folder), WINEARCH="win64", WINEDEBUG="-all",
                                WINEDLLOVERRIDES="mscoree,mshtml=")

    def run(self, arguments, timeout=120):
        completed = subprocess.run(arguments, env=self.environment, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=timeout)
        return completed.returncode, completed.stdout.decode("utf-8", "replace")

    def windows_path(self, unix_path):
        return self.run(["winepath", "-w", str(unix_path)])[1].strip()

    def drive_c(self, windows_path):
        return self.folder / "drive_c" / windows_path[3:].replace("\\", "/")

    def prepare(self, standin):
        if not (self.folder / ".zovrel-ready").exists():
            self.folder.mkdir(parents=True, exist_ok=True)
            self.run(["wineboot", "-i"], timeout=300)
            (self.folder / ".zovrel-ready").touch()
        self.run(["wineserver", "-p"])
        self.run(["wine", "cmd", "/c", "exit"])
        # The stand-in is a 32-bit DLL: the 32-bit regsvr32 registers it in the view the tool uses.
        code, _ = self.run(["wine", r"C:\windows\syswow64\regsvr32.exe", "/s", self.windows_path(standin)])
        assert code == 0, f"could not register the shell-object stand-in (regsvr32 exit {code})"

    def stop(self):
        self.run(["wineserver", "-k"])

    def reg(self, *arguments):
        return self.run(["wine", "reg", *arguments])


def jdk_home(prefix, windows_path, probe, version):
    home = prefix.drive_c(windows_path)
    (home / "bin").mkdir(parents=True, exist_ok=True)
    shutil.copyfile(probe, home / "bin" / "java.exe")
    shutil.copyfile(probe, home / "bin" / "javac.exe")
    (home / "release").write_text(f'JAVA_VERSION="{version}"\nIMPLEMENTOR="Test"\nOS_ARCH="x86"\n')


def record_in_native_view(prefix, tool, probe):
    problems = []
    jdk_home(prefix, r"C:\zovrel-wow64\jdk-17", probe, "17.0.1")
    prefix.reg("delete", ENVIRONMENT_KEY, "/v", "JAVA_HOME", "/f")
    prefix.reg("delete", RECORD_KEY, "/f", "/reg:64")
    prefix.reg("delete", RECORD_KEY, "/f", "/reg:32")
    code, output = prefix.run(["wine", tool, "--java-home", r"C:\zovrel-wow64\jdk-17", "--force"])
    if code not in (0, 6):
        problems.append(f"configuring exited with {code}: {output}")
    if prefix.reg("query", RECORD_KEY, "/reg:64")[0] != 0:
        problems.append("no undo record in the native (64-bit) view")
    if prefix.reg("query", RECORD_KEY, "/reg:32")[0] == 0:
        problems.append("an undo record in the 32-bit view (Wow6432Node): the record is split across views")
    code, output = prefix.run(["wine", tool, "--undo"])
    if code != 0:
        problems.append(f"--undo exited with {code}: {output}")
    if prefix.reg("query", ENVIRONMENT_KEY, "/v", "JAVA_HOME")[0] == 0:
        problems.append("JAVA_HOME is still set after --undo")
    code, _ = prefix.run(["wine", tool, "--undo"])
    if code != 9:
        problems.append(f"a second --undo exited with {code}, expected 9")
    return problems


def discovery_sees_both_views(prefix, tool, probe):
    problems = []
    homes = {"64": r"C:\zovrel-wow64\view64\jdk-17", "32": r"C:\zovrel-wow64\view32\jdk-21"}
    jdk_home(prefix, homes["64"], probe, "17.0.1")
    jdk_home(prefix, homes["32"], probe, "21.0.2")
    for view, version in (("64", "17.0.1"), ("32", "21.0.2")):
        key = rf"HKLM\SOFTWARE\JavaSoft\JDK\{version}"
        prefix.reg("add", key, "/v", "JavaHome", "/d", homes[view], "/f", f"/reg:{view}")
    try:
        code, output = prefix.run(["wine", tool, "--list"])
        if code != 0:
            problems.append(f"--list exited with {code}")
        for view, home in homes.items():
            if home.lower() not in output.lower():
                problems.append(f"--list does not show the home of the {view}-bit view ({home}):\n{output}")
    finally:
        for view, version in (("64", "17.0.1"), ("32", "21.0.2")):
            prefix.reg("delete", rf"HKLM\SOFTWARE\JavaSoft\JDK\{version}", "/f", f"/reg:{view}")
    return problems


SCENARIOS = {"record-in-native-view": record_in_native_view, "discovery-sees-both-views": discovery_sees_both_views}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--standin", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--scenario", required=True, choices=sorted(SCENARIOS))
    arguments = parser.parse_args()
    prefix = Prefix(arguments.prefix)
    try:
        prefix.prepare(arguments.standin)
        tool = prefix.windows_path(arguments.tool)
        problems = SCENARIOS[arguments.scenario](prefix, tool, arguments.probe)
    finally:
        prefix.stop()
    for problem in problems:
        print("FAIL:", problem)
    print(f"{arguments.scenario}: " + ("FAILED" if problems else "ok"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
