#!/usr/bin/env python3
"""The release's files as scripts/lib/package_release.py makes them from the
built images: SHA256SUMS checked by coreutils, the zip's entries, and the
winget and Scoop manifests held to the required fields of their published
schemas and to the files they describe.

Usage: package_test.py --source TREE --exe EXE --companion COM --strip STRIP

Needs no Wine. Prints one line per check and exits 1 when any fails.
"""

import argparse
import datetime
import filecmp
import hashlib
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

import yaml

# 2025-12-12 10:11:13 UTC: an odd second, which a zip time rounds down.
EPOCH = 1765534273
ZIP_ORDER = ["zovrel-javaenv.exe", "zovrel-javaenv.com", "README.md", "README.zh-CN.md", "LICENSE", "CHANGELOG.md"]
SHORTCUT_NAME = "Zovrel 一键配置 Java 环境"
FILE_ATTRIBUTE_ARCHIVE = 0x20

# The "required" lists of winget's 1.6.0 schemas (schemas/JSON/manifests/v1.6.0
# in microsoft/winget-cli), by manifest type.
WINGET_REQUIRED = {
    "version": ["PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType", "ManifestVersion"],
    "installer": ["PackageIdentifier", "PackageVersion", "Installers", "ManifestType", "ManifestVersion"],
    "defaultLocale": ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName", "License",
                      "ShortDescription", "ManifestType", "ManifestVersion"],
    "locale": ["PackageIdentifier", "PackageVersion", "PackageLocale", "ManifestType", "ManifestVersion"],
}
WINGET_INSTALLER_REQUIRED = ["Architecture", "InstallerUrl", "InstallerSha256"]
WINGET_NESTED_FILE_REQUIRED = ["RelativeFilePath"]
WINGET_IDENTIFIER = re.compile(r'^[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}(\.[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}){1,7}$')

# Scoop's schema.json (ScoopInstaller/Scoop): what it requires, the
# top-level properties it allows (additionalProperties is false) and its
# hash pattern. The main buckets also expect a description, homepage and licence.
SCOOP_REQUIRED = ["version"]
SCOOP_BUCKET_EXPECTED = ["description", "homepage", "license"]
SCOOP_PROPERTIES = {
    "##", "_comment", "architecture", "autoupdate", "bin", "persist", "checkver", "cookie", "depends", "description",
    "env_add_path", "env_set", "extract_dir", "extract_to", "hash", "homepage", "innosetup", "installer", "license",
    "msi", "notes", "post_install", "pre_install", "psmodule", "shortcuts", "suggest", "uninstaller", "url",
    "version",
}
SCOOP_CHECKVER_PROPERTIES = {"github", "re", "regex", "url", "jp", "jsonpath", "xpath", "reverse", "replace",
                             "useragent"}
SCOOP_AUTOUPDATE_PROPERTIES = {"architecture", "extract_dir", "hash", "note", "url"}
SCOOP_HASH = re.compile(r"^([a-fA-F0-9]{64}|(sha1|sha256|sha512|md5):([a-fA-F0-9]{32}|[a-fA-F0-9]{40}|"
                        r"[a-fA-F0-9]{64}|[a-fA-F0-9]{128}))$")


class Checks:
    def __init__(self):
        self.failures = 0

    def expect(self, condition, what, detail=""):
        print(("ok   " if condition else "FAIL ") + what + (f": {detail}" if detail else ""))
        if not condition:
            self.failures += 1


def sha256(path):
    return hashlib.sha256(pathlib.Path(path).read_bytes()).hexdigest()


def version_of(source):
    header = (source / "resources" / "version.h").read_text(encoding="utf-8")
    return ".".join(re.search(rf"^#define ZOVREL_VERSION_{part} (\d+)$", header, re.MULTILINE).group(1)
                    for part in ("MAJOR", "MINOR", "PATCH"))


def package(source, stage, dist):
    subprocess.run(["/usr/bin/python3", str(source / "scripts" / "lib" / "package_release.py"), "--source", str(source),
                    "--stage", str(stage), "--dist", str(dist), "--epoch", str(EPOCH)],
                   check=True, stdout=subprocess.DEVNULL)


def all_files(folder):
    return sorted(str(path.relative_to(folder)) for path in folder.rglob("*") if path.is_file())


def check_reproducible(dist, again, checks):
    files = all_files(dist)
    differing = [name for name in files if not filecmp.cmp(dist / name, again / name, shallow=False)]
    checks.expect(files == all_files(again) and not differing, "packaging the same images twice gives the same bytes",
                  f"{len(files)} files; differing: {differing}")


def sha256sum_check(folder):
    # In the C locale, whose "OK" and "FAILED" this test reads.
    completed = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=folder, capture_output=True, text=True,
                               env=dict(os.environ, LC_ALL="C"))
    return completed.returncode, completed.stdout + completed.stderr


def check_sums(dist, package_name, work, checks):
    code, output = sha256sum_check(dist)
    checks.expect(code == 0 and f"{package_name}: OK" in output and "zovrel-javaenv.exe: OK" in output,
                  "sha256sum -c SHA256SUMS passes for the zip and the executable", output.strip())
    # The same check on a copy whose executable lost one bit must fail.
    tampered = work / "tampered"
    shutil.copytree(dist, tampered)
    image = bytearray((tampered / "zovrel-javaenv.exe").read_bytes())
    image[len(image) // 2] ^= 0x01
    (tampered / "zovrel-javaenv.exe").write_bytes(bytes(image))
    code, output = sha256sum_check(tampered)
    checks.expect(code != 0 and "zovrel-javaenv.exe: FAILED" in output,
                  "control: sha256sum -c fails for a changed executable", output.strip())


def check_zip(dist, package_name, stage, source, checks):
    expected_time = datetime.datetime.fromtimestamp(EPOCH, datetime.timezone.utc)
    expected_time = (expected_time.year, expected_time.month, expected_time.day, expected_time.hour,
                     expected_time.minute, expected_time.second // 2 * 2)
    with zipfile.ZipFile(dist / package_name) as archive:
        entries = archive.infolist()
        checks.expect([entry.filename for entry in entries] == ZIP_ORDER, "zip entries in the fixed order",
                      str([entry.filename for entry in entries]))
        checks.expect(all(entry.date_time == expected_time for entry in entries),
                      "every zip entry has the commit's time", str({entry.date_time for entry in entries}))
        checks.expect(all(entry.external_attr == FILE_ATTRIBUTE_ARCHIVE and entry.create_system == 0
                          for entry in entries),
                      "every zip entry is a plain MS-DOS file with the archive attribute alone",
                      str({(entry.create_system, entry.external_attr) for entry in entries}))
        checks.expect(archive.testzip() is None, "zip entries' CRCs hold")
        origins = {name: (stage if name.startswith("zovrel-javaenv.") else source) / name for name in ZIP_ORDER}
        different = [name for name in ZIP_ORDER
                     if name in archive.namelist() and archive.read(name) != origins[name].read_bytes()]
        checks.expect(not different, "zip entries hold the images and texts byte for byte", str(different))
    checks.expect((dist / "zovrel-javaenv.exe").read_bytes() == (stage / "zovrel-javaenv.exe").read_bytes(),
                  "the executable beside the zip is the one in it")


def missing(document, required):
    return [name for name in required if not isinstance(document, dict) or document.get(name) in (None, "", [])]


def load_winget(folder):
    return {path.name: yaml.safe_load(path.read_text(encoding="utf-8")) for path in sorted(folder.glob("*.yaml"))}


def check_winget(dist, version, package_name, checks):
    folder = dist / "winget" / "manifests" / "z" / "Zovrel" / "JavaEnv" / version
    manifests = load_winget(folder)
    by_type = {}
    for name, document in manifests.items():
        by_type.setdefault(document.get("ManifestType"), []).append(document)
    checks.expect(sorted(len(by_type.get(kind, [])) for kind in WINGET_REQUIRED) == [1, 1, 1, 1],
                  "winget: one version, installer, default-locale and locale manifest",
                  str({name: document.get("ManifestType") for name, document in manifests.items()}))
    for kind, required in WINGET_REQUIRED.items():
        for document in by_type.get(kind, []):
            checks.expect(not missing(document, required), f"winget {kind}: the schema's required fields",
                          f"missing {missing(document, required)}")
    documents = list(manifests.values())
    identities = {(document.get("PackageIdentifier"), str(document.get("PackageVersion"))) for document in documents}
    checks.expect(len(identities) == 1 and identities == {(next(iter(identities))[0], version)},
                  "winget: one identifier and the version of resources/version.h in every file", str(identities))
    identifier = next(iter(identities))[0]
    checks.expect(bool(WINGET_IDENTIFIER.match(str(identifier))), "winget: identifier matches the schema's pattern",
                  str(identifier))
    manifest_versions = {str(document.get("ManifestVersion")) for document in documents}
    checks.expect(all(tuple(map(int, text.split("."))) >= (1, 6, 0) for text in manifest_versions),
                  "winget: manifest schema 1.6.0 or newer", str(manifest_versions))
    for document in documents:
        expected_name = f"{identifier}.yaml" if document["ManifestType"] == "version" else \
            f"{identifier}.installer.yaml" if document["ManifestType"] == "installer" else \
            f"{identifier}.locale.{document.get('PackageLocale')}.yaml"
        checks.expect(expected_name in manifests and manifests[expected_name] is document,
                      "winget: file named as the repository expects", expected_name)
    version_manifest = by_type.get("version", [{}])[0]
    default_locale = by_type.get("defaultLocale", [{}])[0]
    locales = {document.get("PackageLocale") for document in by_type.get("defaultLocale", []) + by_type.get("locale", [])}
    checks.expect(version_manifest.get("DefaultLocale") == default_locale.get("PackageLocale") == "zh-CN",
                  "winget: the default locale is zh-CN, and the version manifest names it")
    checks.expect(locales == {"zh-CN", "en-US"}, "winget: Chinese and English locale files", str(locales))
    check_winget_installer(by_type.get("installer", [{}])[0], dist, version, package_name, checks)


def check_winget_installer(installer, dist, version, package_name, checks):
    checks.expect(installer.get("InstallerType") == "zip" and installer.get("NestedInstallerType") == "portable",
                  "winget installer: a zip holding a portable program",
                  f"{installer.get('InstallerType')}, {installer.get('NestedInstallerType')}")
    nested = installer.get("NestedInstallerFiles") or []
    checks.expect(all(not missing(item, WINGET_NESTED_FILE_REQUIRED) for item in nested) and
                  any(item.get("RelativeFilePath") == "zovrel-javaenv.exe" and item.get("PortableCommandAlias")
                      for item in nested),
                  "winget installer: the executable as nested file, with a command alias", str(nested))
    with zipfile.ZipFile(dist / package_name) as archive:
        names = archive.namelist()
    checks.expect(all(item.get("RelativeFilePath") in names for item in nested),
                  "winget installer: each nested file is in the zip")
    installers = installer.get("Installers") or []
    checks.expect(len(installers) >= 1 and all(not missing(item, WINGET_INSTALLER_REQUIRED) for item in installers),
                  "winget installer: each installer has the schema's required fields", str(installers))
    zip_hash = sha256(dist / package_name).upper()
    for item in installers:
        checks.expect(str(item.get("InstallerSha256")) == zip_hash, "winget installer: SHA-256 of the zip",
                      f"{item.get('InstallerSha256')} vs {zip_hash}")
        url = str(item.get("InstallerUrl"))
        checks.expect(url.startswith("https://") and url.endswith("/" + package_name) and f"v{version}/" in url,
                      "winget installer: the release's zip URL", url)
        checks.expect(item.get("Architecture") == "x86", "winget installer: x86", str(item.get("Architecture")))


def scoop_hash_from_sums(sums_text, file_name):
    for line in sums_text.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[1].lstrip("*") == file_name:
            return parts[0]
    return None


def check_scoop(dist, version, package_name, checks):
    manifest = json.loads((dist / "scoop" / "zovrel-javaenv.json").read_text(encoding="utf-8"))
    checks.expect(not missing(manifest, SCOOP_REQUIRED + SCOOP_BUCKET_EXPECTED),
                  "scoop: the schema's required fields and the buckets' expected ones",
                  f"missing {missing(manifest, SCOOP_REQUIRED + SCOOP_BUCKET_EXPECTED)}")
    checks.expect(set(manifest) <= SCOOP_PROPERTIES, "scoop: only properties the schema knows",
                  str(sorted(set(manifest) - SCOOP_PROPERTIES)))
    checks.expect(manifest.get("version") == version, "scoop: the version of resources/version.h",
                  str(manifest.get("version")))
    zip_hash = sha256(dist / package_name)
    checks.expect(bool(SCOOP_HASH.match(str(manifest.get("hash")))) and str(manifest.get("hash")).lower() == zip_hash,
                  "scoop: hash is the zip's SHA-256", str(manifest.get("hash")))
    url = str(manifest.get("url"))
    checks.expect(url.endswith("/" + package_name) and "$" not in url, "scoop: url of the release's zip", url)
    with zipfile.ZipFile(dist / package_name) as archive:
        names = archive.namelist()
    bins = manifest.get("bin")
    bins = [bins] if isinstance(bins, str) else bins or []
    checks.expect(bins and all((item if isinstance(item, str) else item[0]) in names for item in bins),
                  "scoop: bin names a file in the zip", str(bins))
    shortcuts = manifest.get("shortcuts") or []
    checks.expect(any(len(item) in range(2, 5) and item[0] in names and item[1] == SHORTCUT_NAME for item in shortcuts),
                  "scoop: a shortcut with the Chinese name to a file in the zip", str(shortcuts))
    check_scoop_updates(manifest, dist, version, package_name, checks)


def check_scoop_updates(manifest, dist, version, package_name, checks):
    sums = (dist / "SHA256SUMS").read_text(encoding="utf-8")
    checkver = manifest.get("checkver") or {}
    checks.expect(isinstance(checkver, dict) and set(checkver) <= SCOOP_CHECKVER_PROPERTIES and
                  str(checkver.get("url", "")).endswith("/SHA256SUMS"),
                  "scoop: checkver reads SHA256SUMS", str(checkver))
    found = re.search(checkver.get("regex", "$^"), sums) if isinstance(checkver, dict) else None
    checks.expect(found is not None and found.group(1) == version,
                  "scoop: checkver's regex finds this version in this release's SHA256SUMS",
                  found.group(0) if found else "no match")
    autoupdate = manifest.get("autoupdate") or {}
    checks.expect(set(autoupdate) <= SCOOP_AUTOUPDATE_PROPERTIES, "scoop: autoupdate has only known properties",
                  str(sorted(autoupdate)))
    checks.expect(str(autoupdate.get("url", "")).replace("$version", version) == manifest.get("url"),
                  "scoop: autoupdate's url for this version is this url", str(autoupdate.get("url")))
    hash_url = str((autoupdate.get("hash") or {}).get("url", ""))
    base = str(manifest.get("url")).rsplit("/", 1)[0]
    checks.expect(hash_url.replace("$baseurl", base) == base + "/SHA256SUMS",
                  "scoop: autoupdate takes the hash from SHA256SUMS beside the zip", hash_url)
    checks.expect(scoop_hash_from_sums(sums, package_name) == manifest.get("hash"),
                  "scoop: the hash SHA256SUMS gives for the zip is the manifest's")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--companion", required=True)
    parser.add_argument("--strip", required=True)
    arguments = parser.parse_args()

    checks = Checks()
    version = version_of(arguments.source)
    package_name = f"zovrel-javaenv-{version}-win32.zip"
    with tempfile.TemporaryDirectory(prefix="zovrel-package-") as temporary:
        work = pathlib.Path(temporary)
        stage = work / "stage"
        stage.mkdir()
        for image, name in ((arguments.exe, "zovrel-javaenv.exe"), (arguments.companion, "zovrel-javaenv.com")):
            subprocess.run([arguments.strip, "-o", str(stage / name), image], check=True)
        dist, again = work / "dist", work / "again"
        package(arguments.source, stage, dist)
        package(arguments.source, stage, again)
        check_reproducible(dist, again, checks)
        check_sums(dist, package_name, work, checks)
        check_zip(dist, package_name, stage, arguments.source, checks)
        check_winget(dist, version, package_name, checks)
        check_scoop(dist, version, package_name, checks)
    print(f"{checks.failures} failed")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
