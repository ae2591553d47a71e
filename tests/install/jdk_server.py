#!/usr/bin/env python3
"""A stand-in for a JDK index, a mirror and an upstream server, on 127.0.0.1.

Usage: jdk_server.py [--java-exe FILE] [--package FILE]

Binds a free port, prints "PORT <n>" on its first line and serves until
killed. --package serves that file as the good archive (the benchmark's
large one) instead of the small one it makes. Every path starts with /s/<token>/, where the token names the
switches of one test case, joined by '+', optionally followed by '~' and
anything that keeps one case's requests apart from another's in the log:

  /s/<token>/v3/info/available_releases
  /s/<token>/v3/assets/latest/<major>/hotspot?architecture=<arch>&...
  /s/<token>/mirror/<major>/jdk/<arch>/windows/<name>     (the mirror layout)
  /s/<token>/upstream/<name>                              (the index's link)
  /log                                                    (every request so far, JSON)

Switches:
  mirror404     the mirror answers 404          mirrorhtml  the mirror sends a web page with 200
  mirrorempty   the mirror sends an empty body  badsum      the index gives a wrong checksum
  nosum         the index gives no checksum     cut         upstream cuts a whole-body answer halfway
                                                            (a Range request gets 206 and the rest)
  stall         the mirror sends 1 KiB, then nothing for 60 s
  slow          the package comes in 50 pieces, one every 0.2 s (a window can watch it, or cancel)
  redirect      the mirror redirects to upstream
  redirecthttp  the mirror redirects to a plain-http host that is not loopback
  upstream500   upstream answers 500            nobuild     only major 17 has a build
  indexhtml     the index's paths answer with a web page and 200
  <kind>        the package is jdk_archives.BAD[kind] (dotdot, drive, colon, crc, ...)
"""

import argparse
import hashlib
import http.server
import json
import pathlib
import re
import sys
import threading
import time
import urllib.parse

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import jdk_archives  # noqa: E402

LTS = [8, 11, 17, 21]
NAME = "OpenJDK21U-jdk_{arch}_windows_hotspot_21.0.9_10.zip"
HTML = b"<!DOCTYPE html>\n<html><head><title>Portal</title></head><body>Please log in.</body></html>\n"


class Archives:
    def __init__(self, java_exe, package=None):
        self.java_exe = java_exe
        self.made = {} if package is None else {"good": package}
        self.digests = {}
        self.lock = threading.Lock()

    def get(self, kind):
        with self.lock:
            if kind not in self.made:
                self.made[kind] = jdk_archives.archive(kind, self.java_exe)
            return self.made[kind]

    # Hashed once: a large archive would otherwise cost every index request.
    def sha256(self, kind):
        data = self.get(kind)
        with self.lock:
            if kind not in self.digests:
                self.digests[kind] = hashlib.sha256(data).hexdigest()
            return self.digests[kind]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    archives = None
    log = []
    log_lock = threading.Lock()

    def log_message(self, *args):
        pass

    def do_GET(self):
        with self.log_lock:
            self.log.append({"path": self.path, "range": self.headers.get("Range", "")})
        url = urllib.parse.urlsplit(self.path)
        if url.path == "/log":
            with self.log_lock:
                return self.send_body(200, json.dumps(self.log).encode(), "application/json")
        match = re.match(r"^/s/([^/]+)(/.*)$", url.path)
        if not match:
            return self.send_body(404, b"no such path")
        token, rest = match.groups()
        switches = set(token.split("~")[0].split("+"))
        query = urllib.parse.parse_qs(url.query)
        return self.route(token, switches, rest, query)

    def route(self, token, switches, rest, query):
        if "indexhtml" in switches and rest.startswith("/v3/"):
            return self.send_body(200, HTML, "text/html")
        if rest == "/v3/info/available_releases":
            body = {"available_lts_releases": LTS, "available_releases": list(range(8, 26)),
                    "most_recent_feature_release": 25, "most_recent_lts": 21}
            return self.send_body(200, json.dumps(body).encode(), "application/json")
        assets = re.match(r"^/v3/assets/latest/(\d+)/hotspot$", rest)
        if assets:
            return self.send_assets(token, switches, int(assets.group(1)), query.get("architecture", ["x64"])[0])
        mirror = re.match(r"^/mirror/(\d+)/jdk/([^/]+)/windows/([^/]+)$", rest)
        if mirror:
            return self.send_mirror(token, switches, mirror.group(3))
        upstream = re.match(r"^/upstream/([^/]+)$", rest)
        if upstream:
            return self.send_upstream(switches)
        return self.send_body(404, b"no such path")

    def package_kind(self, switches):
        kinds = switches & set(jdk_archives.BAD)
        return kinds.pop() if kinds else "good"

    def send_assets(self, token, switches, major, arch):
        if major not in LTS or ("nobuild" in switches and major != 17):
            return self.send_body(200, b"[]", "application/json")
        kind = self.package_kind(switches)
        data = self.archives.get(kind)
        name = NAME.format(arch=arch)
        port = self.server.server_address[1]
        package = {"name": name, "link": f"http://127.0.0.1:{port}/s/{token}/upstream/{name}", "size": len(data),
                   "checksum": self.archives.sha256(kind)}
        if "badsum" in switches:
            package["checksum"] = hashlib.sha256(data + b"!").hexdigest()
        if "nosum" in switches:
            del package["checksum"]
        item = {"binary": {"architecture": arch, "image_type": "jdk", "os": "windows", "package": package},
                "release_name": "jdk-21.0.9+10", "vendor": "eclipse",
                "version": {"major": major, "openjdk_version": jdk_archives.OPENJDK_VERSION}}
        return self.send_body(200, json.dumps([item]).encode(), "application/json")

    def send_mirror(self, token, switches, name):
        if "mirror404" in switches:
            return self.send_body(404, b"not here")
        if "mirrorhtml" in switches:
            return self.send_body(200, HTML, "text/html")
        if "mirrorempty" in switches:
            return self.send_body(200, b"")
        if "redirect" in switches:
            return self.send_redirect(f"/s/{token}/upstream/{name}")
        if "redirecthttp" in switches:
            return self.send_redirect(f"http://downloads.example.com/{name}")
        data = self.archives.get(self.package_kind(switches))
        if "stall" in switches:
            return self.send_stalled(data)
        return self.send_package(data, switches)

    def send_upstream(self, switches):
        if "upstream500" in switches:
            return self.send_body(500, b"broken")
        data = self.archives.get(self.package_kind(switches))
        ranged = re.match(r"^bytes=(\d+)-$", self.headers.get("Range", ""))
        if ranged and int(ranged.group(1)) < len(data):
            start = int(ranged.group(1))
            self.send_response(206)
            self.send_header("Content-Range", f"bytes {start}-{len(data) - 1}/{len(data)}")
            self.send_header("Content-Length", str(len(data) - start))
            self.end_headers()
            self.wfile.write(data[start:])
            return None
        if "cut" in switches:
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[:len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return None
        return self.send_package(data, switches)

    def send_package(self, data, switches):
        if "slow" not in switches:
            return self.send_body(200, data, "application/zip")
        self.send_response(200)
        self.send_header("Content-Type", "application/zip")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        piece = len(data) // 50 + 1
        try:
            for start in range(0, len(data), piece):
                self.wfile.write(data[start:start + piece])
                self.wfile.flush()
                time.sleep(0.2)
        except OSError:
            self.close_connection = True  # the client gave up (a cancel)
        return None

    def send_stalled(self, data):
        self.send_response(200)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data[:1024])
        self.wfile.flush()
        time.sleep(60)
        self.close_connection = True

    def send_redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def send_body(self, status, body, kind="application/octet-stream"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--java-exe", type=pathlib.Path)
    parser.add_argument("--package", type=pathlib.Path)
    arguments = parser.parse_args()
    Handler.archives = Archives(arguments.java_exe.read_bytes() if arguments.java_exe else b"MZ java stand-in",
                                arguments.package.read_bytes() if arguments.package else None)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(f"PORT {server.server_address[1]}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
