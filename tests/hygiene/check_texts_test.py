#!/usr/bin/env python3
"""check_texts.py run on small fixtures, each with one fault the product's
tables could have: it must fail on each and name what is wrong."""

import pathlib
import subprocess
import sys
import unittest

HERE = pathlib.Path(__file__).resolve().parent
FIXTURES = HERE / "fixtures" / "texts"
CHECKER = HERE / "check_texts.py"

# (fixture .rc, sources folder or None, expected exit code, every line expected in the output)
CASES = {
    "complete tables pass": ("complete.rc", None, 0, []),
    "an English string missing": ("english_missing.rc", None, 1, ["IDS_FOLDER_MISSING has no English text"]),
    "placeholders that differ": (
        "placeholders_differ.rc", None, 1,
        ["IDS_FOLDER_MISSING has the placeholders ['{folder}'] in Chinese but ['{path}'] in English"]),
    "a neutral table": ("neutral.rc", None, 1, ["a table in LANG_NEUTRAL, SUBLANG_NEUTRAL, neither Chinese nor English",
                                                "IDS_GREETING has no English text",
                                                "IDS_FOLDER_MISSING has no English text"]),
    "texts left in the sources": ("complete.rc", "sources", 1,
                                  ["Leftover.cpp:5: Chinese text outside the string tables: 配置成功",
                                   "Leftover.cpp:6: English text outside the string tables: Java is set up now"]),
}


def run_checker(rc, sources):
    command = [sys.executable, str(CHECKER), "--ids", str(FIXTURES / "TextIds.h"), "--rc", str(FIXTURES / rc)]
    if sources:
        command += ["--sources", str(FIXTURES / sources)]
    return subprocess.run(command, capture_output=True, text=True, encoding="utf-8")


class CheckTextsTest(unittest.TestCase):
    def test_cases(self):
        for label, (rc, sources, code, lines) in CASES.items():
            with self.subTest(label):
                result = run_checker(rc, sources)
                self.assertEqual(result.returncode, code, result.stdout + result.stderr)
                for line in lines:
                    self.assertIn(line, result.stdout)
                # Nothing else: comments, option names, format pieces and
                # narrow texts in the sources are not faults.
                self.assertEqual(len(result.stdout.splitlines()), len(lines), result.stdout)


if __name__ == "__main__":
    unittest.main()
