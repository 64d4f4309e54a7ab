#!/usr/bin/python3
"""Writes the web build's folder: the page, the program, its face and icons, the licences, a
service worker that keeps exactly these files, and a precompressed .gz beside each file that
compresses well. The same inputs give the same bytes.

Usage: assemble_site.py OUT --file SOURCE=NAME ... --worker-template FILE
"""
import argparse
import hashlib
import os
import shutil
import subprocess

# More iterations gain little on the program and cost a minute each.
ZOPFLI_ITERATIONS = 1
COMPRESSED = {".html", ".js", ".css", ".wasm", ".ttf", ".webmanifest", ".txt", ".svg"}


def write_gzip(path):
    # zopfli writes ordinary gzip that any browser reads, about 3 % smaller than zlib's best,
    # 0.16 MB of the program; no name and mtime 0: the same file gives the same bytes.
    with open(path + ".gz", "wb") as out:
        subprocess.run(["zopfli", "-c", "--i%d" % ZOPFLI_ITERATIONS, path], stdout=out, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out")
    parser.add_argument("--file", action="append", default=[], metavar="SOURCE=NAME")
    parser.add_argument("--worker-template", required=True)
    args = parser.parse_args()

    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    names = []
    for entry in args.file:
        source, name = entry.split("=", 1)
        target = os.path.join(args.out, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(source, target)
        names.append(name)
    names.sort()

    # The worker's cache is named after every file's content, so a new build replaces it whole.
    digest = hashlib.sha256()
    for name in names:
        with open(os.path.join(args.out, name), "rb") as part:
            digest.update(name.encode() + b"\0" + hashlib.sha256(part.read()).digest())
    with open(args.worker_template, encoding="utf-8") as template:
        worker = template.read()
    cached = ["./"] + [name for name in names if not name.startswith("licenses/")]
    worker = worker.replace("@FOKARIUM_SITE_DIGEST@", digest.hexdigest()[:16])
    worker = worker.replace("@FOKARIUM_SITE_FILES@", ", ".join('"%s"' % n for n in cached))
    with open(os.path.join(args.out, "service-worker.js"), "w", encoding="utf-8") as out:
        out.write(worker)
    names.append("service-worker.js")

    for name in names:
        if os.path.splitext(name)[1] in COMPRESSED:
            write_gzip(os.path.join(args.out, name))


if __name__ == "__main__":
    main()
