#!/usr/bin/python3
"""Served cases of one benchmark program as two builds compile it, in turns on one pinned core:
for a change of how the project is compiled (its options, its hardening flags, the compiler),
which must leave each case as fast as before and its outputs as they were.

Both programs serve the named cases (--serve, bench/TurnServer.h). Before timing, each case's
outputs of the two builds are checked bit for bit: a compile option that changes no arithmetic
(stack clash probes, control-flow markers, debug information) may change the speed, never a
result. Then, case by case, both warm up and take turns, which one goes first swapping every
round (bench/side_by_side.py), and a line gives each build's median and quartiles and those of the
per-round ratio new / old (below 1: the new build is faster).

Usage: /usr/bin/python3 bench/two_builds.py OLD_PROGRAM NEW_PROGRAM ROUNDS CORE CASE...
e.g.   /usr/bin/python3 bench/two_builds.py old/bench/remez_bench build/bench/remez_bench 21 5 \\
           Remez/101/100000/20000
"""
import sys

from side_by_side import Served, alternate, pin, print_report, turn_count, warm_up


def compare(old_program, new_program, rounds, core, names, new_label='new build'):
    """Checks the named cases' outputs of the two builds bit for bit, then times them in turns
    on core (already pinned) and prints the report."""
    rows = []
    with Served(old_program) as old, Served(new_program) as new:
        for name in names:
            for side in (old, new):
                side.setup(name)
                side.run(name)
            a, b = old.output(name), new.output(name)
            if a.size == 0 or a.shape != b.shape or a.tobytes() != b.tobytes():
                raise SystemExit('%s: the builds give different outputs' % name)
        for name in names:
            count = turn_count(warm_up(lambda: new.run(name)[0]), warm_up(lambda: old.run(name)[0]), 0.05)
            mine, peer = alternate(rounds, lambda: new.run(name, count), lambda: old.run(name, count))
            rows.append((name, mine, peer))
    print_report(core, rounds, ['%d cases bit for bit' % len(names)], new_label, 'old build', rows)


def main():
    if len(sys.argv) < 6:
        raise SystemExit(__doc__)
    compare(sys.argv[1], sys.argv[2], int(sys.argv[3]), pin(int(sys.argv[4])), sys.argv[5:])


if __name__ == '__main__':
    main()
