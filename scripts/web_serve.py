#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Serves the browser build (scripts/web.sh serve): the right MIME types, gzip for whoever takes
it, no caching by the browser itself (the service worker keeps the build), and HTTPS when given a
certificate. Usage: web_serve.py FOLDER ADDRESS PORT [CERT KEY]"""
import gzip
import http.server
import os
import ssl
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".json": "application/json",
}
COMPRESSED = {".html", ".js", ".wasm", ".data", ".webmanifest", ".json"}


class Handler(http.server.SimpleHTTPRequestHandler):
    zipped = {}
    lock = threading.Lock()

    def log_message(self, fmt, *args):
        if os.environ.get("RH_WEB_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if not os.path.isfile(path) or ext not in TYPES:
            self.send_error(404, "not part of the game")
            return
        with open(path, "rb") as f:
            body = f.read()
        encoding = None
        if ext in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", ""):
            key = (path, os.path.getmtime(path), len(body))
            with self.lock:
                if key not in self.zipped:
                    self.zipped[key] = gzip.compress(body, 6)
                body = self.zipped[key]
            encoding = "gzip"
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.end_headers()
        self.wfile.write(body)


def main():
    folder, address, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
    os.chdir(folder)
    server = http.server.ThreadingHTTPServer((address, port), Handler)
    if len(sys.argv) > 5:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[4], sys.argv[5])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("serving", folder, "on", address, server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
