"""The gamble panel's scene, its three button faces and the WIN and LOSE banners."""

import random

from svglib import (Doc, circle, ellipse, group, line, path, poly, rect, shadow_text, sparkle, text,
                    SANS, SERIF)
from icons import GOLD


def panel():
    """A pirate ship in a harbour at night, 270 x 390. The gamble's controls cover the
    middle, so the scene puts its life where they leave room: the sky and mast tops above
    the card, a lighthouse on the right edge, the moonlit water and the quay below, and a
    parchment scroll behind the dark-blue "past history" caption."""
    doc = Doc(270, 390)
    doc.add(rect(0, 0, 270, 390, fill=doc.lin([(0, "#030717"), (0.45, "#0f1d48"), (0.62, "#27407a")])))
    rnd = random.Random(7)
    for _ in range(70):
        x, y = rnd.uniform(0, 270), rnd.uniform(0, 200)
        r = rnd.choice((0.5, 0.6, 0.8, 1.1))
        doc.add(circle(x, y, r, fill="#fff8dc", opacity=rnd.uniform(0.5, 1.0)))
    for x, y, s in ((20, 18, 4), (252, 120, 3.5), (8, 150, 3), (190, 12, 3)):
        doc.add(sparkle(x, y, s, "#fffbe8", 0.9))
    # Moon with a halo
    doc.add(circle(242, 40, 30, fill=doc.rad([(0, "#fff6c8", 0.45), (1, "#fff6c8", 0)])),
            circle(242, 40, 15, fill=doc.rad([(0, "#fffbea"), (1, "#f0dfa0")], 0.4, 0.4, 0.7)),
            circle(237, 36, 3, fill="#d8c48a", opacity=0.6), circle(247, 46, 2, fill="#d8c48a", opacity=0.5))
    # Town on the far shore
    town = [(0, 212)]
    rnd = random.Random(3)
    x = 0
    while x < 270:
        w = rnd.uniform(10, 22)
        h = rnd.uniform(8, 26)
        town += [(x, 212 - h), (x + w, 212 - h)]
        x += w
    town += [(270, 212), (270, 232), (0, 232)]
    doc.add(poly(town, fill="#0a1024"))
    for _ in range(26):
        doc.add(rect(rnd.uniform(2, 266), rnd.uniform(194, 226), 2, 2.5, fill="#ffcf5a", opacity=rnd.uniform(0.6, 1)))
    # Water
    doc.add(rect(0, 226, 270, 140, fill=doc.lin([(0, "#1c2f62"), (1, "#060b1e")])))
    for i in range(18):
        y = 236 + i * 7
        w = 16 + i * 2.2
        doc.add(rect(242 - w / 2 - (i % 3) * 4, y, w, 1.6, 0.8, fill="#fff3c0", opacity=0.55 - i * 0.02))
    for i in range(14):
        y = 240 + i * 9
        doc.add(path("M%d,%d q10,-3 20,0 t20,0" % (8 + (i * 37) % 200, y), fill="none", stroke="#6f8fd0",
                     stroke_width=1, opacity=0.35))
    # The ship, behind the card: hull low in the water, masts rising above the card
    hull = doc.lin([(0, "#3a2414"), (1, "#120904")])
    sail = doc.lin([(0, "#e8dcc0"), (1, "#8a7e66")])
    doc.add(line(44, 216, 12, 196, stroke="#1a0f06", stroke_width=2.5),
            path("M176,214 L176,198 L222,198 L216,214 Z", fill=hull, stroke="#050300", stroke_width=1.5),
            rect(182, 202, 6, 5, fill="#ffcf5a"), rect(194, 202, 6, 5, fill="#ffcf5a"), rect(206, 202, 6, 5, fill="#ffcf5a"),
            path("M40,214 L218,214 L202,244 L56,244 Z", fill=hull, stroke="#050300", stroke_width=1.5),
            line(48, 220, 210, 220, stroke="#c99a2e", stroke_width=1.2, opacity=0.8))
    for i in range(7):
        doc.add(circle(72 + i * 19, 226, 2.6, fill="#ffcf5a"))
    for mx, top in ((92, 52), (126, 42), (160, 58)):
        doc.add(line(mx, top, mx, 214, stroke="#1a0f06", stroke_width=3))
        for k, (y0, y1, wd) in enumerate(((top + 10, top + 48, 26), (top + 54, top + 98, 32), (top + 104, top + 150, 36))):
            doc.add(path("M%d,%d C%d,%d %d,%d %d,%d L%d,%d C%d,%d %d,%d %d,%d Z" % (
                mx - wd / 2, y0, mx - wd / 2 + 5, (y0 + y1) / 2, mx - wd / 2 + 5, (y0 + y1) / 2, mx - wd / 2, y1,
                mx + wd / 2, y1, mx + wd / 2 + 5, (y0 + y1) / 2, mx + wd / 2 + 5, (y0 + y1) / 2, mx + wd / 2, y0),
                fill=sail, stroke="#3a3020", stroke_width=1))
        doc.add(path("M%d,%d L%d,%d L%d,%d Z" % (mx, top - 12, mx + 14, top - 8, mx, top - 4), fill="#111"))
        doc.add(line(mx, top - 12, mx, top, stroke="#1a0f06", stroke_width=2))
    doc.add(group([circle(0, 0, 2.2, fill="#f2ecdc"), path("M-3,2 L3,2", stroke="#f2ecdc", stroke_width=1)],
                  transform="translate(131,38) scale(1.1)"))
    # Lighthouse on the right-hand edge
    doc.add(poly([(236, 120), (262, 120), (266, 232), (232, 232)], fill=doc.lin([(0, "#e8e0d0"), (1, "#8a8272")], 0, 0, 1, 0)),
            rect(234, 150, 30, 12, fill="#b51c1c"), rect(233, 190, 32, 12, fill="#b51c1c"),
            rect(238, 104, 22, 16, fill="#2a2420"), rect(241, 107, 16, 11, fill="#ffe27a"),
            path("M235,104 L249,92 L263,104 Z", fill="#7a1414"),
            poly([(241, 110), (170, 90), (170, 134)],
                 fill=doc.lin([(0, "#fff0a0", 0.45), (1, "#fff0a0", 0)], user=(241, 112, 170, 112))),
            circle(249, 112, 16, fill=doc.rad([(0, "#fff3b0", 0.6), (1, "#fff3b0", 0)])))
    # Lantern post on the left-hand edge
    doc.add(rect(5, 110, 4, 120, fill="#1a120a"), rect(1, 98, 12, 14, 2, fill="#2a2018"),
            rect(3, 100, 8, 10, fill="#ffcf5a"),
            circle(7, 105, 14, fill=doc.rad([(0, "#ffd27a", 0.55), (1, "#ffd27a", 0)])))
    # Quay at the bottom
    planks = doc.lin([(0, "#7a4e2a"), (1, "#3a200c")])
    doc.add(rect(0, 356, 270, 34, fill=planks))
    for i in range(0, 270, 30):
        doc.add(line(i, 356, i + 6, 390, stroke="#2a1608", stroke_width=1.2))
    doc.add(line(0, 358, 270, 358, stroke="#a0703e", stroke_width=1.5))
    for bx in (14, 256):
        doc.add(rect(bx - 6, 342, 12, 20, 3, fill="#2a1a0c", stroke="#0a0602", stroke_width=1),
                ellipse(bx, 342, 8, 3.5, fill="#4a3018"))
    doc.add(path("M20,350 C80,366 190,366 250,350", fill="none", stroke="#c9a46a", stroke_width=2.2))
    for x in (60, 200):
        doc.add(ellipse(x, 376, 12, 9, fill="#5a3414", stroke="#1a0c04", stroke_width=1),
                line(x - 12, 372, x + 12, 372, stroke="#1a0c04"), line(x - 12, 380, x + 12, 380, stroke="#1a0c04"))
    # Parchment scroll under the history caption
    parch = doc.lin([(0, "#f6e7bf"), (1, "#d9bf86")])
    doc.add(path("M34,290 L236,290 C240,296 240,318 236,324 L34,324 C30,318 30,296 34,290 Z", fill=parch,
                 stroke="#6b4a1a", stroke_width=1.5),
            ellipse(32, 307, 6, 18, fill="#c9a46a", stroke="#6b4a1a", stroke_width=1.5),
            ellipse(238, 307, 6, 18, fill="#c9a46a", stroke="#6b4a1a", stroke_width=1.5))
    # a gilt rim sets the panel off from the black reel windows around it
    doc.add(rect(1, 1, 268, 388, 4, fill="none", stroke=doc.lin(GOLD, 0, 0, 1, 1), stroke_width=2.5),
            rect(3.5, 3.5, 263, 383, 3, fill="none", stroke="#3a2008", stroke_width=1, opacity=0.8))
    return doc


def _face(w, h, fill_stops, word, text_fill, size, rim="#f2c230", family=SANS):
    doc = Doc(w, h)
    doc.add(rect(0.5, 0.5, w - 1, h - 1, h / 2.0 - 1, fill=doc.lin(GOLD, 0, 0, 0, 1)),
            rect(2, 2, w - 4, h - 4, h / 2.0 - 2.5, fill=doc.lin(fill_stops, 0, 0, 0, 1)),
            path("M%s,%s C%s,4 %s,4 %s,%s" % (6, h / 2.0 - 1, w * 0.3, w * 0.7, w - 6, h / 2.0 - 1), fill="none",
                 stroke="#ffffff", stroke_width=1.2, opacity=0.35),
            shadow_text(w / 2.0, h / 2.0 + size * 0.36, word, size, text_fill, family=family, dx=1, dy=1.2))
    return doc


def win_banner():
    doc = Doc(150, 30)
    doc.add(path("M2,4 L20,4 L14,15 L20,26 L2,26 L8,15 Z", fill="#0d5a24", stroke="#f2c230", stroke_width=1),
            path("M148,4 L130,4 L136,15 L130,26 L148,26 L142,15 Z", fill="#0d5a24", stroke="#f2c230", stroke_width=1),
            rect(16, 1, 118, 28, 5, fill=doc.lin(GOLD, 0, 0, 0, 1)),
            rect(18.5, 3.5, 113, 23, 4, fill=doc.lin([(0, "#2fb450"), (1, "#0b4a1c")])),
            sparkle(30, 15, 6, "#fff6c0"), sparkle(120, 15, 6, "#fff6c0"),
            shadow_text(75, 24, "WIN", 22, "#fff0a0", family=SERIF, halo="#6a4606", halo_w=1.1))
    return doc


def lose_banner():
    doc = Doc(150, 30)
    doc.add(path("M2,4 L20,4 L14,15 L20,26 L2,26 L8,15 Z", fill="#3a0404", stroke="#8a8a90", stroke_width=1),
            path("M148,4 L130,4 L136,15 L130,26 L148,26 L142,15 Z", fill="#3a0404", stroke="#8a8a90", stroke_width=1),
            rect(16, 1, 118, 28, 5, fill=doc.lin([(0, "#d8d8de"), (1, "#5a5a62")])),
            rect(18.5, 3.5, 113, 23, 4, fill=doc.lin([(0, "#b0141c"), (1, "#3a0204")])))
    for cx in (30, 120):
        doc.add(group([circle(0, 0, 6.5, fill="#efe6d0"), circle(-2.4, -0.8, 1.8, fill="#3a0204"),
                       circle(2.4, -0.8, 1.8, fill="#3a0204"), rect(-3, 4, 6, 4, 1, fill="#efe6d0")],
                      transform="translate(%d,14)" % cx))
    doc.add(shadow_text(75, 24, "LOSE", 22, "#f4f0e6", family=SERIF, halo="#1a0000", halo_w=1.1))
    return doc


def all_pictures():
    return [
        ("gamble/panel", panel()),
        ("gamble/red", _face(64, 26, [(0, "#ff4a4a"), (0.5, "#d01020"), (1, "#7a0008")], "RED", "#fff4c0", 15)),
        ("gamble/black", _face(64, 26, [(0, "#7a3a7a"), (0.5, "#400040"), (1, "#1a001a")], "BLACK", "#f0e6ff", 13)),
        ("gamble/takewin", _face(100, 26, [(0, "#3fc060"), (0.5, "#138a34"), (1, "#064a18")], "TAKE WIN",
                                 "#fff4b0", 14)),
        ("gamble/win", win_banner()),
        ("gamble/lose", lose_banner()),
    ]
