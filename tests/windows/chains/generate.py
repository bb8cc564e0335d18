#!/usr/bin/env python3
"""Writes the host files of tests/windows/chains/ (the end-to-end test's
chains of arcs): python3 tests/windows/chains/generate.py

Each chain's joints are computed here to 17 digits, so that the program finds
every joint within its point match. The files are ASCII with LF line ends;
e2e.sh gives them the host's CR LF.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SETTINGS = ["lg0", "ly0", "lc2", "lt1"]


def num(v):
    text = repr(float(v))
    return text[:-2] if text.endswith(".0") else text


def on_ellipse(arc, t):
    """The point of parametric angle t (degrees) of arc (cx, cy, r, he, sa, ea, ka)."""
    cx, cy, r, he, _, _, ka = arc
    x = r * math.cos(math.radians(t))
    y = r * he * math.sin(math.radians(t))
    k = math.radians(ka)
    return (cx + x * math.cos(k) - y * math.sin(k), cy + x * math.sin(k) + y * math.cos(k))


def ends(arc):
    return on_ellipse(arc, arc[4]), on_ellipse(arc, arc[5])


def arc_line(arc):
    cx, cy, r, he, sa, ea, ka = arc
    return "ci " + " ".join(num(v) for v in (cx, cy, r, sa, ea, he, ka))


def line(p, q):
    return " ".join(num(v) for v in (*p, *q))


def write(name, point1, entities):
    lines = ["hp1 %s %s" % (num(point1[0]), num(point1[1]))] + SETTINGS + entities
    with open(os.path.join(HERE, name + ".txt"), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


# Elliptic arcs of flattening 0.5, 0.25 and 2 (taller than wide), tilted 15,
# 123.4 and 271 degrees, the last two over the zero angle, joined by lines;
# walked from either end of the chain.
A = (0, 0, 20, 0.5, 180, 350, 15)
B = (60, 10, 15, 0.25, 200, 100, 123.4)
C = (110, -20, 8, 2.0, 300, 60, 271)
(a0, a1), (b0, b1), (c0, c1) = ends(A), ends(B), ends(C)
first = (a0[0] - 30, a0[1])
last = (c1[0] + 25, c1[1] + 5)
chain = [line(first, a0), arc_line(A), line(a1, b0), arc_line(B),
         line(b1, c0), arc_line(C), line(c1, last)]
write("ellipses_forward", first, chain)
write("ellipses_backward", last, chain)

# Negative flattenings (the ellipse mirrored, its parameter running
# clockwise), tilted 15 and 200 degrees; walked from either end.
N1 = (0, 0, 20, -0.5, 30, 200, 15)
N2 = (-40, 30, 12, -1.6, 250, 20, 200)
(n10, n11), (n20, n21) = ends(N1), ends(N2)
first = (n10[0] + 12, n10[1] - 7)
chain = [line(first, n10), arc_line(N1), line(n11, n20), arc_line(N2)]
write("negative_flattening_forward", first, chain)
write("negative_flattening_backward", n21, chain)

# A circle and a closed tilted ellipse, each cut at indicated point 1.
cx, cy, r = 5, -3, 17.5
write("circle_cut_at_point_1",
      (cx + r * math.cos(math.radians(37)), cy + r * math.sin(math.radians(37))),
      ["ci %s %s %s" % (num(cx), num(cy), num(r))])
E = (-12, 8, 25, 0.6, 0, 360, 33)
write("closed_ellipse_cut_at_point_1", on_ellipse(E, 112.5), [arc_line(E)])
