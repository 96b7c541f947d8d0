"""The jackpot board, the three looks of its running token and the twelve prize banners."""

import math
import random

from svglib import (Doc, circle, ellipse, group, line, path, poly, polyline, rect, shadow_text, sparkle,
                    star, text, SERIF, SANS)
from icons import GOLD, jolly_roger, sym_scatter, place

BOARD_W, BOARD_H = 675, 380
COL_W, ROW_H = BOARD_W / 6.0, BOARD_H / 4.0

# Fields clockwise from the top-left square, as (column, row) of a 6 x 4 grid, with
# their prizes; the token's places on the board line up with these squares.
FIELDS = [
    ((0, 0), "x20"), ((1, 0), "x10"), ((2, 0), "x20"), ((3, 0), "grand"), ((4, 0), "x10"), ((5, 0), "minor"),
    ((5, 1), "x10"), ((5, 2), "x30"),
    ((5, 3), "x20"), ((4, 3), "x10"), ((3, 3), "minor"), ((2, 3), "x10"), ((1, 3), "major"), ((0, 3), "x10"),
    ((0, 2), "x20"), ((0, 1), "x30"),
]

STYLE = {
    # fill stops, rim, main text colour, caption colour
    "x10": ([(0, "#2d5fa0"), (1, "#0d2348")], "#d9b24a", "#ffe27a", "#cfe0ff"),
    "x20": ([(0, "#2b8a68"), (1, "#0a3a2a")], "#d9b24a", "#ffe27a", "#d8ffe8"),
    "x30": ([(0, "#8a48b0"), (1, "#34104e")], "#d9b24a", "#ffe27a", "#f0dcff"),
    "minor": ([(0, "#5a6270"), (1, "#14171c")], "#e6e9f0", "#ffffff", "#d8dde8"),
    "major": ([(0, "#d0202a"), (1, "#560408")], "#f2c230", "#ffe27a", "#ffe0d0"),
    "grand": ([(0, "#fff0a0"), (0.5, "#f2c230"), (1, "#a06a08")], "#fff8d0", "#0c2a9a", "#3a1a00"),
}


def field_rect(col, row):
    return col * COL_W + 3, row * ROW_H + 3, COL_W - 6, ROW_H - 6


def _field(doc, col, row, kind):
    x, y, w, h = field_rect(col, row)
    fill, rim, main, cap = STYLE[kind]
    cx, cy = x + w / 2.0, y + h / 2.0
    out = [rect(x + 2, y + 3, w, h, 9, fill="#2a1606", opacity=0.45),
           rect(x, y, w, h, 9, fill=doc.lin(GOLD, 0, 0, 1, 1) if kind != "minor" else doc.lin(
               [(0, "#ffffff"), (0.5, "#b8bec8"), (1, "#5a606a")], 0, 0, 1, 1)),
           rect(x + 3.5, y + 3.5, w - 7, h - 7, 6.5, fill=doc.lin(fill, 0, 0, 0, 1)),
           rect(x + 6, y + 6, w - 12, h - 12, 5, fill="none", stroke=rim, stroke_width=0.8, opacity=0.7),
           path("M%s,%s C%s,%s %s,%s %s,%s L%s,%s L%s,%s Z" % tuple(round(v, 1) for v in (
               x + 6, y + h * 0.42, x + w * 0.35, y + h * 0.30, x + w * 0.65, y + h * 0.30, x + w - 6, y + h * 0.42,
               x + w - 6, y + 6, x + 6, y + 6)), fill="#ffffff", opacity=0.13)]
    if kind.startswith("x"):
        mult = kind[1:]
        out += [shadow_text(cx, cy - 11, "BET", 15, cap, family=SERIF, dx=1, dy=1.2),
                shadow_text(cx, cy + 22, "X " + mult, 31, main, family=SERIF, dx=1.5, dy=2)]
    else:
        name = kind.upper()
        if kind == "grand":
            out.append(circle(cx, cy, 40, fill=doc.rad([(0, "#ffffff", 0.7), (1, "#ffffff", 0)])))
            out += [text(cx, cy + 6, name, 20, SERIF, fill=main),
                    text(cx, cy + 25, "JACKPOT", 13, SERIF, fill=cap)]
            out += [sparkle(x + 14, y + 14, 6, "#ffffff"), sparkle(x + w - 13, y + h - 13, 5, "#ffffff")]
        else:
            out += [shadow_text(cx, cy + 6, name, 20, main, family=SERIF, dx=1.2, dy=1.5),
                    shadow_text(cx, cy + 25, "JACKPOT", 13, cap, family=SERIF, dx=1, dy=1.2)]
        out.append(group(jolly_roger(doc, fill="#f4ecd6" if kind != "grand" else "#5a3a08"),
                         transform="translate(%s,%s) scale(0.2)" % (cx - 10, y + 7)))
    return out


def compass(doc, cx, cy, r):
    out = [circle(cx, cy, r, fill="#f4e4b8", stroke="#6b4a1a", stroke_width=1.5),
           circle(cx, cy, r * 0.82, fill="none", stroke="#6b4a1a", stroke_width=0.8)]
    for k in range(8):
        rr = r * (0.95 if k % 2 == 0 else 0.6)
        a = math.radians(k * 45 - 90)
        b1, b2 = math.radians(k * 45 - 90 - 20), math.radians(k * 45 - 90 + 20)
        inner = r * 0.18
        tip = (cx + rr * math.cos(a), cy + rr * math.sin(a))
        out.append(poly([tip, (cx + inner * math.cos(b1), cy + inner * math.sin(b1)), (cx, cy)],
                        fill="#7a1a10" if k % 2 == 0 else "#3a2a14"))
        out.append(poly([tip, (cx + inner * math.cos(b2), cy + inner * math.sin(b2)), (cx, cy)],
                        fill="#d9a84a" if k % 2 == 0 else "#8a6a3a"))
    out += [circle(cx, cy, r * 0.12, fill="#d9b24a", stroke="#6b4a1a", stroke_width=1),
            text(cx, cy - r - 3, "N", r * 0.42, SERIF, fill="#5a2a10")]
    return out


def board():
    doc = Doc(BOARD_W, BOARD_H)
    doc.add(rect(0, 0, BOARD_W, BOARD_H, fill=doc.lin([(0, "#f3e2b4"), (0.5, "#e8cf94"), (1, "#d5b06a")], 0, 0, 1, 1)),
            rect(0, 0, BOARD_W, BOARD_H, fill=doc.rad([(0, "#ffffff", 0), (0.7, "#8a5a20", 0.12), (1, "#4a2a08", 0.6)])))
    rnd = random.Random(11)
    for _ in range(30):
        doc.add(ellipse(rnd.uniform(0, BOARD_W), rnd.uniform(0, BOARD_H), rnd.uniform(6, 26), rnd.uniform(4, 14),
                        fill="#8a5a20", opacity=rnd.uniform(0.04, 0.1)))
    # Centre panel: a treasure map with the title; the middle band stays calm because the
    # prize banner and the prize label are shown there.
    px, py, pw, ph = COL_W + 6, ROW_H + 6, COL_W * 4 - 12, ROW_H * 2 - 12
    doc.add(rect(px + 3, py + 4, pw, ph, 10, fill="#3a2006", opacity=0.35),
            rect(px, py, pw, ph, 10, fill=doc.lin([(0, "#6b3e1a"), (1, "#3a200a")], 0, 0, 0, 1)),
            rect(px + 5, py + 5, pw - 10, ph - 10, 7,
                 fill=doc.lin([(0, "#fbf0cf"), (0.6, "#f1dca6"), (1, "#e2c384")], 0, 0, 0, 1),
                 stroke="#d9b24a", stroke_width=1.5))
    # faint coastline and sea hatching on the map
    doc.add(path("M130,250 C170,236 200,262 240,252 C280,242 300,266 340,258 C380,250 420,268 470,254 "
                 "C500,246 530,258 548,250", fill="none", stroke="#6b8aa0", stroke_width=1.2, opacity=0.55))
    for i in range(6):
        doc.add(path("M%d,%d q8,-3 16,0 t16,0" % (200 + i * 52, 268 - (i % 2) * 4), fill="none", stroke="#6b8aa0",
                     stroke_width=1, opacity=0.5))
    doc.add(*compass(doc, px + 40, py + 140, 24))
    # island with a palm and the X, bottom right of the map
    doc.add(ellipse(510, 258, 34, 10, fill="#c9a060", stroke="#6b4a1a", stroke_width=1),
            path("M512,256 C514,238 510,226 504,214", fill="none", stroke="#5a3a1a", stroke_width=3),
            path("M504,214 C494,208 484,212 478,220 C488,214 496,214 504,214 C498,206 490,202 480,204 "
                 "C492,206 500,210 504,214 C510,204 520,202 530,206 C520,206 510,210 504,214 "
                 "C514,212 524,216 530,224 C520,218 512,216 504,214 Z", fill="#2a6a2a"),
            path("M524,250 L534,260 M534,250 L524,260", stroke="#c0141c", stroke_width=3.5, stroke_linecap="round"))
    doc.add(path("M%s,%s C230,286 300,238 370,262 C420,278 470,274 520,258" % (px + 66, py + 146), fill="none",
                 stroke="#a0201a", stroke_width=2, stroke_dasharray="5,4", opacity=0.75))
    # title
    tx = BOARD_W / 2.0
    doc.add(shadow_text(tx, 143, "TREASURE JACKPOT", 36, doc.lin([(0, "#c0141c"), (1, "#5a0408")], user=(0, 113, 0, 145)),
                        shadow="#d9a84a", dx=1.5, dy=2, sop=0.9, family=SERIF))
    for sx in (tx - 196, tx + 196):
        doc.add(group(jolly_roger(doc), transform="translate(%s,112) scale(0.3)" % (sx - 15)))
    doc.add(text(tx, 163, "THE BALL STOPS ON YOUR PRIZE", 11, SERIF, fill="#6b3e1a"))
    doc.add(place(sym_scatter(doc), 418, 226, 46))
    for (col, row), kind in FIELDS:
        doc.add(*_field(doc, col, row, kind))
    return doc


def token(look):
    """Look 1..3 of the running token: a gilt ship's wheel rim, turned 15 degrees further
    at each look, hollow so that the prize of the square stays readable through it."""
    doc = Doc(120, 120)
    cx, cy = 58.0, 59.0
    turn = (look - 1) * 15
    gold = doc.lin(GOLD, 0, 0, 1, 1)
    doc.add(circle(cx, cy, 56, fill=doc.rad([(0, "#fff2a0", 0), (0.72, "#fff2a0", 0.05), (0.82, "#ffd040", 0.55),
                                             (1, "#ffb000", 0)])))
    spokes = []
    for k in range(8):
        spokes.append(group([rect(-2.5, -53, 5, 12, 2, fill=gold, stroke="#5a3a08", stroke_width=1),
                             circle(0, -53, 4.5, fill=gold, stroke="#5a3a08", stroke_width=1)],
                            transform="rotate(%d)" % (k * 45)))
    doc.add(group(spokes, transform="translate(%s,%s) rotate(%d)" % (cx, cy, turn)))
    doc.add(circle(cx, cy, 44, fill="#fff6c0", fill_opacity=0.12, stroke="#5a3a08", stroke_width=9),
            circle(cx, cy, 44, fill="none", stroke=gold, stroke_width=6.5))
    for k in range(8):
        a = math.radians(k * 45 + turn + 22.5)
        doc.add(circle(cx + 44 * math.cos(a), cy + 44 * math.sin(a), 1.6, fill="#5a3a08"))
    a = math.radians(turn * 2 - 60)
    doc.add(sparkle(cx + 44 * math.cos(a), cy + 44 * math.sin(a), 9, "#ffffff"))
    return doc


BANNERS = {
    # plate stops, rim stops, text stops, label
    "minor": ([(0, "#1a8a72"), (1, "#04352a")], [(0, "#ffffff"), (0.5, "#b8c0cc"), (1, "#5a626e")],
              [(0, "#ffffff"), (1, "#d4dce8")], "MINOR JACKPOT WON!"),
    "major": ([(0, "#d8202a"), (1, "#4a0206")], GOLD, [(0, "#fff8c8"), (1, "#f2b820")], "MAJOR JACKPOT WON!"),
    "grand": ([(0, "#3a3ac8"), (1, "#0a0a44")], [(0, "#ffffff"), (0.3, "#fff0a0"), (0.6, "#f2c230"), (1, "#9a6a08")],
              [(0, "#fffbe0"), (0.5, "#ffe060"), (1, "#e89a10")], "GRAND JACKPOT WON!"),
}


def banner(kind, frame):
    """Frame 0..3 of a prize banner; the glow breathes and the glints travel so that
    cycling the four frames sparkles."""
    plate, rim, ink, label = BANNERS[kind]
    doc = Doc(443, 57)
    glow = (0.35, 0.6, 0.9, 0.6)[frame]
    doc.add(rect(6, 0, 431, 57, 14, fill="#fff2a0" if kind != "minor" else "#e8f4ff", opacity=glow * 0.35))
    ribbon = rim[len(rim) // 2][1]
    for side in (1, -1):
        x0 = 0 if side == 1 else 443
        doc.add(poly([(x0, 12), (x0 + side * 46, 12), (x0 + side * 46, 52), (x0, 52), (x0 + side * 12, 32)],
                     fill=plate[-1][1], stroke=ribbon, stroke_width=1.5))
    doc.add(rect(22, 3, 399, 51, 11, fill=doc.lin(rim, 0, 0, 0, 1)),
            rect(26.5, 7.5, 390, 42, 8, fill=doc.lin(plate, 0, 0, 0, 1)),
            rect(31, 11, 381, 34, 6, fill="none", stroke=ribbon, stroke_width=0.8, opacity=0.7),
            path("M30,26 C140,14 300,14 413,26 L413,10 L30,10 Z", fill="#ffffff", opacity=0.16))
    # a band of light sweeping across the plate from frame to frame
    sweep = 60 + frame * 100
    doc.add(ellipse(sweep, 28, 46, 16, fill=doc.rad([(0, "#ffffff", 0.3), (1, "#ffffff", 0)])))
    size = 27
    doc.add(shadow_text(221.5, 38, label, size, doc.lin(ink, user=(0, 16, 0, 42)), shadow="#000000", dx=1.6, dy=2,
                        sop=0.8, family=SERIF))
    rnd = random.Random(kind)
    # glints sit on the rim and the plate's ends, never across the words
    spots = [(rnd.uniform(34, 410), rnd.choice((rnd.uniform(5, 10), rnd.uniform(47, 52)))) for _ in range(10)]
    spots += [(44, 28), (399, 28)]
    for i, (x, y) in enumerate(spots):
        if i % 4 == frame:
            doc.add(sparkle(x, y, 7 if kind == "grand" else 6, "#ffffff"))
        elif (i + 1) % 4 == frame:
            doc.add(sparkle(x, y, 3.5, "#fff6c0", 0.7))
    for cx in (16, 427):
        doc.add(poly(star(cx, 32, 8 + frame % 2 * 2, 3.5), fill=doc.lin(GOLD, 0, 0, 0, 1), stroke="#5a3a08",
                     stroke_width=0.8))
    return doc


def all_pictures():
    out = [("jackpot/board", board())]
    for look in (1, 2, 3):
        out.append(("jackpot/ball%d" % look, token(look)))
    n = 1
    for kind in ("minor", "major", "grand"):
        for frame in range(4):
            out.append(("jackpotwin/%d" % n, banner(kind, frame)))
            n += 1
    return out
