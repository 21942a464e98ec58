#!/usr/bin/env python3
"""Runs every test CTest knows in a build tree, each test program once as a whole.

    tools/run-test-programs.py TREE [--jobs N] [NAME ...]

CTest runs each GoogleTest case in a process of its own; under the sanitizers that start-up (and each
program's model loading) would cost more than the tests. Here a GoogleTest program runs all its cases
in one process, with the environment and working folder CTest gives its cases; any other test (the
fuzz targets' seeds, the X window check) runs as CTest would run it. Nothing is listed by hand: a new
test program is run as soon as CTest knows it, and a program CTest lists as not built fails the run.

NAME limits the run to the programs test_NAME (or NAME) and the other tests named NAME. Each program's
output goes to TREE/test-logs/<program>.log; a failure prints the end of its log, the sanitizer's report
first. Exit status 0 when every test passed.
"""

import argparse
import json
import os
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor, as_completed
from pathlib import Path

# A program that runs longer than this has hung: it is ended and fails.
TIME_LIMIT_SECONDS = 3600
REPORT_MARKERS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                  "WARNING: ThreadSanitizer", "deadly signal", "[  FAILED  ]")


class Unit:
    def __init__(self, name, command, environment, folder):
        self.name = name
        self.command = command
        self.environment = environment
        self.folder = folder
        self.cases = 0


def properties(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def units_of(tree):
    listing = subprocess.run(["ctest", "--test-dir", str(tree), "--show-only=json-v1"],
                             check=True, capture_output=True, text=True)
    units = {}
    for test in json.loads(listing.stdout)["tests"]:
        props = properties(test)
        command = test.get("command")
        environment = dict(entry.split("=", 1) for entry in props.get("ENVIRONMENT", []))
        folder = props.get("WORKING_DIRECTORY", str(tree))
        if not command:  # CTest's stand-in for a program that was not built: "<program>_NOT_BUILT"
            name = test["name"].removesuffix("_NOT_BUILT")
            units[name] = Unit(name, None, environment, folder)
        elif any(argument.startswith("--gtest_filter=") for argument in command[1:]):
            program = command[0]
            unit = units.setdefault(program, Unit(Path(program).name, [program, "--gtest_brief=1"],
                                                  environment, folder))
            unit.cases += 1
        else:
            units[test["name"]] = Unit(test["name"], command, environment, folder)
    return list(units.values())


def wanted(unit, names):
    return not names or any(unit.name in (name, "test_" + name) for name in names)


def run(unit, logs):
    log = logs / (unit.name + ".log")
    if unit.command is None:
        log.write_text("not built\n")
        return unit, False, 0.0
    started = time.monotonic()
    with open(log, "w") as out:
        try:
            result = subprocess.run(unit.command, cwd=unit.folder, stdout=out, stderr=subprocess.STDOUT,
                                    env={**os.environ, **unit.environment}, timeout=TIME_LIMIT_SECONDS)
            passed = result.returncode == 0
        except subprocess.TimeoutExpired:
            out.write(f"\nended after {TIME_LIMIT_SECONDS} s\n")
            passed = False
    return unit, passed, time.monotonic() - started


def excerpt(log):
    lines = log.read_text(errors="replace").splitlines()
    for index, line in enumerate(lines):
        if any(marker in line for marker in REPORT_MARKERS):
            return lines[max(0, index - 2):index + 40]
    return lines[-40:]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("tree", type=Path)
    parser.add_argument("names", nargs="*")
    # As many at a time as the processors this process may run on (taskset, a container's limit).
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    arguments = parser.parse_args()

    units = [unit for unit in units_of(arguments.tree.resolve()) if wanted(unit, arguments.names)]
    if not units:
        sys.exit(f"no tests in {arguments.tree} match {' '.join(arguments.names)}")
    logs = arguments.tree / "test-logs"
    logs.mkdir(exist_ok=True)
    # The programs with the most cases first, so that the longest runs overlap the rest.
    units.sort(key=lambda unit: -unit.cases)
    failed = []
    with ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
        for done in as_completed([pool.submit(run, unit, logs) for unit in units]):
            unit, passed, seconds = done.result()
            print(f"{'ok  ' if passed else 'FAIL'} {unit.name} ({seconds:.0f} s)", flush=True)
            if not passed:
                failed.append(unit)
    for unit in failed:
        print(f"\n==== {unit.name}: {logs / (unit.name + '.log')}")
        print("\n".join(excerpt(logs / (unit.name + ".log"))))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
