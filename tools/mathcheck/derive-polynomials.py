#!/usr/bin/env python3
"""Derives the polynomial coefficients of the engine's sine, exp2, asin and e^u - 1
(source/engine/FastMathConstants.h) as minimax fits for relative error, by the Remez exchange
in high precision (mpmath), and prints them as C++ constants.

Every function is written as  F(x) = A(x) + B(x) * sum_k c_k t(x)^k  with fixed A, B and t,
exactly as the engine evaluates it, so the fit minimises the relative error of the final
value, max |W(x) (A + B p(t)) / F - W(x)|, rather than that of the polynomial alone:

    sine   sin r     = r + r^3 P(r^2)       on 0 <= r <= pi/2 (and a hair beyond)
    exp2   2^f       = 1 + f S(f)           on |f| <= 1/2     (Q(f) = 1 + f S(f), Q(0) = 1)
    asin   asin y    = y + y^3 A(y^2)       on 0 <= y <= 1/2
    expm1  e^u - 1   = u R(u)               on 0 <= u <= 1/2

asin weighs its error by the growth that the reduction of inputs above 1/2 gives it
(asin a = pi/2 - 2 asin y multiplies the relative error of asin y by up to 2).

The coefficients are then rounded to double, and the script checks them twice over a dense
grid: the rounded polynomial in exact arithmetic, and the engine's own evaluation order in
double arithmetic (Python floats are IEEE doubles; no fused multiply-add), both against the
function in high precision. velmora-mathcheck then checks the real build on every float.

    python3 tools/mathcheck/derive-polynomials.py            the engine's degrees
    python3 tools/mathcheck/derive-polynomials.py --survey   errors of neighbouring degrees
"""

import sys

import mpmath as mp

mp.mp.dps = 60

# The reduction x - k pi with k the nearest integer to x / pi (in double) leaves |r| a few
# units of 1e-16 relative above pi/2 for the engine's angles, and below 2^-30 relative for
# any |x| < 2^20: the fit covers that slack.
SINE_END = mp.pi / 2 * (1 + mp.mpf(2) ** -30)


class Form:
    """F(x) = A(x) + B(x) * p(t(x)) with p = sum_{k < n} c_k t^k; the error is weighted by W."""

    def __init__(self, name, low, high, F, A, B, t, W=None, squared=False):
        self.name, self.low, self.high = name, mp.mpf(low), mp.mpf(high)
        self.F, self.A, self.B, self.t = F, A, B, t
        self.W = W if W is not None else (lambda x: mp.mpf(1))
        self.squared = squared

    def node(self, s):
        """The point a fraction s in [0, 1] along the interval, measured in t = x^2 where the
        polynomial's variable is the square, so that grids and references follow t."""
        lo, hi = self.low, self.high
        if self.squared:
            return mp.sqrt(lo * lo + (hi * hi - lo * lo) * s)
        return lo + (hi - lo) * s

    def chebyshev(self, i, count, first_kind):
        """The i-th of count Chebyshev nodes (first kind: interior ones; else the extrema)."""
        theta = mp.pi * (i + mp.mpf(0.5)) / count if first_kind else mp.pi * i / (count - 1)
        return self.node((1 - mp.cos(theta)) / 2)

    def error(self, c, x):
        """Weighted relative error of the polynomial with coefficients c at x."""
        tx = self.t(x)
        p = mp.mpf(0)
        for ck in reversed(c):
            p = p * tx + ck
        return self.W(x) * ((self.A(x) + self.B(x) * p) / self.F(x) - 1)

    def row(self, n, x):
        """The linear system's row at x: W B t^k / F for each k, and W (1 - A / F)."""
        w, f, b, tx = self.W(x), self.F(x), self.B(x), self.t(x)
        return [w * b * tx**k / f for k in range(n)], w * (1 - self.A(x) / f)


def sine_form():
    return Form("sine", mp.mpf(10) ** -12, SINE_END, mp.sin, lambda r: r, lambda r: r**3,
                lambda r: r * r, squared=True)


def exp2_form():
    return Form("exp2", -0.5, 0.5, lambda f: mp.power(2, f), lambda f: mp.mpf(1),
                lambda f: f, lambda f: f)


def asin_form():
    def growth(y):
        # asin a = pi/2 - 2 asin y for a > 1/2: an error e of asin y becomes
        # e * 2 asin y / (pi/2 - 2 asin y) of the result.
        s = mp.asin(y)
        return max(mp.mpf(1), 2 * s / (mp.pi / 2 - 2 * s))

    return Form("asin", mp.mpf(10) ** -12, 0.5, mp.asin, lambda y: y, lambda y: y**3,
                lambda y: y * y, growth, squared=True)


def expm1_form():
    return Form("expm1", mp.mpf(10) ** -12, 0.5, mp.expm1, lambda u: mp.mpf(0), lambda u: u,
                lambda u: u)


def grid(form, points):
    return [form.chebyshev(i, points + 1, False) for i in range(points + 1)]


def refine(form, c, lo, hi):
    """The point of largest |error| in [lo, hi] by golden-section search."""
    g = (mp.sqrt(5) - 1) / 2
    x1, x2 = hi - g * (hi - lo), lo + g * (hi - lo)
    f1, f2 = abs(form.error(c, x1)), abs(form.error(c, x2))
    for _ in range(100):
        if f1 > f2:
            hi, x2, f2 = x2, x1, f1
            x1 = hi - g * (hi - lo)
            f1 = abs(form.error(c, x1))
        else:
            lo, x1, f1 = x1, x2, f2
            x2 = lo + g * (hi - lo)
            f2 = abs(form.error(c, x2))
    return x1 if f1 > f2 else x2


def extrema(form, c, points=1200):
    """All local extrema of the error (the ends included), refined, as (x, error) pairs."""
    xs = grid(form, points)
    es = [form.error(c, x) for x in xs]
    found = []
    for i in range(len(xs)):
        left = abs(es[i - 1]) if i > 0 else -1
        right = abs(es[i + 1]) if i + 1 < len(xs) else -1
        if abs(es[i]) >= left and abs(es[i]) >= right and es[i] != 0:
            if 0 < i < len(xs) - 1:
                x = refine(form, c, xs[i - 1], xs[i + 1])
            else:
                x = xs[i]
            e = form.error(c, x)
            found.append((x, e) if abs(e) >= abs(es[i]) else (xs[i], es[i]))
    return found


def alternating(found, count):
    """count extrema of alternating sign holding the largest errors: of neighbours with the
    same sign the larger stays, then the smaller of the two ends goes until count are left."""
    kept = []
    for x, e in found:
        if kept and (kept[-1][1] > 0) == (e > 0):
            if abs(e) > abs(kept[-1][1]):
                kept[-1] = (x, e)
        else:
            kept.append((x, e))
    while len(kept) > count:
        kept.pop(0 if abs(kept[0][1]) < abs(kept[-1][1]) else -1)
    return kept


def remez(form, n, iterations=40):
    """Minimax coefficients c_0..c_{n-1} of the weighted relative error (Remez exchange)."""
    lo, hi = form.low, form.high
    # Chebyshev nodes as the first reference, kept off any point where the error is forced
    # to vanish (the low end for sine, asin; f = 0 for exp2).
    ref = [form.chebyshev(i, n + 1, True) for i in range(n + 1)]
    ref = [x if abs(x) > (hi - lo) * mp.mpf(10) ** -6 else x + (hi - lo) / (7 * n) for x in ref]

    for _ in range(iterations):
        rows, rhs = [], []
        for i, x in enumerate(ref):
            r, h = form.row(n, x)
            rows.append(r + [(-1) ** i])
            rhs.append(h)
        sol = mp.lu_solve(mp.matrix(rows), mp.matrix(rhs))
        c = [sol[k] for k in range(n)]
        level = abs(sol[n])

        kept = alternating(extrema(form, c), n + 1)
        if len(kept) < n + 1:
            raise RuntimeError("%s: only %d alternating extrema" % (form.name, len(kept)))
        ref = [x for x, _ in kept]
        peak = max(abs(e) for _, e in kept)
        if peak - level <= level * mp.mpf(10) ** -6:
            return c, peak

    raise RuntimeError("%s: the exchange did not settle in %d steps" % (form.name, iterations))


def max_error(form, c, points=4000):
    """Largest |error| on a dense grid (Chebyshev nodes) and at both ends."""
    xs = [form.chebyshev(i, points, True) for i in range(points)]
    return max(abs(form.error(c, x)) for x in xs + [form.low, form.high])


# The engine's evaluation orders (source/engine/MathPolynomials.inl) in double arithmetic.
def estrin_sine(c, z):
    z2 = z * z
    z4 = z2 * z2
    a0 = z * c[1] + c[0]
    a1 = z * c[3] + c[2]
    a2 = z * c[5] + c[4]
    b0 = z2 * a1 + a0
    return z4 * a2 + b0


def estrin_exp2(c, f):
    f2 = f * f
    f4 = f2 * f2
    a0 = f * c[0] + 1.0
    a1 = f * c[2] + c[1]
    a2 = f * c[4] + c[3]
    a3 = f * c[6] + c[5]
    a4 = f * c[8] + c[7]
    b0 = f2 * a1 + a0
    b1 = f2 * a3 + a2
    b2 = f2 * c[9] + a4
    c1 = f4 * b2 + b1
    return f4 * c1 + b0


def estrin_eight(c, z):
    """asin's A (z) and e^u - 1's R (u): eight coefficients in the same order."""
    z2 = z * z
    z4 = z2 * z2
    a0 = z * c[1] + c[0]
    a1 = z * c[3] + c[2]
    a2 = z * c[5] + c[4]
    a3 = z * c[7] + c[6]
    b0 = z2 * a1 + a0
    b1 = z2 * a3 + a2
    return z4 * b1 + b0


def in_double(name, c, evaluate, x):
    """The engine's value of the function at the double x, as FastMath.h computes it."""
    if name == "sine":
        return x * ((x * x) * evaluate(c, x * x) + 1.0)
    if name == "exp2":
        return evaluate(c, x)
    if name == "asin":
        return x * ((x * x) * evaluate(c, x * x) + 1.0)
    return x * evaluate(c, x)


def double_error(form, c, evaluate, points=20000):
    """Largest weighted relative error of the engine's double evaluation on a grid of doubles."""
    worst = 0.0
    lo, hi = float(form.low), float(form.high)
    for i in range(points + 1):
        x = lo + (hi - lo) * i / points
        if x == 0.0:
            continue
        exact = form.F(mp.mpf(x))
        value = in_double(form.name, c, evaluate, x)
        worst = max(worst, abs(float(form.W(mp.mpf(x)) * (mp.mpf(value) - exact) / exact)))
    return worst


# name, form, number of coefficients, evaluation order, C++ names of the coefficients. The
# counts are the lowest that keep the share of float results that are not correctly rounded
# well below its bound (velmora-mathcheck; see FastMathConstants.h).
ENGINE = [
    ("sine", sine_form, 6, estrin_sine, ["kSin%d" % (2 * k + 3) for k in range(6)]),
    ("exp2", exp2_form, 10, estrin_exp2, ["kExp%d" % (k + 1) for k in range(10)]),
    ("asin", asin_form, 8, estrin_eight, ["kAsin%d" % (2 * k + 3) for k in range(8)]),
    ("expm1", expm1_form, 8, estrin_eight, ["kExpm1_%d" % k for k in range(8)]),
]

# The highest power of the argument in the function's value for n coefficients.
TOP_POWER = {"sine": lambda n: 2 * n + 1, "exp2": lambda n: n, "asin": lambda n: 2 * n + 1,
             "expm1": lambda n: n}


def survey():
    for name, make, n, _, _ in ENGINE:
        form = make()
        for m in range(n - 3, n + 3):
            _, level = remez(form, m)
            print("%-5s %2d coefficients (up to x^%d): max weighted relative error %.3e"
                  % (name, m, TOP_POWER[name](m), float(level)))


def main():
    if "--survey" in sys.argv[1:]:
        survey()
        return

    for name, make, n, evaluate, names in ENGINE:
        form = make()
        c, level = remez(form, n)
        rounded = [float(ck) for ck in c]
        exact_rounded = max_error(form, [mp.mpf(x) for x in rounded])
        doubled = double_error(form, rounded, evaluate)
        print("// %s: minimax, %d coefficients (up to x^%d), on [%s, %s]%s" % (
            name, n, TOP_POWER[name](n), mp.nstr(form.low, 3), mp.nstr(form.high, 17),
            " (weighted)" if name == "asin" else ""))
        print("//   max relative error %.2e; coefficients rounded to double %.2e;"
              " evaluated in double %.2e" % (float(level), float(exact_rounded), doubled))
        for cname, value in zip(names, rounded):
            print("constexpr double %s = %s;" % (cname, repr(value)))
        print()


if __name__ == "__main__":
    main()
