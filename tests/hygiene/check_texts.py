#!/usr/bin/env python3
"""Every text a person reads lives in the string tables, in both languages.

Usage: check_texts.py SOURCE_ROOT
       check_texts.py --ids IDS_HEADER --rc STRINGS_RC [--sources FOLDER]

Checks that each id of the ids header has a string in the Simplified Chinese
and in the English (United States) table, that no table holds an id the
header lacks or is tagged with another language (a neutral table would win
over both), that the two strings of an id carry the same placeholders
({name}, {code}...), and that no wide literal in the sources holds Chinese
text or English prose, which would be a text left outside the tables. Prints
one line per fault and exits 1 when there is any.
"""

import argparse
import collections
import pathlib
import re
import sys

LANGUAGES = {
    "LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED": "Chinese",
    "LANG_ENGLISH, SUBLANG_ENGLISH_US": "English",
}
ID_LINE = re.compile(r"^#define\s+(IDS_\w+)\s+TEXT_ID\((\d+)\)", re.MULTILINE)
LANGUAGE_LINE = re.compile(r"^\s*LANGUAGE\s+(.+?)\s*$")
ENTRY_LINE = re.compile(r"^\s*(IDS_\w+)\s+(.*)$")
RC_PIECE = re.compile(r'"((?:[^"]|"")*)"|(\w+)')
PLACEHOLDER = re.compile(r"\{[A-Za-z]+\}")

# Source tokens: comments, wide and narrow string literals, character literals.
SOURCE_TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|(L?)"((?:\\.|[^"\\\n])*)"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)
CHINESE = re.compile("[\u2e80-\u9fff\u3000-\u303f\uff00-\uffef]")
# Three words in a row, as a sentence has and a name, a key or a format piece
# does not.
PROSE = re.compile(r"[A-Za-z]{2,}(?:[ ,]+[A-Za-z']{2,}){2,}")
# Wide literals that look like prose but are read by programs, not people.
# Each as spelled in the source.
ALLOWED_LITERALS = {
    r"JavaSoft\\Java Development Kit\\*",  # registry key names
    r"JavaSoft\\Java Runtime Environment\\*",
    "MS Shell Dlg",  # a font's name
}


def rc_text(pieces, macros):
    text = ""
    for quoted, name in RC_PIECE.findall(pieces):
        if name:
            text += macros.get(name, "")
        else:
            text += quoted.replace('""', '"').replace("\\n", "\n").replace("\\\\", "\\")
    return text


def read_ids(header):
    ids = {}
    faults = []
    for name, number in ID_LINE.findall(header.read_text(encoding="utf-8")):
        if number in ids.values():
            faults.append(f"{header}: {name} reuses the number {number}")
        ids[name] = number
    return ids, faults


def read_tables(rc):
    """{language: {id: text}}, and faults in the script's own shape."""
    tables = collections.defaultdict(dict)
    faults = []
    language = None
    macros = {"ZOVREL_VERSION_TEXT": "0.0.0"}
    for number, line in enumerate(rc.read_text(encoding="utf-8").splitlines(), 1):
        language_match = LANGUAGE_LINE.match(line)
        if language_match:
            language = LANGUAGES.get(language_match.group(1), "")
            if not language:
                faults.append(f"{rc}:{number}: a table in {language_match.group(1)}, neither Chinese nor English")
            continue
        entry = ENTRY_LINE.match(line)
        if not entry or language == "":
            continue
        if language is None:
            faults.append(f"{rc}:{number}: {entry.group(1)} outside a LANGUAGE block")
            continue
        if entry.group(1) in tables[language]:
            faults.append(f"{rc}:{number}: {entry.group(1)} twice in the {language} table")
        tables[language][entry.group(1)] = rc_text(entry.group(2), macros)
    return tables, faults


def table_faults(ids, tables, rc):
    faults = []
    for name in ids:
        for language in LANGUAGES.values():
            if name not in tables[language]:
                faults.append(f"{rc}: {name} has no {language} text")
        if all(name in tables[language] for language in LANGUAGES.values()):
            chinese, english = (sorted(PLACEHOLDER.findall(tables[language][name])) for language in LANGUAGES.values())
            if chinese != english:
                faults.append(f"{rc}: {name} has the placeholders {chinese} in Chinese but {english} in English")
    for language, table in tables.items():
        for name in table:
            if name not in ids:
                faults.append(f"{rc}: {name} in the {language} table has no id")
    return faults


def literal_faults(folder):
    faults = []
    for path in sorted(p for p in folder.rglob("*") if p.suffix in (".h", ".cpp", ".c")):
        source = path.read_text(encoding="utf-8")
        for token in SOURCE_TOKEN.finditer(source):
            wide, body = token.group(1), token.group(2)
            if not wide or body is None or body in ALLOWED_LITERALS:
                continue
            line = source.count("\n", 0, token.start()) + 1
            if CHINESE.search(body):
                faults.append(f"{path}:{line}: Chinese text outside the string tables: {body}")
            elif PROSE.search(body):
                faults.append(f"{path}:{line}: English text outside the string tables: {body}")
    return faults


def check(ids_header, rc, sources):
    ids, faults = read_ids(ids_header)
    tables, rc_faults = read_tables(rc)
    faults += rc_faults + table_faults(ids, tables, rc)
    if sources is not None:
        faults += literal_faults(sources)
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root", nargs="?", type=pathlib.Path)
    parser.add_argument("--ids", type=pathlib.Path)
    parser.add_argument("--rc", type=pathlib.Path)
    parser.add_argument("--sources", type=pathlib.Path)
    arguments = parser.parse_args()
    if arguments.root:
        arguments.ids = arguments.root / "app" / "core" / "TextIds.h"
        arguments.rc = arguments.root / "resources" / "strings.rc"
        arguments.sources = arguments.root / "app"
    faults = check(arguments.ids, arguments.rc, arguments.sources)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
