#!/usr/bin/env python3
"""The release's signing, with a throw-away certificate: the stripped images
signed as scripts/release signs them (scripts/lib/signing.sh), checked with
`osslsigncode verify`, held to the image checks, started under Wine, and put
through the planted-DLL tests.

Usage: signing_test.py --source TREE --exe EXE --companion COM --strip STRIP
                       --nm NM --product OBJ_OR_ARCHIVE... --e2e E2E_TESTS_EXE

Runs in the prefix that scripts/test prepared. Prints one line per check
and exits 1 when any fails.
"""

import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

PASSWORD = "throw-away"
EPOCH = "1765534273"
PREFIX_FOLDER = "zovrel-signed"


class Checks:
    def __init__(self):
        self.failures = 0

    def expect(self, condition, what, detail=""):
        print(("ok   " if condition else "FAIL ") + what + (f": {detail}" if detail else ""))
        if not condition:
            self.failures += 1


def run(arguments, **options):
    completed = subprocess.run(arguments, stdin=subprocess.DEVNULL, capture_output=True, text=True, **options)
    return completed.returncode, (completed.stdout + completed.stderr).strip()


def make_certificate(work):
    """A self-signed code-signing certificate: (its PEM, its PKCS#12 file)."""
    key, certificate, bundle = work / "key.pem", work / "certificate.pem", work / "certificate.pfx"
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", str(key),
                    "-out", str(certificate), "-days", "2", "-subj", "/CN=Zovrel throw-away signing",
                    "-addext", "extendedKeyUsage=codeSigning", "-addext", "keyUsage=digitalSignature"],
                   check=True, capture_output=True)
    subprocess.run(["openssl", "pkcs12", "-export", "-inkey", str(key), "-in", str(certificate),
                    "-out", str(bundle), "-passout", f"pass:{PASSWORD}"], check=True, capture_output=True)
    return certificate, bundle


def sign(source, stage, bundle):
    environment = dict(os.environ, ZOVREL_SIGN_PFX=str(bundle), ZOVREL_SIGN_PASS=PASSWORD, SOURCE_DATE_EPOCH=EPOCH)
    environment.pop("ZOVREL_SIGN_TIMESTAMP", None)
    script = 'source "$1/scripts/lib/common.sh"; source "$1/scripts/lib/signing.sh"; sign_images "$2"'
    return run(["bash", "-c", script, "sign", str(source), str(stage)], env=environment)


def verify(image, certificate):
    return run(["osslsigncode", "verify", "-in", str(image), "-CAfile", str(certificate)])


def check_signatures(stage, certificate, unsigned_exe, checks):
    for name in ("zovrel-javaenv.exe", "zovrel-javaenv.com"):
        code, output = verify(stage / name, certificate)
        checks.expect(code == 0 and "Signature verification: ok" in output, f"osslsigncode verify passes for {name}",
                      output.splitlines()[-1] if output else "")
        checks.expect("sha256" in output.lower(), f"{name} is signed with SHA-256")
    code, _ = verify(unsigned_exe, certificate)
    checks.expect(code != 0, "control: osslsigncode verify fails for the unsigned executable")
    changed = stage.parent / "changed.exe"
    image = bytearray((stage / "zovrel-javaenv.exe").read_bytes())
    image[0x400 + 0x10] ^= 0x01  # a byte of the first section, covered by the signature's digest
    changed.write_bytes(bytes(image))
    code, _ = verify(changed, certificate)
    checks.expect(code != 0, "control: osslsigncode verify fails for a signed executable changed afterwards")


def check_images(source, stage, arguments, checks):
    hygiene = source / "tests" / "hygiene" / "check_release_image.py"
    code, output = run(["/usr/bin/python3", str(hygiene), "--exe", str(stage / "zovrel-javaenv.exe"),
                        "--nm", arguments.nm, "--symbols", arguments.exe, "--product"] + arguments.product)
    checks.expect(code == 0, "the signed executable passes the image checks",
                  "; ".join(line for line in output.splitlines() if line.startswith("FAIL")))
    code, output = run(["/usr/bin/python3", str(hygiene), "--companion", str(stage / "zovrel-javaenv.com")])
    checks.expect(code == 0, "the signed companion passes the image checks",
                  "; ".join(line for line in output.splitlines() if line.startswith("FAIL")))


def prefix_folder():
    return pathlib.Path(os.environ["WINEPREFIX"]) / "drive_c" / PREFIX_FOLDER


def check_under_wine(stage, arguments, checks):
    folder = prefix_folder()
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(stage, folder)
    code, _ = run(["wine", str(folder / "zovrel-javaenv.exe"), "--help"], timeout=120)
    checks.expect(code == 0, "the signed executable starts under Wine: --help exits with 0", str(code))
    code, _ = run(["wine", "cmd", "/c", "zovrel-javaenv", "--bogus"], cwd=folder, timeout=120)
    checks.expect(code == 1, "the signed companion hands on the signed executable's exit code (1 for --bogus)",
                  str(code))
    # The planted-DLL tests, with the signed copy as the tool under test.
    environment = dict(os.environ, ZOVREL_TOOL_UNDER_TEST=f"C:\\{PREFIX_FOLDER}\\zovrel-javaenv.exe")
    code, output = run(["wine", arguments.e2e, "--gtest_filter=*PlantedDll*"], env=environment, timeout=600)
    summary = [line for line in output.splitlines() if "[  PASSED  ]" in line or "[  FAILED  ]" in line]
    ran = re.search(r"\[  PASSED  \] (\d+) tests?\.", output)
    checks.expect(code == 0 and ran is not None and int(ran.group(1)) > 0 and "[  FAILED  ]" not in output,
                  "the planted-DLL tests pass with the signed executable and companion", "; ".join(summary))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True, type=pathlib.Path)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--companion", required=True)
    parser.add_argument("--strip", required=True)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--product", nargs="+", required=True)
    parser.add_argument("--e2e", required=True)
    arguments = parser.parse_args()

    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="zovrel-signing-") as temporary:
        work = pathlib.Path(temporary)
        stage = work / "stage"
        stage.mkdir()
        for image, name in ((arguments.exe, "zovrel-javaenv.exe"), (arguments.companion, "zovrel-javaenv.com")):
            subprocess.run([arguments.strip, "-o", str(stage / name), image], check=True)
        unsigned = work / "unsigned.exe"
        shutil.copyfile(stage / "zovrel-javaenv.exe", unsigned)
        certificate, bundle = make_certificate(work)
        code, output = sign(arguments.source, stage, bundle)
        checks.expect(code == 0 and "signed with" in output, "scripts/lib/signing.sh signs both images", output)
        check_signatures(stage, certificate, unsigned, checks)
        check_images(arguments.source, stage, arguments, checks)
        try:
            check_under_wine(stage, arguments, checks)
        finally:
            shutil.rmtree(prefix_folder(), ignore_errors=True)
    print(f"{checks.failures} failed")
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
