#!/usr/bin/python3
"""Serves the web build's folder on 127.0.0.1, for trying the page and for its tests.

Files are sent as they are, or, where the browser accepts gzip and a precompressed `.gz` lies
beside a file, as that file with `Content-Encoding: gzip`; any static web server configured the
same way serves the folder as well. Every request is written to standard error (and, with
--log, to a file), so a test can tell what the page asked for and when.

Usage: serve_site.py SITE_FOLDER [--port N] [--log FILE]   (port 0: a free one)
The first line on standard output is the page's address.
"""
import argparse
import functools
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ttf": "font/ttf",
    ".txt": "text/plain; charset=utf-8",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    log_lock = threading.Lock()
    log_file = None

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            return None
        accepts_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        body = path + ".gz" if accepts_gzip and os.path.isfile(path + ".gz") else path
        extension = os.path.splitext(path)[1]
        handle = open(body, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(extension, "application/octet-stream"))
        if body != path:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(os.fstat(handle.fileno()).st_size))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return handle

    def log_message(self, format, *args):
        line = "%s %s\n" % (self.log_date_time_string(), format % args)
        sys.stderr.write(line)
        if SiteHandler.log_file:
            with SiteHandler.log_lock, open(SiteHandler.log_file, "a") as log:
                log.write(line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--log")
    args = parser.parse_args()
    SiteHandler.log_file = args.log
    handler = functools.partial(SiteHandler, directory=os.path.abspath(args.site))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print("http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
