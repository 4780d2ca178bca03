#!/usr/bin/env python3
"""Deeply nested equations through the equation driver: time, peak memory and answer of each.

    bench/deep_nesting.py [path/to/zorvan-calc] [--sizes small,1MB,10MB] [--limit SECONDS]

Each form is nested at the size named in the list: "small" is the count of levels the form was
first reported with, "1MB" and "10MB" repeat it until the text has about that many characters.
Every line goes to a new driver process; its wall time and peak resident memory are printed as
a Markdown table, with the answer the driver gave.
"""
import argparse
import os
import subprocess
import sys
import threading
import time

# label, opening part, inner text, closing part, levels of the first report
FORMS = [
    ("`sin(`", "sin(", "1", ")", 250_000),
    ("`if{ … }(True False)`", "if{", "True", "}(True False)", 100_000),
    ("`if{True}( … 0)`", "if{True}(", "1", " 0)", 100_000),
    ("`log{ … }(2)`", "log{", "2", "}(2)", 100_000),
    ("`root{2}(`", "root{2}(", "1", ")", 100_000),
    ("`( … )+1`", "(", "1", ")+1", 100_000),
    ("bars", "|", "x", "|", 100_000),
    ("roots √", "√", "x", "", 100_000),
    ("vectors [", "[", "1", "]", 100_000),
]

SIZES = {"1MB": 1_000_000, "10MB": 10_000_000}


def levels_for(size, form):
    _, opening, inner, closing, first = form
    if size == "small":
        return first
    return max(1, (SIZES[size] - len(inner)) // (len(opening) + len(closing)))


def run(calc, text, limit):
    """Wall time, peak resident memory in KB and answer of one driver process."""
    start = time.monotonic()
    child = subprocess.Popen([calc], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL)
    timer = threading.Timer(limit, child.kill)
    timer.start()
    try:
        child.stdin.write((text + "\n").encode())
        child.stdin.close()
    except BrokenPipeError:
        pass
    out = child.stdout.read().decode().strip()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = status
    timer.cancel()
    seconds = time.monotonic() - start
    if seconds >= limit:
        out = f"(stopped after {limit:.0f} s)"
    return seconds, usage.ru_maxrss, out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    calc = os.path.join(here, "..", "build", "release", "tools", "zorvan-calc")
    parser.add_argument("calc", nargs="?", default=calc)
    parser.add_argument("--sizes", default="small,1MB,10MB")
    parser.add_argument("--limit", type=float, default=120)
    args = parser.parse_args()

    print("| form | levels | characters | time | peak memory | answer |")
    print("|:-----|-------:|-----------:|-----:|------------:|:-------|")
    for size in args.sizes.split(","):
        for form in FORMS:
            n = levels_for(size, form)
            text = form[1] * n + form[2] + form[3] * n
            seconds, peak, answer = run(args.calc, text, args.limit)
            memory = f"{peak / 1024:.1f} MB"
            print(f"| {form[0]} | {n:,} | {len(text):,} | {seconds:.2f} s | {memory} "
                  f"| {answer[:60]} |", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
