#!/usr/bin/env python3
"""Fails when a test registered in a build tree has no CTest label, or lacks one of the tree's own.

Usage: check_labels.py <ctest> <build folder> [<label every test of the tree carries>...]

`ctest -L <label>` selects tests by label, so a test without one is never run by a command that
names a label, and a test of the Windows tree without "windows" is never run by `ctest -L windows`.
The list comes from `ctest --show-only=json-v1`, which also holds the tests that GoogleTest
discovery registers once their binaries are built.
"""
import json
import subprocess
import sys


def labels_of(test):
    """The labels in a test's properties."""
    found = []
    for prop in test.get("properties", []):
        if prop.get("name") == "LABELS":
            found += prop.get("value") or []
    return [label for label in found if label]


def unlabelled(tests, required):
    """The names of the tests that carry no label or not every one of the required labels, each
    with what it lacks."""
    missing = []
    for test in tests:
        labels = labels_of(test)
        lacking = [label for label in required if label not in labels]
        if not labels or lacking:
            missing.append((test["name"], lacking))
    return missing


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    ctest, build, *required = sys.argv[1:]
    listing = subprocess.run([ctest, "--test-dir", build, "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    missing = unlabelled(tests, required)
    for name, lacking in missing:
        print(f"no label {', '.join(lacking)}: {name}" if lacking else f"no label: {name}")
    print(f"{len(tests)} tests, {len(missing)} lacking a label")
    return 1 if missing or not tests else 0


if __name__ == "__main__":
    sys.exit(main())
