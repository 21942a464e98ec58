#!/usr/bin/env python3
"""One benchmark on a busy machine, for two builds in turn.

Each round starts BUSY ordinary processes (niceness 0, spinning) held to CORES, runs the benchmark of
each build held to the same cores, and stops them again; the builds take turns round by round, so that
whatever else the machine does meets both alike. With --beside, the busy processes are instead one
command of the same build run over and over for as long as the benchmark runs (for example an 8-worker
scan), in a data root of its own.

    tools/bench-loaded.py [--busy N] [--cores LIST] [--rounds R] [--timeout S] [--lines REGEX]
                          [--beside 'bench/scan FOLDER --workers 8'] [--out DIR]
                          BUILD [BUILD ...] -- BENCH [ARG ...]

BENCH is a path inside each build (bench/compare), run line-buffered; its output goes to
DIR/<n>-<build>-<round>.txt (a build folder named build is named by its parent).
The last lines give, for each output line matching --lines, the median over the rounds of its first
number, build by build ("-" where a run printed none: it timed out or failed).
"""

import argparse
import os
import re
import shlex
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def parse():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--busy", type=int, default=6, help="busy processes beside the benchmark (default 6)")
    parser.add_argument("--cores", default="", help="taskset core list for the benchmark and the load")
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--timeout", type=float, default=300, help="seconds a benchmark run may take")
    parser.add_argument("--lines", default=".", help="regular expression of the output lines to summarise")
    parser.add_argument("--beside", default="", help="a command of the same build to run beside instead")
    parser.add_argument("--out", default="", help="folder for the runs' output (default: a new one in /tmp)")
    parser.add_argument("rest", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if "--" not in args.rest:
        parser.error("builds, then --, then the benchmark and its arguments")
    split = args.rest.index("--")
    args.builds, args.bench = args.rest[:split], args.rest[split + 1:]
    if not args.builds or not args.bench:
        parser.error("at least one build and a benchmark are needed")
    return args


def pinned(cores, command):
    return (["taskset", "-c", cores] if cores else []) + command


def build_name(build):
    """The build folder's name, or its parent's for a folder named build."""
    path = os.path.normpath(os.path.abspath(build))
    name = os.path.basename(path)
    return os.path.basename(os.path.dirname(path)) if name == "build" else name


def start_load(args, build, scratch):
    if args.beside:
        words = shlex.split(args.beside)
        command = [os.path.join(build, words[0])] + words[1:]
        loop = "while :; do " + " ".join(shlex.quote(w) for w in command) + " > /dev/null 2>&1; done"
        env = dict(os.environ, LUMARETH_WORKSPACE=tempfile.mkdtemp(dir=scratch))
        return [subprocess.Popen(pinned(args.cores, ["sh", "-c", loop]), env=env, start_new_session=True)]
    spin = ["sh", "-c", "while :; do :; done"]
    return [subprocess.Popen(pinned(args.cores, spin), start_new_session=True) for _ in range(args.busy)]


def stop_load(processes):
    for process in processes:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()


def run_bench(args, build, scratch, out_file):
    env = dict(os.environ, LUMARETH_WORKSPACE=tempfile.mkdtemp(dir=scratch))
    # Line-buffered, so that a run stopped at its time limit keeps the figures it printed.
    command = pinned(args.cores, ["stdbuf", "-oL", os.path.join(build, args.bench[0])] + args.bench[1:])
    with open(out_file, "w") as out:
        process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT, env=env, start_new_session=True)
        try:
            process.wait(timeout=args.timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
            out.write(f"(not finished in {args.timeout:.0f} s)\n")
    with open(out_file) as out:
        return out.read()


NUMBER = re.compile(r"[-+]?\d+(?:\.\d+)?")


def key_and_number(line):
    """A line's name (before its first tab, else before its first number) and its first number after it."""
    if "\t" in line:
        key, rest = line.split("\t", 1)
    else:
        found = NUMBER.search(line)
        key, rest = (line[:found.start()], line[found.start():]) if found else (line, "")
    found = NUMBER.search(rest)
    return key.strip(), float(found.group()) if found else None


def main():
    args = parse()
    out_dir = args.out or tempfile.mkdtemp(prefix="bench-loaded-")
    os.makedirs(out_dir, exist_ok=True)
    pattern = re.compile(args.lines)
    figures = {}  # line key -> build -> list of numbers
    order = []
    with tempfile.TemporaryDirectory(prefix="bench-loaded-roots-") as scratch:
        for round_ in range(1, args.rounds + 1):
            for index, build in enumerate(args.builds):
                label = f"{index + 1}-{build_name(build)}-{round_}"
                load = start_load(args, build, scratch)
                time.sleep(1)  # the load is running before the benchmark starts
                started = time.monotonic()
                try:
                    text = run_bench(args, build, scratch, os.path.join(out_dir, label + ".txt"))
                finally:
                    stop_load(load)
                print(f"{build} round {round_}: {time.monotonic() - started:.0f} s", flush=True)
                for line in text.splitlines():
                    if not pattern.search(line):
                        continue
                    key, value = key_and_number(line)
                    if value is None:
                        continue
                    if key not in figures:
                        figures[key] = {}
                        order.append(key)
                    figures[key].setdefault(build, []).append(value)
    print(f"outputs in {out_dir}")
    print("line\t" + "\t".join(args.builds))
    for key in order:
        cells = []
        for build in args.builds:
            values = figures[key].get(build, [])
            cells.append(f"{statistics.median(values):g} ({len(values)})" if values else "-")
        print(key + "\t" + "\t".join(cells))
    return 0


if __name__ == "__main__":
    sys.exit(main())
