"""JDK-shaped zip archives for the install tests, good and deliberately bad.

A good one has a single top folder jdk-21.0.9+10 with bin/java.exe,
bin/javac.exe, a release file and some bulk that compresses about as a
JDK does. Each bad one breaks exactly one rule the installer enforces.
"""

import io
import random
import struct
import zipfile

TOP = "jdk-21.0.9+10"
JAVA_VERSION = "21.0.9"
OPENJDK_VERSION = "21.0.9+10-LTS"
RELEASE = f'IMPLEMENTOR="Eclipse Adoptium"\nJAVA_VERSION="{JAVA_VERSION}"\nJAVA_RUNTIME_VERSION="21.0.9+10-LTS"\n'

# Central directory header: CRC-32 at offset 16, uncompressed size at 24.
CENTRAL_SIGNATURE = b"PK\x01\x02"


def _bulk(seed, size):
    generator = random.Random(seed)
    words = [bytes(generator.choice(b"abcdefghijklmnopqrstuvwxyz") for _ in range(generator.randint(2, 9)))
             for _ in range(400)]
    text = b" ".join(generator.choice(words) for _ in range(size // 5))
    noise = bytes(generator.getrandbits(8) for _ in range(size // 4))
    return (text + noise)[:size]


def _files(java_exe):
    return [
        (f"{TOP}/", None),
        (f"{TOP}/bin/", None),
        (f"{TOP}/bin/java.exe", java_exe),
        (f"{TOP}/bin/javac.exe", b"MZ javac stand-in"),
        (f"{TOP}/release", RELEASE.encode()),
        (f"{TOP}/lib/modules", _bulk(21, 600_000)),
        (f"{TOP}/legal/LICENSE", b"stand-in licence\n" * 50),
    ]


def _write(entries, stored_names=()):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(2025, 10, 21, 12, 0, 0))
            info.create_system = 0
            if data is None:
                info.external_attr = 0x10
                archive.writestr(info, b"")
                continue
            info.compress_type = zipfile.ZIP_STORED if name in stored_names else zipfile.ZIP_DEFLATED
            archive.writestr(info, data)
    return buffer.getvalue()


def _central_headers(data):
    at = data.find(CENTRAL_SIGNATURE)
    while at != -1:
        yield at
        at = data.find(CENTRAL_SIGNATURE, at + 4)


def good(java_exe=b"MZ java stand-in"):
    # One entry stored, the rest deflated: both methods go through the reader.
    return _write(_files(java_exe), stored_names={f"{TOP}/bin/javac.exe"})


def with_extra(name, data=b"x"):
    return _write(_files(b"MZ java") + [(name, data)])


def with_symbolic_link():
    buffer = io.BytesIO(good())
    with zipfile.ZipFile(buffer, "a") as archive:
        info = zipfile.ZipInfo(f"{TOP}/bin/keytool.exe", date_time=(2025, 10, 21, 12, 0, 0))
        info.create_system = 3
        info.external_attr = (0o120777 << 16)
        archive.writestr(info, b"/etc/passwd")
    return buffer.getvalue()


def with_crc_error():
    data = bytearray(good())
    for at in _central_headers(data):
        name_length = struct.unpack_from("<H", data, at + 28)[0]
        if data[at + 46:at + 46 + name_length].endswith(b"release"):
            crc = struct.unpack_from("<I", data, at + 16)[0]
            struct.pack_into("<I", data, at + 16, crc ^ 0x1)
    return bytes(data)


def with_sizes_beyond_free_space(entries=1000):
    """Declares about 4 GB per entry, a few terabytes in all; holds a few bytes."""
    names = [(f"{TOP}/lib/part{index}.bin", b"") for index in range(entries)]
    data = bytearray(_write(_files(b"MZ java") + names))
    for at in _central_headers(data):
        name_length = struct.unpack_from("<H", data, at + 28)[0]
        if b"/lib/part" in data[at + 46:at + 46 + name_length]:
            struct.pack_into("<I", data, at + 24, 0xF0000000)
    return bytes(data)


def with_two_top_folders():
    return _write(_files(b"MZ java") + [("jdk-17.0.2/bin/java.exe", b"MZ")])


def _text_pool(generator, size):
    """Words of a made-up vocabulary, some far more frequent than others: text
    that deflate shrinks about as much as a JDK's text and class files."""
    vocabulary = [bytes(generator.choice(b"abcdefghijklmnopqrstuvwxyz_.") for _ in range(generator.randint(2, 12)))
                  for _ in range(1500)]
    weights = [1.0 / (rank + 1) for rank in range(len(vocabulary))]
    words = generator.choices(vocabulary, weights, k=size // 6)
    return (b" ".join(words) + b"\n")[:size]


def _mixed(generator, pool, size, random_share):
    """`size` bytes in blocks of 4 to 64 KiB, each either random (what deflate
    cannot shrink, as in a JDK's native code and nested archives) or text."""
    blocks = []
    left = size
    while left > 0:
        count = min(left, generator.randint(4096, 65536))
        if generator.random() < random_share:
            blocks.append(generator.randbytes(count))
        else:
            start = generator.randrange(len(pool) - count)
            blocks.append(pool[start:start + count])
        left -= count
    return b"".join(blocks)


def _big_files(generator, pool, java_exe, total):
    """The entries of a JDK-shaped archive of about `total` bytes unpacked:
    the shape of a real JDK's zip (bin, conf, include, jmods, legal, lib, a
    release file), a few hundred entries, a large lib/modules."""
    files = [(f"{TOP}/bin/java.exe", java_exe), (f"{TOP}/bin/javac.exe", b"MZ javac stand-in"),
             (f"{TOP}/release", RELEASE.encode())]
    shares = [("bin/{}.dll", 40, 0.04), ("conf/{}.properties", 20, 0.002), ("include/{}.h", 15, 0.002),
              ("jmods/java.{}.jmod", 60, 0.30), ("legal/java.{}/LICENSE", 70, 0.004),
              ("lib/{}.dll", 50, 0.14), ("lib/src.zip", 1, 0.05), ("lib/modules", 1, 0.45)]
    for pattern, count, share in shares:
        random_share = 0.0 if pattern.startswith(("conf", "include", "legal")) else 0.2
        for index in range(count):
            spread = generator.uniform(0.5, 1.5) if count > 1 else 1.0
            size = max(512, int(total * share / count * spread))
            name = pattern.format(f"part{index}")
            files.append((f"{TOP}/{name}", _mixed(generator, pool, size, 1.0 if name.endswith(".zip") else random_share)))
    return files


def write_big(path, total=130_000_000, seed=23, java_exe=b"MZ java stand-in"):
    """A JDK-shaped archive of about `total` bytes unpacked and half that
    packed, the same bytes for the same seed, written to `path`."""
    generator = random.Random(seed)
    files = _big_files(generator, _text_pool(generator, 1 << 20), java_exe, total)
    folders = sorted({name[:at + 1] for name, _ in files for at in range(len(name)) if name[at] == "/"})
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        for name in folders:
            info = zipfile.ZipInfo(name, date_time=(2025, 10, 21, 12, 0, 0))
            info.create_system = 0
            info.external_attr = 0x10
            archive.writestr(info, b"")
        for name, data in files:
            info = zipfile.ZipInfo(name, date_time=(2025, 10, 21, 12, 0, 0))
            info.create_system = 0
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data)


BAD = {
    "dotdot": lambda: with_extra(f"{TOP}/../evil.txt"),
    "drive": lambda: with_extra("C:/evil.txt"),
    "absolute": lambda: with_extra("/evil.txt"),
    "colon": lambda: with_extra(f"{TOP}/bin/java.exe:stream"),
    "device": lambda: with_extra(f"{TOP}/lib/aux.dll"),
    "symlink": with_symbolic_link,
    "crc": with_crc_error,
    "bigsize": with_sizes_beyond_free_space,
    "twotops": with_two_top_folders,
}


def archive(kind, java_exe=b"MZ java stand-in"):
    return good(java_exe) if kind == "good" else BAD[kind]()
