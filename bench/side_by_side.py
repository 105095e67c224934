"""Times this project's benchmark programs and their peers in turns, on one pinned core.

The side-by-side scripts pin this process to one core (command_line, pin; the program inherits
the core, and both run in ONE_CORE_ENVIRONMENT), start the Orvel program with --serve
(Served: a long-lived process that makes a case untimed and times its repetitions itself, see
bench/TurnServer.h), check that both sides' outputs agree within a bound the script derives
(agree), warm both up, then take turns round by round, which side goes first swapping every round
(side_by_side, alternate), and print the median and quartiles of each side and of the per-round
ratio, of the wall clock and of processor time (print_report). A change of the machine's load
between rounds so falls on both sides alike.
"""
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy import signal

# The unit roundoff of doubles, for the tolerances of the output checks.
UNIT_ROUNDOFF = np.finfo(np.float64).eps / 2


# The environment of both sides (the program inherits it). glibc's allocator returns large freed
# blocks to the system and faults them in again at the next call; a side that makes new arrays
# each call (as numpy does) then pays page faults that dwarf its work on a busy machine: both keep
# freed memory. OpenBLAS (under numpy's products) would start a thread per core, all of them then
# crowded onto the one pinned core: one thread, as Orvel's own OpenBLAS.
ONE_CORE_ENVIRONMENT = {'MALLOC_MMAP_THRESHOLD_': '4294967296', 'MALLOC_TRIM_THRESHOLD_': '4294967296',
                        'MALLOC_TOP_PAD_': '268435456', 'OPENBLAS_NUM_THREADS': '1', 'OMP_NUM_THREADS': '1'}


def pin(core=None):
    """Pins this process, and every process it starts later, to one core: the given one, or else
    the last one this process may use. Returns the core. First restarts the script, once, with
    ONE_CORE_ENVIRONMENT in its environment, which glibc and OpenBLAS read only at start (a script
    that is no file, as python -c, is not restarted)."""
    if any(os.environ.get(k) != v for k, v in ONE_CORE_ENVIRONMENT.items()) and os.path.isfile(sys.argv[0]):
        os.execve(sys.executable, [sys.executable] + sys.argv, dict(os.environ, **ONE_CORE_ENVIRONMENT))
    if core is None:
        core = max(os.sched_getaffinity(0))
    os.sched_setaffinity(0, {core})
    return core


def command_line(program_name, rounds):
    """The arguments every side-by-side script takes, [program] [rounds] [core]: the program (by
    default build/bench/program_name under the repository), the rounds (by default the given
    number) and the core, to which this process is pinned (pin). Returns (program, rounds, core)."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'build', 'bench', program_name)
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else rounds
    return program, rounds, pin(int(sys.argv[3]) if len(sys.argv) > 3 else None)


def load_note():
    """The machine's load averages, to print beside the figures."""
    one, five, fifteen = os.getloadavg()
    return 'load average %.1f %.1f %.1f on %d cores' % (one, five, fifteen, os.cpu_count())


class Served:
    """A benchmark program started with --serve (bench/TurnServer.h), on the core this process is
    pinned to."""

    def __init__(self, program, env=None):
        environment = dict(os.environ, OPENBLAS_NUM_THREADS='1', QT_QPA_PLATFORM='offscreen')
        environment.update(env or {})
        self.program = program
        self.made = set()
        self.process = subprocess.Popen([program, '--serve'], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, env=environment)

    def ask(self, line):
        self.process.stdin.write(line + '\n')
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        if not answer and self.process.poll() is not None:
            raise RuntimeError('%s ended (status %s) on: %s' % (self.program, self.process.returncode, line))
        if answer.startswith('error'):
            raise RuntimeError('%s: %s: %s' % (self.program, line, answer[6:]))
        return answer

    def setup(self, name):
        """Makes the case afresh."""
        self.ask('setup ' + name)
        self.made.add(name)

    def ensure(self, name):
        """Makes the case unless it is made."""
        if name not in self.made:
            self.setup(name)

    def run(self, name, count=1):
        """Seconds a repetition, timed by the program over count repetitions: (wall clock,
        processor time of the process)."""
        wall, cpu = self.ask('run %s %d' % (name, count)).split()
        return float(wall), float(cpu)

    def output(self, name):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, 'output.f64')
            self.ask('dump %s %s' % (name, path))
            return np.fromfile(path, dtype='<f8')

    def info(self, name):
        return {k: float(v) for k, v in (item.split('=') for item in self.ask('info ' + name).split())}

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.write('quit\n')
            self.process.stdin.close()
            self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def processor_seconds():
    """The processor time of this process and of the children it has waited for (a peer that is a
    command, as sox)."""
    children = resource.getrusage(resource.RUSAGE_CHILDREN)
    return time.process_time() + children.ru_utime + children.ru_stime


def timed(call, count=1):
    """Seconds a call of call(), over count calls: (wall clock by time.perf_counter, processor
    time by processor_seconds)."""
    cpu = processor_seconds()
    start = time.perf_counter()
    for _ in range(count):
        call()
    wall = time.perf_counter() - start
    return wall / count, (processor_seconds() - cpu) / count


def alternate(rounds, ours, theirs):
    """Calls ours() and theirs() (each the seconds of one turn, or a tuple of them) once a round,
    ours first in even rounds and theirs first in odd ones; returns both lists, round by round."""
    mine, peer = [], []
    for r in range(rounds):
        if r % 2 == 0:
            mine.append(ours())
            peer.append(theirs())
        else:
            peer.append(theirs())
            mine.append(ours())
    return mine, peer


def quartiles(values):
    """(median, first quartile, third quartile)."""
    q1, median, q3 = statistics.quantiles(values, n=4, method='inclusive')
    return median, q1, q3


def turn_count(ours_once_s, theirs_once_s, least_s=0.02):
    """Calls a turn makes on each side, alike, so that the quicker side's turn lasts least_s."""
    return max(1, int(round(least_s / max(min(ours_once_s, theirs_once_s), 1e-9))))


def warm_up(call, least_calls=5, most_seconds=2.0):
    """Calls call() (which gives its seconds) least_calls times, or fewer once most_seconds have
    gone, and returns the last call's seconds. A process reaches its steady state only after
    a few calls: a fresh process's first large arrays fault their pages in, and the allocator
    learns to keep such blocks."""
    start = time.perf_counter()
    for _ in range(least_calls):
        seconds = call()
        if time.perf_counter() - start > most_seconds:
            break
    return seconds


def side_by_side(served, name, peer, rounds):
    """Times the served case name against peer() in alternating rounds, after both warm up (which
    also sets how many calls a turn makes); returns the per-call seconds of both."""
    served.ensure(name)
    ours_s = warm_up(lambda: served.run(name)[0])
    count = turn_count(ours_s, warm_up(lambda: timed(peer)[0]))
    return alternate(rounds, lambda: served.run(name, count), lambda: timed(peer, count))


def print_header(title, peer_name):
    print('%-36s %-28s %-28s %-22s %s' % (title, 'Orvel ms [q1, q3]', peer_name + ' ms [q1, q3]',
                                          'ratio [q1, q3]', 'processor-time ratio'))


def print_row(title, mine, peer, extra=''):
    """One line: each side's median and quartiles of the wall clock in ms, those of the per-round
    ratio Orvel / peer (below 1: Orvel is faster), and those of the ratio of processor times.
    mine and peer hold (wall, processor) seconds, round by round."""
    m, p = quartiles([1e3 * t[0] for t in mine]), quartiles([1e3 * t[0] for t in peer])
    r = quartiles([a[0] / b[0] for a, b in zip(mine, peer)])
    c = quartiles([a[1] / b[1] if b[1] > 0 else float('nan') for a, b in zip(mine, peer)])
    print('%-36s %9.3f [%7.3f, %7.3f] %9.3f [%7.3f, %7.3f] %6.3f [%5.3f, %5.3f] %6.3f [%5.3f, %5.3f]%s' % (
        title, m[0], m[1], m[2], p[0], p[1], p[2], r[0], r[1], r[2], c[0], c[1], c[2], extra), flush=True)


def print_report(core, rounds, notes, title, peer_name, rows):
    """The run's core, rounds and load, the output checks' notes, then one print_row line per row
    (title, mine, peer[, extra])."""
    print('core %d, %d rounds, %s' % (core, rounds, load_note()))
    for note in notes:
        print('outputs agree: ' + note)
    print_header(title, peer_name)
    for row in rows:
        print_row(*row)


def agree(what, ours, theirs, tolerance):
    """Stops the script unless the two outputs have one shape and differ nowhere by more than
    tolerance (a number or an array of the outputs' shape); returns the largest difference."""
    ours, theirs = np.asarray(ours), np.asarray(theirs)
    if ours.shape != theirs.shape:
        raise SystemExit('%s: Orvel gave %s values, the peer %s' % (what, ours.shape, theirs.shape))
    difference = np.abs(ours - theirs)
    if not np.all(np.isfinite(difference)) or np.any(difference > tolerance):
        worst = int(np.nanargmax(np.where(np.isfinite(difference), difference - tolerance, np.inf)))
        raise SystemExit('%s: the outputs disagree at %d: Orvel %r, peer %r, tolerance %r' % (
            what, worst, ours.flat[worst], theirs.flat[worst], np.broadcast_to(tolerance, ours.shape).flat[worst]))
    return float(difference.max()) if difference.size else 0.0


def lcg_noise(n):
    """The benchmarks' noise (bench/LcgNoise.h): s := (1103515245 s + 12345) mod 2^31 from s = 1,
    sample s / 2^30 - 1; made by blocks of the recurrence s_{i+k} = A_k s_i + C_k (mod 2^31)."""
    a, c, m = 1103515245, 12345, 2 ** 31
    block = min(n, 4096)
    ak, ck = np.empty(block, dtype=np.uint64), np.empty(block, dtype=np.uint64)
    A, C = 1, 0
    for k in range(block):
        A, C = (a * A) % m, (a * C + c) % m
        ak[k], ck[k] = A, C
    s = np.empty(n, dtype=np.uint64)
    v = 1
    for start in range(0, n, block):
        count = min(block, n - start)
        s[start:start + count] = (ak[:count] * np.uint64(v) + ck[:count]) % np.uint64(m)
        v = int(s[start + count - 1])
    return s.astype(np.float64) / 2 ** 30 - 1


def fft_error(z, n=None):
    """A bound on |dX_k| of any line of the n-point FFT (by default len(z) points) of z:
    5 u log2(n) sqrt(n) ||z||_2 (the normwise bound of the transform, which bounds each line),
    times a margin of 4."""
    n = len(z) if n is None else n
    return 4 * 5 * UNIT_ROUNDOFF * np.log2(n) * np.sqrt(n) * np.linalg.norm(z)


def power_error(X, e):
    """A bound on |d |X_k|^2| of lines X_k each off by at most e: 2 |X_k| e + e^2."""
    return 2 * np.abs(X) * e + e * e


def fir_bound(h, x):
    """Both sides' error bounds added, times a margin of 4: the direct form's gamma_m ||h||_1 ||x||_inf
    and an FFT convolution's 3 u log2(L) ||h||_1 sqrt(L) ||x||_inf (normwise error of the transforms
    of a block of L samples, bounded elementwise by the block's norm), for any block up to 2^21."""
    L = 2.0 ** 21
    scale = np.abs(h).sum() * np.abs(x).max()
    return 4 * UNIT_ROUNDOFF * scale * (len(h) + 3 * np.log2(L) * np.sqrt(L))


def iir_bound(b, a, x, y):
    """Each step of the direct-form recursion rounds by at most gamma_(2m+2) (||b||_1 ||x||_inf +
    ||a||_1 ||y||_inf); the recursion carries a step's error to the output with the gain
    ||g||_1 of 1/A(z) (g its impulse response, summed until it has died away). Both sides' bounds
    added, times a margin of 4."""
    m = len(a) - 1
    impulse = np.zeros(20000)
    impulse[0] = 1
    gain = np.abs(signal.lfilter([1.0], a, impulse)).sum()
    step = (2 * m + 2) * UNIT_ROUNDOFF * (np.abs(b).sum() * np.abs(x).max() + np.abs(a).sum() * np.abs(y).max())
    return 4 * 2 * gain * step


def after_blocks(x, blocks, keep):
    """The block x as the last of `blocks` runs of it through a filter that remembers keep samples:
    keep samples of the run before (zeros for the first run), then x."""
    tail = x[-keep:] if blocks > 1 else np.zeros(keep)
    return np.concatenate((tail, x))


def iir_last_block(b, a, x, blocks):
    """lfilter(b, a) of the last of `blocks` runs of x through the recursion as one signal."""
    state = np.zeros(len(a) - 1)
    for _ in range(blocks):
        y, state = signal.lfilter(b, a, x, zi=state)
    return y


def served_pair(served, name, peer_name, rounds):
    """As side_by_side, when the peer is a case of the same program (a library it links)."""
    for case in (name, peer_name):
        served.ensure(case)
    count = turn_count(warm_up(lambda: served.run(name)[0]), warm_up(lambda: served.run(peer_name)[0]))
    return alternate(rounds, lambda: served.run(name, count), lambda: served.run(peer_name, count))


def sox(*arguments):
    """Runs sox with the arguments; a failure stops the script."""
    subprocess.run(['sox'] + list(arguments), check=True, capture_output=True)


def sox_starting_ms(rounds):
    """The milliseconds, round by round, of a sox that makes nothing: what starting the program
    adds to each of its figures."""
    nothing = ['-n', '-t', 'raw', '-r', '44100', '-c', '1', '-b', '16', '-e', 'signed', '/dev/null', 'trim', '0', '0']
    warm_up(lambda: timed(lambda: sox(*nothing))[0])
    return [timed(lambda: sox(*nothing))[0] * 1e3 for _ in range(rounds)]


def in_order_stats(x):
    """What bench/signal_files_bench.cpp gives for the samples x: count, sum, sum of magnitudes and
    sum of (i mod 1021) x, each summed in order (cumsum), so rounded as the program rounds them."""
    x = np.asarray(x, dtype=np.float64).ravel()
    if x.size == 0:
        return np.zeros(4)
    weights = (np.arange(x.size) % 1021).astype(np.float64)
    return np.array([x.size, np.cumsum(x)[-1], np.cumsum(np.abs(x))[-1], np.cumsum(weights * x)[-1]])
