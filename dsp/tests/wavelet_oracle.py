"""PyWavelets' periodic wavelet transforms for WaveletOracleTest.cpp.

Prints one line per case, fields separated by ';':
  filter;<family code>;<p1>;<p2>;<dec_lo>;<rec_lo>
  part;<family code>;<p1>;<p2>;<length>;<level>;<seed>;<approximation>;<detail>
where the family code is the TWaveletType ordinal, the input of a part is
100 + 10 v over the generator s := (1103515245 s + 12345) mod 2^31,
v = s / 2^30 - 1, and the approximation (detail) is pywt.waverec of the
coefficients of pywt.wavedec(mode="periodization") with every detail
(the approximation) set to zero.
"""
import warnings

import numpy as np
import pywt

HAAR, DAUBLET, SYMLET, COIFLET, VAIDYANATHAN, BSPLINE, BSPLINE_DUAL, LIN_SPLINE, QUAD_SPLINE = range(9)
PAIRS = [(1, 1), (1, 3), (1, 5), (2, 2), (2, 4), (2, 6), (2, 8), (3, 1), (3, 3), (3, 5), (3, 7), (3, 9)]


def wavelets():
    yield HAAR, 1, 1, "haar"
    for n in range(1, 11):
        yield DAUBLET, n, 1, f"db{n}"
    for n in range(1, 8):
        yield SYMLET, n, 1, "haar" if n == 1 else f"sym{n}"
    for n in range(1, 6):
        yield COIFLET, n, 1, f"coif{n}"
    for p, q in PAIRS:
        yield BSPLINE, p, q, f"bior{p}.{q}"
        yield BSPLINE_DUAL, p, q, f"rbio{p}.{q}"
    # The splines are the B-spline pairs 2.2 and 3.3.
    yield LIN_SPLINE, 1, 1, "bior2.2"
    yield QUAD_SPLINE, 1, 1, "bior3.3"


def block(length, seed):
    s = seed
    x = np.empty(length)
    for i in range(length):
        s = (1103515245 * s + 12345) % (1 << 31)
        x[i] = 100 + 10 * (s / (1 << 30) - 1.0)
    return x


def numbers(values):
    return " ".join(repr(float(v)) for v in values)


def main():
    # wavedec warns when the level passes the one where the filter still
    # fits the coefficients; periodization wraps it, which is what is checked.
    warnings.simplefilter("ignore")
    lines = []
    seed = 1
    for code, p1, p2, name in wavelets():
        w = pywt.Wavelet(name)
        lines.append(f"filter;{code};{p1};{p2};{numbers(w.dec_lo)};{numbers(w.rec_lo)}")
        for length, levels in ((2, (1,)), (32, (1, 3, 5)), (512, (1, 4, 9))):
            for level in levels:
                seed += 1
                x = block(length, seed)
                c = pywt.wavedec(x, w, mode="periodization", level=level)
                approx = [c[0]] + [np.zeros_like(d) for d in c[1:]]
                detail = [np.zeros_like(c[0])] + c[1:]
                a = pywt.waverec(approx, w, mode="periodization")
                d = pywt.waverec(detail, w, mode="periodization")
                lines.append(f"part;{code};{p1};{p2};{length};{level};{seed};{numbers(a)};{numbers(d)}")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
