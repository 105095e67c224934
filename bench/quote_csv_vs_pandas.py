#!/usr/bin/python3
"""ReadQuoteCsv against pandas.read_csv on a quote file, each in a fresh process, in turns.

The file: rows lines of minute bars as traders keep them,
    2015.01.05,00:00,1.10000,1.10011,1.09995,1.10000
(a random walk of five-decimal prices), made in a temporary folder and removed afterwards.

Each round runs both sides, which one goes first swapping every round, each under /usr/bin/time -v:
  Orvel    build/bench/quote_csv_read FILE: ReadQuoteCsv, as the generator's File > Open reads a
           CSV file, on the cores given (all this process may use by default);
  pandas   pandas.read_csv(FILE, header=None) in a fresh /usr/bin/python3, on the first of them
           (it reads on one core).
Before timing, one run of each checks that both read the same: the number of rows, every value
bit for bit (an order-weighted sum of the bits of each column), the labels' total length and the
first and last label. Printed: the median over the rounds of each side's whole process (wall
clock, from start to exit, the interpreter's and the library's start included) and of its reading
alone, the median of the per-round ratio of the whole processes, and the peak memory of each
(maximum resident set size) beside what Orvel's columns and labels take.

Usage: /usr/bin/python3 bench/quote_csv_vs_pandas.py [program] [rounds] [rows] [cores]
  program  default build/bench/quote_csv_read under the repository
  rounds   default 5; rows default 4000000
  cores    e.g. 7 or 0-7 or 2,5: the cores both sides run on (default: all this process may use)
pandas comes from Debian: apt-get install python3-pandas (the python3 first on PATH may be
another one: the script runs /usr/bin/python3).
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile

import numpy as np

PEER = r'''
import sys, time
start = time.perf_counter()
import numpy as np
import pandas as pd
frame = pd.read_csv(sys.argv[1], header=None)
took = time.perf_counter() - start
n = len(frame)
weights = np.arange(1, n + 1, dtype=np.uint64)
print('rows', n)
print('read_s %.6f' % took)
for name, column in zip(('open', 'high', 'low', 'close'), (2, 3, 4, 5)):
    bits = frame[column].to_numpy(dtype=np.float64).view(np.uint64)
    print(name, int((bits * weights).sum(dtype=np.uint64)))
if len(sys.argv) > 2:
    dates, times = frame[0].astype(str), frame[1].astype(str)
    print('label_bytes', int((dates.str.len() + 1 + times.str.len()).sum()))
    print('first', dates.iloc[0] + ' ' + times.iloc[0])
    print('last', dates.iloc[-1] + ' ' + times.iloc[-1])
'''


def cores_of(text):
    if not text:
        return sorted(os.sched_getaffinity(0))
    cores = []
    for part in text.split(','):
        first, _, last = part.partition('-')
        cores += range(int(first), int(last or first) + 1)
    return cores


def write_quotes(path, rows, seed=20150105):
    """Minute bars from 2015.01.05 00:00, each line 49 bytes, prices within [1, 10)."""
    random = np.random.default_rng(seed)
    minutes = np.arange(rows, dtype=np.int64)
    days = (np.datetime64('2015-01-05') + (minutes // 1440).astype('timedelta64[D]'))
    date = np.char.replace(np.datetime_as_string(days, unit='D'), '-', '.').astype('S10')
    hour, minute = (minutes % 1440) // 60, minutes % 60
    close = 110000 + np.cumsum(random.integers(-12, 13, rows))
    close = np.clip(close, 100000, 999999)
    opened = np.clip(np.concatenate(([110000], close[:-1])), 100000, 999999)
    high = np.minimum(np.maximum(opened, close) + random.integers(0, 20, rows), 999999)
    low = np.maximum(np.minimum(opened, close) - random.integers(0, 20, rows), 100000)
    line = np.zeros((rows, 49), dtype=np.uint8)
    line[:, 0:10] = np.frombuffer(date.tobytes(), dtype=np.uint8).reshape(rows, 10)
    line[:, [10, 16, 24, 32, 40]] = ord(',')
    line[:, 11] = ord('0') + hour // 10
    line[:, 12] = ord('0') + hour % 10
    line[:, 13] = ord(':')
    line[:, 14] = ord('0') + minute // 10
    line[:, 15] = ord('0') + minute % 10
    for at, price in ((17, opened), (25, high), (33, low), (41, close)):
        line[:, at] = ord('0') + price // 100000
        line[:, at + 1] = ord('.')
        for k in range(5):
            line[:, at + 2 + k] = ord('0') + price // 10 ** (4 - k) % 10
    line[:, 48] = ord('\n')
    with open(path, 'wb') as f:
        f.write(line.tobytes())


def run(command, cores):
    """Runs command under /usr/bin/time -v on the cores: its printed values, wall seconds, peak KiB."""
    done = subprocess.run(['/usr/bin/time', '-v'] + command, capture_output=True, text=True,
                          preexec_fn=lambda: os.sched_setaffinity(0, cores))
    if done.returncode != 0:
        sys.exit('%s failed:\n%s' % (' '.join(command), done.stderr))
    values = dict(line.split(' ', 1) for line in done.stdout.splitlines())
    wall = re.search(r'Elapsed \(wall clock\) time \(h:mm:ss or m:ss\): (\S+)', done.stderr).group(1)
    seconds = sum(float(x) * 60 ** i for i, x in enumerate(reversed(wall.split(':'))))
    peak = int(re.search(r'Maximum resident set size \(kbytes\): (\d+)', done.stderr).group(1))
    return values, seconds, peak


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'build', 'bench', 'quote_csv_read')
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    rows = int(sys.argv[3]) if len(sys.argv) > 3 else 4000000
    cores = cores_of(sys.argv[4] if len(sys.argv) > 4 else '')
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, 'quotes.csv')
        write_quotes(path, rows)
        sides = {'Orvel': ([program, path], set(cores)),
                 'pandas': (['/usr/bin/python3', '-c', PEER, path], {cores[0]})}
        checked = {name: run(command + ['--labels'], on)[0] for name, (command, on) in sides.items()}
        keys = ('rows', 'open', 'high', 'low', 'close', 'label_bytes', 'first', 'last')
        differ = [k for k in keys if checked['Orvel'].get(k) != checked['pandas'].get(k)]
        if differ:
            sys.exit('the sides read different values: %s\n%s' % (differ, checked))
        wall, read, peak = ({name: [] for name in sides} for _ in range(3))
        for r in range(rounds):
            for name in (list(sides) if r % 2 == 0 else list(reversed(sides))):
                values, seconds, kib = run(*sides[name])
                wall[name].append(seconds)
                read[name].append(float(values['read_s']))
                peak[name].append(kib)
        thp = open('/sys/kernel/mm/transparent_hugepage/enabled').read().strip()
        columns = int(checked['Orvel']['columns_bytes'])
        print('file %s: %d rows, %.1f MB; huge pages: %s; cores: Orvel %s, pandas %d; %d rounds'
              % (os.path.basename(path), rows, os.path.getsize(path) / 1e6, thp,
                 ','.join(map(str, cores)), cores[0], rounds))
        print('checked equal: rows, every value bit for bit, the labels')
        for name in sides:
            print('%-7s whole process %.3f s, reading %.3f s, peak %.0f MiB'
                  % (name, statistics.median(wall[name]), statistics.median(read[name]),
                     max(peak[name]) / 1024))
        ratios = [a / b for a, b in zip(wall['Orvel'], wall['pandas'])]
        reading = [a / b for a, b in zip(read['Orvel'], read['pandas'])]
        print('Orvel / pandas: whole process %.3f (%.3f .. %.3f), reading %.3f'
              % (statistics.median(ratios), min(ratios), max(ratios), statistics.median(reading)))
        print('Orvel peak / its columns and labels (%.0f MiB): %.2f'
              % (columns / 2 ** 20, max(peak['Orvel']) * 1024 / columns))


if __name__ == '__main__':
    main()
