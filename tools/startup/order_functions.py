#!/usr/bin/env python3
"""Writes the client's start-up function order (cmake/startup-order.txt).

The linker places the code of the listed functions first and side by side, so that a start
faults in a few dozen pages of code instead of a few hundred spread over the whole program.
The list is what a new player's start runs: a one-frame run and a start to "session READY",
each recorded with callgrind (names left mangled), on a copy of the client without debug info:

  objcopy --strip-debug build/quillfen /tmp/client
  valgrind --tool=callgrind --demangle=no --callgrind-out-file=/tmp/frame.out /tmp/client \
      --settings data/settings --home "$(mktemp -d)" --log /dev/null --fast --frames 1
  valgrind --tool=callgrind --demangle=no --callgrind-out-file=/tmp/ready.out /tmp/client \
      --settings data/settings --home "$(mktemp -d)" --log /dev/null --fast \
      --server http://127.0.0.1:PORT --until "session READY"      (a devserver on PORT)
  tools/startup/order_functions.py build/quillfen /tmp/frame.out /tmp/ready.out > cmake/startup-order.txt

Each run's names come sorted after those of the runs before it (the one-frame run's code first,
so that a short run touches the fewest pages); names the program no longer has are left out, and
a stale list only places less code well.
"""
import re
import subprocess
import sys


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    program, runs = sys.argv[1], sys.argv[2:]
    listing = subprocess.run(["nm", program], capture_output=True, text=True, check=True).stdout
    code = set()
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) == 3 and parts[1] in "tTwW":
            code.add(parts[2])
    seen = set()
    for run in runs:
        names = set()
        with open(run, encoding="utf-8", errors="replace") as records:
            for line in records:
                found = re.match(r"c?fn=\(\d+\) (\S+)", line)
                if found and found.group(1) in code and found.group(1) not in seen:
                    names.add(found.group(1))
        for name in sorted(names):
            print(name)
        seen |= names


if __name__ == "__main__":
    main()
