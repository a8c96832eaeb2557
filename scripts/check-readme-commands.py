#!/usr/bin/env python3
"""Fails when a developer command the README gives would not do what it says.

Usage: check-readme-commands.py README.md BUILD_DIR

The README names test programs of the normal build (build/test/tests/<program>) with
GoogleTest filters, CTest's -R patterns and the fonts file the tests see. For each command
in backticks this checks that:
  - every `<program> --gtest_filter=PATTERN` names a test program of the build and that the
    pattern selects at least one of its tests (a filter in the wrong program runs nothing
    and still prints PASSED);
  - every `ctest -R PATTERN` selects at least one test;
  - every FONTCONFIG_FILE is given as an absolute path ($PWD/...): fontconfig looks for a
    relative one in its own configuration folder, not in the current folder, and then runs
    with no fonts file at all.
BUILD_DIR stands for build/test in the commands.
"""
import os
import re
import shlex
import subprocess
import sys

PROGRAM = re.compile(r"build/test/(tests/[A-Za-z_]+)")


def commands(readme):
    """The commands of the README: the texts in backticks that run something."""
    with open(readme, encoding="utf-8") as f:
        text = f.read()
    for span in re.findall(r"`([^`\n]+)`", text):
        if "build/test" in span or "FONTCONFIG_FILE" in span or "ctest" in span:
            yield span


def words(command):
    try:
        return shlex.split(command)
    except ValueError:
        return command.split()


def selected_tests(program, pattern):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([program, "--gtest_list_tests", "--gtest_filter=" + pattern],
                         capture_output=True, text=True, env=env, timeout=120).stdout
    return [line for line in out.splitlines() if line.startswith("  ")]


def selected_ctests(build, pattern):
    out = subprocess.run(["ctest", "-N", "-R", pattern], cwd=build, capture_output=True,
                         text=True, timeout=120).stdout
    found = re.search(r"Total Tests:\s*(\d+)", out)
    return int(found.group(1)) if found else 0


def check(readme, build):
    faults = []
    seen = 0
    for command in commands(readme):
        seen += 1
        argv = words(command)
        for word in argv:
            if word.startswith("FONTCONFIG_FILE="):
                path = word.split("=", 1)[1]
                if not (path.startswith("/") or path.startswith("$PWD/")):
                    faults.append(f"{command}\n    FONTCONFIG_FILE is relative: fontconfig will not find {path}")
        for i, word in enumerate(argv):
            match = PROGRAM.search(word)
            if not match:
                continue
            filters = [w.split("=", 1)[1] for w in argv[i + 1:] if w.startswith("--gtest_filter=")]
            program = os.path.join(build, match.group(1))
            if not os.access(program, os.X_OK):
                faults.append(f"{command}\n    no test program {match.group(1)} in the build")
                continue
            for pattern in filters:
                if not selected_tests(program, pattern):
                    faults.append(f"{command}\n    the filter {pattern} selects no test of {match.group(1)}")
        if "ctest" in argv:
            start = argv.index("ctest")
            rest = argv[start + 1:]
            for j, word in enumerate(rest[:-1]):
                if word == "-R" and selected_ctests(build, rest[j + 1]) == 0:
                    faults.append(f"{command}\n    ctest -R {rest[j + 1]} selects no test")
    if seen == 0:
        faults.append("the README gives no developer commands to check")
    return faults


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    faults = check(sys.argv[1], sys.argv[2])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
