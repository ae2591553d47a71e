#!/usr/bin/env python3
"""Makes the release's files under dist/ from the stripped (and perhaps
signed) images: the zip, SHA256SUMS, the winget manifests and the Scoop
manifest. Run by scripts/release; everything here depends only on its
inputs and SOURCE_DATE_EPOCH, so two runs over the same images give the
same bytes.

Usage: package_release.py --source TREE --stage FOLDER --dist FOLDER --epoch SECONDS
"""

import argparse
import datetime
import hashlib
import json
import os
import pathlib
import re
import sys
import zipfile

EXECUTABLE = "zovrel-javaenv.exe"
COMPANION = "zovrel-javaenv.com"
# The zip's entries in this order; the images come from the stage folder,
# the texts from the source tree.
IMAGES = (EXECUTABLE, COMPANION)
TEXTS = ("README.md", "README.zh-CN.md", "LICENSE", "CHANGELOG.md")

PACKAGE_IDENTIFIER = "Zovrel.JavaEnv"
PUBLISHER = "Zovrel"
COMMAND_ALIAS = "zovrel-javaenv"
NAME_ZH = "Zovrel 一键配置 Java 环境"
NAME_EN = "Zovrel Java environment in one click"
DESCRIPTION_ZH = "一键设置 JAVA_HOME、JRE_HOME 和 PATH 的 Windows 小工具，也可在命令行中用于批量部署。"
DESCRIPTION_EN = ("A small Windows tool that sets JAVA_HOME, JRE_HOME and PATH in one click, "
                  "and from the command line for deployment.")
WINGET_SCHEMA_VERSION = "1.6.0"
FILE_ATTRIBUTE_ARCHIVE = 0x20
# Where the project publishes its releases. The host is a placeholder until
# the project has its public home; ZOVREL_RELEASE_HOME names another.
RELEASE_HOME = os.environ.get("ZOVREL_RELEASE_HOME", "https://github.com/zovrel/javaenv")


def read_version(source):
    header = (source / "resources" / "version.h").read_text(encoding="utf-8")
    parts = [re.search(rf"^#define ZOVREL_VERSION_{part} (\d+)$", header, re.MULTILINE)
             for part in ("MAJOR", "MINOR", "PATCH")]
    if not all(parts):
        sys.exit("resources/version.h: no ZOVREL_VERSION_MAJOR, _MINOR and _PATCH")
    return ".".join(match.group(1) for match in parts)


def zip_name(version):
    return f"zovrel-javaenv-{version}-win32.zip"


def download_url(version, name):
    return f"{RELEASE_HOME}/releases/download/v{version}/{name}"


def zip_time(epoch):
    # A zip's time has two-second steps, no zone, and nothing before 1980.
    moment = datetime.datetime.fromtimestamp(max(epoch, 315532800), datetime.timezone.utc)
    return (moment.year, moment.month, moment.day, moment.hour, moment.minute, moment.second // 2 * 2)


def write_zip(path, entries, epoch):
    """entries: (name in the zip, file to read), written in that order."""
    with zipfile.ZipFile(path, "w") as archive:
        for name, source in entries:
            info = zipfile.ZipInfo(name, date_time=zip_time(epoch))
            info.compress_type = zipfile.ZIP_DEFLATED
            # Made on "MS-DOS" with the archive attribute alone, as Windows'
            # own zip folder writes a file: plain wherever it is unpacked.
            info.create_system = 0
            info.external_attr = FILE_ATTRIBUTE_ARCHIVE
            archive.writestr(info, pathlib.Path(source).read_bytes(), compresslevel=9)


def sha256_of(path):
    return hashlib.sha256(pathlib.Path(path).read_bytes()).hexdigest()


def write_sums(dist, names):
    # coreutils' format, text mode: "<hash>  <name>", as `sha256sum -c` reads it.
    lines = "".join(f"{sha256_of(dist / name)}  {name}\n" for name in sorted(names))
    (dist / "SHA256SUMS").write_text(lines, encoding="utf-8", newline="\n")


def yaml_text(kind, fields):
    """One winget manifest: a schema comment, then `fields` (already YAML lines)."""
    header = f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind}.{WINGET_SCHEMA_VERSION}.schema.json\n\n"
    return header + "\n".join(fields) + f"\nManifestType: {kind}\nManifestVersion: {WINGET_SCHEMA_VERSION}\n"


def quoted(text):
    # JSON strings are YAML strings too, and need no thought about YAML's own rules.
    return json.dumps(text, ensure_ascii=False)


def winget_manifests(version, zip_sha256, epoch):
    """{file name: text} of the version, installer and two locale manifests."""
    identity = [f"PackageIdentifier: {PACKAGE_IDENTIFIER}", f"PackageVersion: {quoted(version)}"]
    release_date = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).strftime("%Y-%m-%d")
    installer = identity + [
        "InstallerType: zip",
        "NestedInstallerType: portable",
        "NestedInstallerFiles:",
        f"- RelativeFilePath: {EXECUTABLE}",
        f"  PortableCommandAlias: {COMMAND_ALIAS}",
        "Commands:",
        f"- {COMMAND_ALIAS}",
        f"ReleaseDate: {release_date}",
        "Installers:",
        "- Architecture: x86",
        f"  InstallerUrl: {download_url(version, zip_name(version))}",
        f"  InstallerSha256: {zip_sha256.upper()}",
    ]
    common_locale = [
        f"Publisher: {PUBLISHER}",
        f"PublisherUrl: {RELEASE_HOME}",
        f"PackageUrl: {RELEASE_HOME}",
        "License: MIT",
        f"LicenseUrl: {RELEASE_HOME}/blob/v{version}/LICENSE",
        f"ReleaseNotesUrl: {RELEASE_HOME}/blob/v{version}/CHANGELOG.md",
        "Tags:",
        "- java",
        "- java-home",
        "- jdk",
    ]
    chinese = identity + ["PackageLocale: zh-CN", f"PackageName: {quoted(NAME_ZH)}",
                          f"ShortDescription: {quoted(DESCRIPTION_ZH)}"] + common_locale
    english = identity + ["PackageLocale: en-US", f"PackageName: {quoted(NAME_EN)}",
                          f"ShortDescription: {quoted(DESCRIPTION_EN)}"] + common_locale
    return {
        f"{PACKAGE_IDENTIFIER}.yaml": yaml_text("version", identity + ["DefaultLocale: zh-CN"]),
        f"{PACKAGE_IDENTIFIER}.installer.yaml": yaml_text("installer", installer),
        f"{PACKAGE_IDENTIFIER}.locale.zh-CN.yaml": yaml_text("defaultLocale", chinese),
        f"{PACKAGE_IDENTIFIER}.locale.en-US.yaml": yaml_text("locale", english),
    }


def scoop_manifest(version, zip_sha256):
    # checkver reads the newest release's SHA256SUMS for the zip's version;
    # autoupdate takes the new zip's hash from the same file.
    manifest = {
        "version": version,
        "description": DESCRIPTION_ZH,
        "homepage": RELEASE_HOME,
        "license": "MIT",
        "url": download_url(version, zip_name(version)),
        "hash": zip_sha256,
        "bin": EXECUTABLE,
        "shortcuts": [[EXECUTABLE, NAME_ZH]],
        "checkver": {
            "url": f"{RELEASE_HOME}/releases/latest/download/SHA256SUMS",
            "regex": r"zovrel-javaenv-([\d.]+)-win32\.zip",
        },
        "autoupdate": {
            "url": download_url("$version", zip_name("$version")),
            "hash": {"url": "$baseurl/SHA256SUMS"},
        },
    }
    return json.dumps(manifest, ensure_ascii=False, indent=4) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--stage", required=True, type=pathlib.Path)
    parser.add_argument("--dist", required=True, type=pathlib.Path)
    parser.add_argument("--epoch", required=True, type=int)
    arguments = parser.parse_args()

    version = read_version(arguments.source)
    dist = arguments.dist
    dist.mkdir(parents=True, exist_ok=True)
    package = zip_name(version)
    entries = [(name, arguments.stage / name) for name in IMAGES] + \
              [(name, arguments.source / name) for name in TEXTS]
    write_zip(dist / package, entries, arguments.epoch)
    (dist / EXECUTABLE).write_bytes((arguments.stage / EXECUTABLE).read_bytes())
    write_sums(dist, [package, EXECUTABLE])
    zip_sha256 = sha256_of(dist / package)
    winget = dist / "winget" / "manifests" / "z" / PUBLISHER / PACKAGE_IDENTIFIER.split(".", 1)[1] / version
    winget.mkdir(parents=True, exist_ok=True)
    for name, text in winget_manifests(version, zip_sha256, arguments.epoch).items():
        (winget / name).write_text(text, encoding="utf-8", newline="\n")
    scoop = dist / "scoop"
    scoop.mkdir(exist_ok=True)
    (scoop / "zovrel-javaenv.json").write_text(scoop_manifest(version, zip_sha256), encoding="utf-8", newline="\n")
    print(f"{dist}: {package}, {EXECUTABLE}, SHA256SUMS, winget and scoop manifests for {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
