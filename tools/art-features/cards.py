"""The gamble's cards: four aces, the back, the suit icons and the peel frames."""

import math

from svglib import Doc, circle, group, line, path, poly, rect, text, SERIF
from icons import GOLD, SUIT_ORDER, SUIT_RED, jolly_roger, crossed_swords, suit

W, H = 103, 156
RED = "#c8102e"
BLACK = "#141414"


def _clip_segment(x1, y1, x2, y2, box):
    """Liang-Barsky: the part of a segment inside box (x0, y0, x1, y1), or None."""
    bx0, by0, bx1, by1 = box
    dx, dy = x2 - x1, y2 - y1
    t0, t1 = 0.0, 1.0
    for p, q in ((-dx, x1 - bx0), (dx, bx1 - x1), (-dy, y1 - by0), (dy, by1 - y1)):
        if p == 0:
            if q < 0:
                return None
            continue
        r = q / p
        if p < 0:
            t0 = max(t0, r)
        else:
            t1 = min(t1, r)
        if t0 > t1:
            return None
    return (x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy)


def back_elements(doc):
    """The card back. It holds no pure white, since white is the overlay's see-through colour."""
    out = [rect(0.5, 0.5, W - 1, H - 1, 7, fill=doc.lin([(0, "#8e1220"), (1, "#3c0509")], 0, 0, 1, 1),
                stroke="#2a0306", stroke_width=1),
           rect(4, 4, W - 8, H - 8, 5, fill="none", stroke=doc.lin(GOLD, 0, 0, 1, 1), stroke_width=2)]
    box = (9, 9, W - 9, H - 9)
    out.append(rect(9, 9, W - 18, H - 18, 3, fill=doc.lin([(0, "#15305e"), (1, "#08142c")], 0, 0, 0, 1)))
    for k in range(-20, 30):
        c = k * 9.0
        a = _clip_segment(0, c, 200, c + 200, box)
        b = _clip_segment(0, c, 200, c - 200, box)
        for s in (a, b):
            if s:
                out.append(line(*s, stroke="#d9b24a", stroke_width=0.7, opacity=0.35))
    out.append(rect(9, 9, W - 18, H - 18, 3, fill="none", stroke="#d9b24a", stroke_width=1))
    cx, cy = W / 2.0, H / 2.0
    out += [circle(cx, cy, 33, fill="#08142c", opacity=0.8),
            circle(cx, cy, 31, fill=doc.rad([(0, "#b0202a"), (1, "#4a0609")]),
                   stroke=doc.lin(GOLD, 0, 0, 1, 1), stroke_width=3.5),
            circle(cx, cy, 26, fill="none", stroke="#d9b24a", stroke_width=0.8, stroke_dasharray="2,2")]
    out.append(group(jolly_roger(doc, fill=doc.lin([(0, "#f6ecd2"), (1, "#c9b994")], 0, 0, 0, 1)),
                     transform="translate(%s,%s) scale(0.44)" % (cx - 22, cy - 24)))
    for (x, y) in ((18, 18), (W - 18, 18), (18, H - 18), (W - 18, H - 18)):
        out.append(poly([(x, y - 6), (x + 2, y - 2), (x + 6, y), (x + 2, y + 2), (x, y + 6), (x - 2, y + 2),
                         (x - 6, y), (x - 2, y - 2)], fill="#f2c230"))
    out += [rect(cx - 34, 118, 68, 13, 3, fill="#5a070c", stroke="#d9b24a", stroke_width=1),
            text(cx, 128, "BRACKMOOR", 9, SERIF, fill="#f2d27a"),
            rect(cx - 34, 25, 68, 13, 3, fill="#5a070c", stroke="#d9b24a", stroke_width=1),
            text(cx, 35, "JOLLY ROGER", 8, SERIF, fill="#f2d27a")]
    return out


def card_back():
    doc = Doc(W, H)
    doc.add(*back_elements(doc))
    return doc


def card_face(name):
    doc = Doc(W, H)
    colour = RED if SUIT_RED[name] else BLACK
    cx = W / 2.0
    doc.add(rect(0.5, 0.5, W - 1, H - 1, 7, fill=doc.lin([(0, "#fffdf6"), (1, "#f1e8d2")], 0, 0, 1, 1),
                 stroke="#7a6a4a", stroke_width=1),
            rect(5, 5, W - 10, H - 10, 4, fill="none", stroke="#c9a24a", stroke_width=1.2,
                 stroke_dasharray="3,1.5"))
    # A faint compass and crossed cutlasses behind the pip give the ace a pirate flavour.
    doc.add(circle(cx, 80, 36, fill="none", stroke="#c9a24a", stroke_width=1.2, opacity=0.6),
            circle(cx, 80, 31, fill="none", stroke="#c9a24a", stroke_width=0.6, opacity=0.6))
    for k in range(16):
        long_ray = k % 2 == 0
        doc.add(line(cx, 80 - 36, cx, 80 - (41 if long_ray else 38), stroke="#c9a24a", stroke_width=1.2,
                     opacity=0.7, transform="rotate(%s %s 80)" % (k * 22.5, cx)))
    doc.add(group(crossed_swords("#b9a26a"), transform="translate(%s,%s) scale(0.8)" % (cx - 40, 38), opacity=0.45))
    doc.add(group([suit(name, colour, stroke="#000" if not SUIT_RED[name] else "#6a0010", stroke_width=1.5)],
                  transform="translate(%s,%s) scale(0.54)" % (cx - 27, 80 - 27)))
    corner = [text(11, 22, "A", 19, SERIF, fill=colour),
              group([suit(name, colour)], transform="translate(4,26) scale(0.14)")]
    doc.add(group(corner), group(corner, transform="rotate(180 %s %s)" % (W / 2.0, H / 2.0)))
    return doc


def suit_icon(name):
    doc = Doc(50, 50)
    red = SUIT_RED[name]
    doc.add(rect(1, 1, 48, 48, 6, fill=doc.lin(GOLD, 0, 0, 1, 1)),
            rect(3.5, 3.5, 43, 43, 4, fill=doc.rad([(0, "#34558f"), (1, "#0a1630")])))
    if red:
        body = suit(name, doc.lin([(0, "#ff4a4a"), (1, "#a00818")]), stroke="#ffd36a", stroke_width=5)
    else:
        body = suit(name, doc.lin([(0, "#3a3a3e"), (1, "#050505")]), stroke="#e8e8ee", stroke_width=5)
    doc.add(group([body], transform="translate(9,9) scale(0.32)"),
            path("M6,8 C16,4 34,4 44,8 L44,14 C34,10 16,10 6,14 Z", fill="#ffffff", opacity=0.12))
    return doc


def _clip_poly(points, a, b, c):
    """Keeps the part of a polygon where a*x + b*y <= c (Sutherland-Hodgman, one edge)."""
    out = []
    n = len(points)
    for i in range(n):
        p, q = points[i], points[(i + 1) % n]
        fp = a * p[0] + b * p[1] - c
        fq = a * q[0] + b * q[1] - c
        if fp <= 0:
            out.append(p)
        if (fp < 0 < fq) or (fq < 0 < fp):
            t = fp / (fp - fq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


def reveal_frame(step, steps=15):
    """Frame `step` (0 whole back .. steps-1 a small corner): the back peeled from the top-left.

    White is see-through when the frame lies on the face, so the uncovered part is pure
    white and the folded flap is cream, never white."""
    doc = Doc(W, H)
    doc.add(rect(0, 0, W, H, fill="#ffffff"))
    doc.add(*back_elements(doc))
    if step == 0:
        return doc
    # The fold runs along x/W + y/H = t and moves towards the bottom-right corner.
    t = 0.12 + 1.58 * (step - 1) / (steps - 2)
    a, b = 1.0 / W, 1.0 / H
    c = t
    card = [(0, 0), (W, 0), (W, H), (0, H)]
    uncovered = _clip_poly(card, a, b, c)
    doc.add(poly(uncovered, fill="#ffffff"))
    # The flap: a band of the peeled sheet next to the fold, mirrored over onto the back.
    band = min(0.1, 0.25 * (2.0 - t))
    strip = _clip_poly(_clip_poly(card, -a, -b, -(c - band)), a, b, c)
    nn = a * a + b * b
    flap = []
    for x, y in strip:
        d = (a * x + b * y - c) / nn
        flap.append((x - 2 * d * a, y - 2 * d * b))
    for ea, eb, ec in ((-1, 0, 0), (1, 0, W), (0, -1, 0), (0, 1, H)):
        if len(flap) >= 3:
            flap = _clip_poly(flap, ea, eb, ec)
    if len(flap) >= 3:
        # Fold line end points, for the shadow and the gradient across the flap.
        fx0, fy0 = (c / a, 0.0) if c / a <= W else (W, (c - a * W) / b)
        fx1, fy1 = (0.0, c / b) if c / b <= H else ((c - b * H) / a, H)
        shade = [(x + 3, y + 3) for x, y in flap]
        doc.add(poly(shade, fill="#000000", opacity=0.3))
        mx, my = (fx0 + fx1) / 2.0, (fy0 + fy1) / 2.0
        ux, uy = a / math.sqrt(nn), b / math.sqrt(nn)
        reach = band / math.sqrt(nn)
        doc.add(poly(flap, fill=doc.lin([(0, "#f6eedb"), (0.55, "#ddd0b0"), (1, "#b7a682")],
                                        user=(mx, my, mx + ux * reach, my + uy * reach)),
                     stroke="#8a7a5a", stroke_width=0.8))
        doc.add(line(fx0, fy0, fx1, fy1, stroke="#f6eedb", stroke_width=1.2))
    return doc


def all_cards():
    """(key, Doc) for imagelistcards 1..24."""
    out = []
    for i, name in enumerate(SUIT_ORDER):
        out.append(("imagelistcards/%d" % (i + 1), card_face(name)))
    out.append(("imagelistcards/5", card_back()))
    for i, name in enumerate(SUIT_ORDER):
        out.append(("imagelistcards/%d" % (i + 6), suit_icon(name)))
    for s in range(15):
        out.append(("imagelistcards/%d" % (10 + s), reveal_frame(s)))
    return out
