#!/usr/bin/python3
"""Writes float_text_oracle.txt, the reference table of the general float format.

Each double's text at 7, 15 (FloatToStr), 17 and 18 significant digits, from its exact
binary value (decimal.Decimal(float) is exact) rounded once by the decimal module with
ROUND_HALF_UP, which takes an exact half away from zero, and laid out as the general
format lays it out: fixed from 0.0001 up to `precision` digits before the point, otherwise
"d.dddE-x" with a capital E, a minus sign only, no leading zeros in the exponent; no
trailing zeros, a point only when needed. (Python's '%.15g' gives the same digits except
at an exact half, which it takes to even.)

Rows: the doubles at the edges that the formats and the readers settle (the largest
double and its neighbours, the denormals, exact halves, powers of ten and the values that
round onto them), then random finite bit patterns (every magnitude and sign), then random
values between 1e-6 and 1e19, where fixed and scientific notation meet.

One double a line, fields separated by ';':  <hex bits>;<7 digits>;<15>;<17>;<18>
Run: /usr/bin/python3 gen_float_text_oracle.py  (from any folder)
"""
import decimal
import math
import os
import random
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PRECISIONS = [7, 15, 17, 18]


def general(x, precision):
    if x == 0:
        return '0'
    context = decimal.Context(prec=precision, rounding=decimal.ROUND_HALF_UP, Emin=-9999, Emax=9999)
    sign, digits, exponent = context.plus(decimal.Decimal(x)).as_tuple()
    d = ''.join(map(str, digits)).rstrip('0')
    e = len(digits) + exponent  # digits before the point
    out = '-' if sign else ''
    if e > precision or e < -3:
        out += d[0] + ('.' + d[1:] if len(d) > 1 else '') + 'E' + str(e - 1)
    elif e <= 0:
        out += '0.' + '0' * (-e) + d
    else:
        out += d[:e] + '0' * max(0, e - len(d)) + ('.' + d[e:] if len(d) > e else '')
    return out


def bits_of(x):
    return struct.unpack('<Q', struct.pack('<d', x))[0]


def double_of(bits):
    return struct.unpack('<d', struct.pack('<Q', bits))[0]


EDGES = [
    sys.float_info.max, -sys.float_info.max, math.nextafter(sys.float_info.max, 0),
    1.797693134862315e308, 1.79769313486231e308, 1.7976931348623e308,
    sys.float_info.min, math.nextafter(sys.float_info.min, 0), 5e-324, -5e-324, 1e-323,
    0.0010031363131586949, 0.1, 0.2, 0.1 + 0.2, 1 / 3, 2 / 3, 0.5, 2.5, -2.5, 1.005, 2.675,
    1000000000000005.0, 1234567890123455.0, 1234567890123445.0, 999999999999999.0,
    999999999999999.9, 1e15, 1e16, 1e17, 1e18, 1e19, 1e22, 1e23, 1e300,
    123456789012345678.0, 0.0001, 0.00009999999999999999, 9.999999999999999e-5, 5e-5,
    9.9999995, 9999999.5, 99999995.0, 0.30000000000000004, 4.35, 1e-5, 1.5e-5, -2.5e-10,
    # exact halves at 7, 17 and 18 digits, which go away from zero
    12345665.0, -12345665.0, 123456789012345.625, 12345678901234.03125,
]


def main():
    rng = random.Random(20261212)
    values = list(EDGES)
    while len(values) < len(EDGES) + 2000:
        x = double_of(rng.getrandbits(64))
        if math.isfinite(x):
            values.append(x)
    for _ in range(1000):
        x = rng.uniform(1, 10) * 10.0 ** rng.randint(-6, 18)
        values.append(-x if rng.random() < 0.5 else x)
    lines = ['%016X;%s' % (bits_of(x), ';'.join(general(x, p) for p in PRECISIONS)) for x in values]
    with open(os.path.join(HERE, 'float_text_oracle.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
