#!/usr/bin/env python3
"""Fails when a test registered in a build tree has no CTest label.

Usage: check_labels.py <ctest> <build folder>

`ctest -L <label>` selects tests by label, so a test without one is never run by a command that
names a label. The list comes from `ctest --show-only=json-v1`, which also holds the tests that
GoogleTest discovery registers once their binaries are built.
"""
import json
import subprocess
import sys


def unlabelled(tests):
    """The names of the tests whose properties carry no non-empty LABELS entry."""
    missing = []
    for test in tests:
        labels = [p.get("value") for p in test.get("properties", []) if p.get("name") == "LABELS"]
        if not any(labels):
            missing.append(test["name"])
    return missing


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    ctest, build = sys.argv[1:]
    listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    missing = unlabelled(tests)
    for name in missing:
        print(f"no label: {name}")
    print(f"{len(tests)} tests, {len(missing)} without a label")
    return 1 if missing or not tests else 0


if __name__ == "__main__":
    sys.exit(main())
