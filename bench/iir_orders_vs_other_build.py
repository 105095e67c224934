#!/usr/bin/python3
"""The IIR recursion of every order, 1 .. 16, as two builds of fir_filter_bench compile it, in
turns on one pinned core: for a change of how platform/spl/Iir.cpp is compiled (its options, the
compiler), which must leave every order as fast as before.

Both programs serve the cases IirOrder/P (10^6 contiguous samples, nspdbIir) and IirOrderStrided/P
(5 10^5 complex samples, two strided streams, nspzdbIir) of bench/fir_filter_bench.cpp. Before
timing, each case's outputs of the two builds are checked bit for bit: a compiler option may
change the speed, never a result. Then, case by case, both warm up and take turns, which one goes
first swapping every round (bench/side_by_side.py), and a line gives each build's median and
quartiles and those of the per-round ratio new / old (below 1: the new build is faster).

Usage: /usr/bin/python3 bench/iir_orders_vs_other_build.py OLD_PROGRAM NEW_PROGRAM [rounds] [core]
The default core is the last one this process may use.
"""
import sys

from side_by_side import pin
from two_builds import compare

ORDERS = range(1, 17)


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    old_program, new_program = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 11
    core = pin(int(sys.argv[4]) if len(sys.argv) > 4 else None)
    names = ['%s/%d' % (kind, order) for kind in ('IirOrder', 'IirOrderStrided') for order in ORDERS]
    compare(old_program, new_program, rounds, core, names, 'new build (per block)')


if __name__ == '__main__':
    main()
