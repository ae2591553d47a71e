#!/usr/bin/env python3
"""Reduces the benchmark drivers' samples to medians and prints one table,
each figure beside its goal. Never fails because a figure misses its goal.

Usage: bench_table.py --exe STRIPPED_EXE --samples FILE
"""

import argparse
import os
import statistics
import sys
from collections import defaultdict

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "hygiene"))
import pefile  # noqa: E402
from check_release_image import KNOWN_DLLS, imported  # noqa: E402

# With the download library in (WinHTTP loaded at run time, zlib, rapidjson).
SIZE_GOAL_BYTES = 320 * 1024
STARTUP_RATIO_GOAL = 1.10
CLICK_GOAL_MS = 100.0
PEAK_RATIO_GOAL = 1.5
LISTING_RATIO_GOAL = 12.0
LISTING_SIZES = (100, 1000, 10000)
# 50 homes found in at most the time of one start of a trivial program,
# measured in the same rounds: a tool that runs `java -version` for each
# home pays at least that start for each of them.
DISCOVERY_TRIVIAL_START_GOAL = 1.0
DISCOVERY_RATIO_GOAL = 12.0
# The install of a JDK-shaped package from a server on this machine, from
# the request until the tool has ended, against a program that only
# downloads, hashes and unpacks the same bytes with the same libraries.
INSTALL_RATIO_GOAL = 1.25
INSTALL_TOOL_STEPS = ("start", "index", "download", "verify", "unpack", "configure")
INSTALL_FLOOR_STEPS = ("download", "verify", "unpack", "exit")


def read_samples(path):
    """Values by figure, and for figures taken round by round also by round."""
    samples = defaultdict(list)
    rounds = defaultdict(dict)
    failures = []
    with open(path) as lines:
        for line in lines:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "failed":
                failures.append(" ".join(parts[1:]))
                continue
            try:
                samples[parts[0]].append(float(parts[1]))
                if len(parts) > 2:
                    rounds[parts[0]][int(parts[2])] = float(parts[1])
            except (IndexError, ValueError):
                failures.append("unreadable line: " + line.strip())
    return samples, rounds, failures


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, value, goal="", met=None):
        verdict = "" if met is None else ("met" if met else "NOT met")
        self.rows.append((figure, value, goal, verdict))

    def print(self):
        header = ("figure", "value", "goal", "")
        widths = [max(len(row[i]) for row in self.rows + [header]) for i in range(4)]
        for row in [header] + self.rows:
            print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())


def median(samples, key):
    values = samples.get(key, [])
    return (statistics.median(values), len(values)) if values else (None, 0)


def ms(value):
    return "n/a" if value is None else f"{value:.1f} ms"


def mib(value):
    return "n/a" if value is None else f"{value / 1048576:.1f} MiB"


def ratio(numerator, denominator):
    return numerator / denominator if numerator is not None and denominator else None


def paired_ratio(rounds, key, reference_key):
    """The median over the rounds that have both of one figure's quotient by
    the other's: the machine's drift from round to round cancels out."""
    first, second = rounds.get(key, {}), rounds.get(reference_key, {})
    quotients = [first[r] / second[r] for r in first if second.get(r)]
    return (statistics.median(quotients), len(quotients)) if quotients else (None, 0)


def add_image(table, exe):
    size = os.path.getsize(exe)
    table.add("exe size, stripped", f"{size:,} B", f"<= {SIZE_GOAL_BYTES:,} B", size <= SIZE_GOAL_BYTES)
    dlls = sorted(imported(pefile.PE(exe)))
    foreign = [dll for dll in dlls if dll not in KNOWN_DLLS]
    table.add("imported DLLs", f"{len(dlls)}" + (f", foreign: {' '.join(foreign)}" if foreign else ""),
              "known DLLs only", not foreign)
    return dlls


def add_peak_working_set(table, samples):
    tool, tool_runs = median(samples, "peak_tool_bytes")
    bare, bare_runs = median(samples, "peak_baseline_bytes")
    table.add(f"peak working set, tool (median of {tool_runs})", mib(tool))
    table.add(f"peak working set, bare window + OLE (median of {bare_runs})", mib(bare))
    value = ratio(tool, bare)
    table.add("peak working set, tool / bare window", "n/a" if value is None else f"{value:.2f}",
              f"<= {PEAK_RATIO_GOAL}", None if value is None else value <= PEAK_RATIO_GOAL)


def add_start_up(table, samples, rounds):
    tool, tool_runs = median(samples, "startup_tool_ms")
    floor, floor_runs = median(samples, "startup_floor_ms")
    table.add(f"start-up, tool (median of {tool_runs})", ms(tool))
    table.add(f"start-up, floor: the same start-up in plain Win32 (median of {floor_runs})", ms(floor))
    value, pairs = paired_ratio(rounds, "startup_tool_ms", "startup_floor_ms")
    table.add(f"start-up, tool / floor (median of {pairs} paired rounds)", "n/a" if value is None else f"{value:.2f}",
              f"<= {STARTUP_RATIO_GOAL:.2f}", None if value is None else value <= STARTUP_RATIO_GOAL)
    quotient = ratio(tool, floor)
    table.add("  quotient of the two medians (drifts more)", "n/a" if quotient is None else f"{quotient:.2f}",
              "(no goal)")


def add_references(table, samples, rounds):
    """Where the tool and its floor stand against simpler windows: no goal."""
    for key, label in (("startup_baseline_ms", "bare window + OLE"),
                       ("startup_comctl_ms", "window + common controls 6 loaded"),
                       ("startup_button_ms", "window + one themed button")):
        value, runs = median(samples, key)
        table.add(f"start-up, {label} (median of {runs})", ms(value))
        of_tool, _ = paired_ratio(rounds, "startup_tool_ms", key)
        of_floor, _ = paired_ratio(rounds, "startup_floor_ms", key)
        table.add("  the tool's / the floor's ratio to it, paired",
                  "n/a" if None in (of_tool, of_floor) else f"{of_tool:.2f} / {of_floor:.2f}", "(no goal)")


def add_command_line(table, samples):
    value, runs = median(samples, "cli_java_home_ms")
    table.add(f"command line --java-home, start to exit (median of {runs})", ms(value), "(no goal)")


def add_clicks(table, samples):
    for key, label in (("click_first_ms", "first"), ("click_second_ms", "second")):
        value, runs = median(samples, key)
        table.add(f"configure click, {label} (median of {runs})", ms(value), f"< {CLICK_GOAL_MS:.0f} ms",
                  None if value is None else value < CLICK_GOAL_MS)


def add_listing(table, samples, rounds):
    medians = {}
    for count in LISTING_SIZES:
        medians[count], calls = median(samples, f"list_{count}_ms")
        table.add(f"listVariables, {count:,} variables (median of {calls})", ms(medians[count]))
    value, pairs = paired_ratio(rounds, "list_10000_ms", "list_1000_ms")
    table.add(f"listVariables, 10,000 / 1,000 (median of {pairs} paired rounds)",
              "n/a" if value is None else f"{value:.2f}",
              f"<= {LISTING_RATIO_GOAL:.0f}", None if value is None else value <= LISTING_RATIO_GOAL)
    quotient = ratio(medians[10000], medians[1000])
    table.add("  quotient of the two medians", "n/a" if quotient is None else f"{quotient:.2f}", "(no goal)")


def add_discovery(table, samples, rounds):
    five, calls = median(samples, "discover_5_ms")
    table.add(f"JDK discovery, 5 homes (median of {calls})", ms(five))
    fifty, calls = median(samples, "discover_50_ms")
    table.add(f"JDK discovery, 50 homes (median of {calls})", ms(fifty))
    start, starts = median(samples, "trivial_start_ms")
    table.add(f"one start of a trivial program, to its exit (median of {starts})", ms(start))
    value, pairs = paired_ratio(rounds, "discover_50_ms", "trivial_start_ms")
    table.add(f"JDK discovery, 50 homes / one trivial start (median of {pairs} paired rounds)",
              "n/a" if value is None else f"{value:.2f}", f"<= {DISCOVERY_TRIVIAL_START_GOAL:.2f}",
              None if value is None else value <= DISCOVERY_TRIVIAL_START_GOAL)
    value, pairs = paired_ratio(rounds, "discover_50_ms", "discover_5_ms")
    table.add(f"JDK discovery, 50 / 5 (median of {pairs} paired rounds)", "n/a" if value is None else f"{value:.2f}",
              f"<= {DISCOVERY_RATIO_GOAL:.0f}", None if value is None else value <= DISCOVERY_RATIO_GOAL)


def add_install(table, samples, rounds):
    size, _ = median(samples, "install_package_bytes")
    label = "" if size is None else f" ({size / 1e6:.0f} MB package)"
    tool, runs = median(samples, "install_tool_ms")
    table.add(f"install --user{label}, start to exit (median of {runs})", ms(tool))
    floor, runs = median(samples, "install_floor_ms")
    table.add(f"install floor: download, hash, unpack (median of {runs})", ms(floor))
    value, pairs = paired_ratio(rounds, "install_tool_ms", "install_floor_ms")
    table.add(f"install, tool / floor (median of {pairs} paired rounds)", "n/a" if value is None else f"{value:.2f}",
              f"<= {INSTALL_RATIO_GOAL:.2f}", None if value is None else value <= INSTALL_RATIO_GOAL)
    quotient = ratio(tool, floor)
    table.add("  quotient of the two medians", "n/a" if quotient is None else f"{quotient:.2f}", "(no goal)")
    for program, steps in (("tool", INSTALL_TOOL_STEPS), ("floor", INSTALL_FLOOR_STEPS)):
        for step in steps:
            value, runs = median(samples, f"install_step_{program}_{step}_ms")
            table.add(f"  install step, {program}: {step} (median of {runs})", ms(value), "(no goal)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--samples", required=True)
    arguments = parser.parse_args()

    samples, rounds, failures = read_samples(arguments.samples)
    table = Table()
    dlls = add_image(table, arguments.exe)
    add_start_up(table, samples, rounds)
    add_references(table, samples, rounds)
    add_command_line(table, samples)
    add_clicks(table, samples)
    add_peak_working_set(table, samples)
    add_listing(table, samples, rounds)
    add_discovery(table, samples, rounds)
    add_install(table, samples, rounds)
    table.print()
    print("imported DLLs: " + " ".join(dll.removesuffix(".dll").removesuffix(".DLL") for dll in dlls))
    for failure in failures:
        print(f"note: a run failed: {failure}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
