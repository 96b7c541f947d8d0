"""The pay-table window's picture."""

import os

from svglib import Doc, circle, embed, group, line, path, poly, rect, shadow_text, text, SANS, SERIF
from icons import GOLD, SYMBOLS, place

# The reel symbols' own pictures, so that the pay schedule shows exactly what the reels
# show; the small drawings of icons.py stand in for any that is missing.
SYMBOL_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets",
                                           "pictures", "symbol"))


def symbol(doc, name, x, y, size):
    if name == "crossedflag":
        flag = symbol(doc, "jackpotflag", x, y, size)
        k = size / 100.0
        cross = group([path("M18,18 L82,82 M82,18 L18,82", stroke="#ffffff", stroke_width=13, stroke_linecap="round",
                            opacity=0.6),
                       path("M18,18 L82,82 M82,18 L18,82", stroke="#d0101a", stroke_width=9, stroke_linecap="round")],
                      transform="translate(%s,%s) scale(%s)" % (x, y, k))
        return flag + "\n" + cross
    pic = embed(doc, os.path.join(SYMBOL_DIR, name + ".svg"), x, y, size, "s_" + name)
    return pic if pic is not None else place(SYMBOLS[name](doc), x, y, size)

# What the game pays for one coin per line, in the order the pay schedule shows them.
LINE_PAYS = [
    [("captain", 300, 600, 1500), ("blackship", 50, 100, 300), ("bandanaskull", 30, 75, 125), ("tanflag", 20, 50, 75)],
    [("shipcutlass", 20, 50, 75), ("coins", 15, 25, 50), ("parrot", 10, 25, 50), ("pistol", 10, 15, 50)],
    [("cannon", 5, 10, 50), ("treasuremap", 5, 10, 50)],
]
SCATTER_PAYS = [(2, 1), (3, 5), (4, 10), (5, 20)]  # scatters in view: times the total bet
FREE_GAMES = [(3, 10), (4, 15), (5, 20)]  # scatters in view: free games that follow

W, H = 508, 510
TILE_W, TILE_H, GAP, MARGIN = 117.5, 84, 6, 10


def _tile(doc, x, y, name, pays):
    out = [rect(x + 1.5, y + 2, TILE_W, TILE_H, 7, fill="#000000", opacity=0.45),
           rect(x, y, TILE_W, TILE_H, 7, fill=doc.lin(GOLD, 0, 0, 1, 1)),
           rect(x + 2.5, y + 2.5, TILE_W - 5, TILE_H - 5, 5, fill=doc.lin([(0, "#fbf0cf"), (1, "#e2c384")], 0, 0, 0, 1)),
           rect(x + 2.5, y + 2.5, TILE_W - 5, 13, 4, fill="#7a0c12"),
           text(x + TILE_W / 2.0, y + 12.5, "1 COIN PAYS", 9, SANS, fill="#ffe27a"),
           symbol(doc, name, x + 3, y + 18, 62)]
    for i, (count, pay) in enumerate(zip((5, 4, 3), reversed(pays))):
        by = y + 34 + i * 19
        out += [text(x + 66, by, "%d:" % count, 11, SANS, fill="#5a3a1a", anchor="start"),
                text(x + TILE_W - 5, by, str(pay), 15, SANS, fill="#8a0c12", anchor="end")]
    return out


def paytable():
    doc = Doc(W, H)
    doc.add(rect(0, 0, W, H, fill=doc.lin([(0, "#0e2250"), (1, "#040a1c")], 0, 0, 0, 1)),
            rect(2, 2, W - 4, H - 4, 6, fill="none", stroke=doc.lin(GOLD, 0, 0, 1, 1), stroke_width=3),
            rect(6, 6, W - 12, H - 12, 4, fill="none", stroke="#6b4a1a", stroke_width=1))
    # title
    doc.add(path("M110,10 L398,10 L410,24 L398,38 L110,38 L98,24 Z", fill=doc.lin([(0, "#a0141c"), (1, "#4a0408")], 0, 0, 0, 1),
                 stroke="#f2c230", stroke_width=1.5),
            shadow_text(W / 2.0, 32, "BRACKMOOR PAY TABLE", 21, "#ffe27a", family=SERIF, dx=1.2, dy=1.5))
    # wild and free games
    box_y, box_h = 44, 62
    for bx in (MARGIN, W / 2.0 + 4):
        doc.add(rect(bx, box_y, W / 2.0 - 14, box_h, 6, fill="#0a1838", stroke="#d9b24a", stroke_width=1.5))
    doc.add(symbol(doc, "wild", MARGIN + 5, box_y + 4, 54),
            text(MARGIN + 66, box_y + 19, "WILD", 16, SERIF, fill="#ffe27a", anchor="start"),
            text(MARGIN + 66, box_y + 36, "substitutes for every symbol", 11, SANS, fill="#ffffff", anchor="start",
                 weight="normal"),
            text(MARGIN + 66, box_y + 51, "except the SCATTER", 11, SANS, fill="#ffffff", anchor="start",
                 weight="normal"))
    fx = W / 2.0 + 4
    doc.add(symbol(doc, "scatter", fx + 5, box_y + 4, 54),
            text(fx + 66, box_y + 16, "FREE GAMES", 14, SERIF, fill="#ffe27a", anchor="start"))
    for i, (scatters, games) in enumerate(FREE_GAMES):
        doc.add(text(fx + 66, box_y + 31 + i * 13, "%d SCATTERS = %d FREE GAMES" % (scatters, games), 10.5, SANS,
                     fill="#ffffff", anchor="start"))
    # the line symbols
    y = 112
    for row in LINE_PAYS:
        for i, (name, p3, p4, p5) in enumerate(row):
            doc.add(*_tile(doc, MARGIN + i * (TILE_W + GAP), y, name, (p3, p4, p5)))
        y += TILE_H + GAP
    # the scatter, without a tile frame, beside the last row
    sx, sy = MARGIN + 2 * (TILE_W + GAP), 112 + 2 * (TILE_H + GAP)
    doc.add(symbol(doc, "scatter", sx + 2, sy + 9, 66),
            text(sx + 74, sy + 14, "SCATTER PAYS", 13, SERIF, fill="#ffe27a", anchor="start"))
    for i, (count, times) in enumerate(SCATTER_PAYS):
        by = sy + 31 + i * 14
        doc.add(text(sx + 74, by, "%d SCATTERS" % count, 10.5, SANS, fill="#ffffff", anchor="start"),
                text(sx + 236, by, "%d x TOTAL BET" % times, 10.5, SANS, fill="#ffe27a", anchor="end"))
    doc.add(text(sx + 155, sy + 80, "scatters pay anywhere in view", 9, SANS, fill="#c8d4f0",
                 weight="normal"))
    # jackpot note and its three tiles
    ny = 386
    doc.add(line(20, ny - 3, W - 20, ny - 3, stroke="#d9b24a", stroke_width=0.8, opacity=0.6),
            text(W / 2.0, ny + 10, "3 JACKPOT FLAGS on reels 1, 2 and 3 start the JACKPOT FEATURE.", 12.5, SANS,
                 fill="#ffffff"),
            text(W / 2.0, ny + 27, "The LOGO on reel 3 turns into a JACKPOT FLAG or a CROSSED-OUT FLAG.", 11.5, SANS,
                 fill="#ffe27a", weight="normal"))
    ty, ts = 424, 72
    for tx, name in ((14, "logotile"), (114, "jackpotflag"), (214, "crossedflag")):
        doc.add(rect(tx, ty, ts, ts, 6, fill=doc.lin(GOLD, 0, 0, 1, 1)),
                rect(tx + 2.5, ty + 2.5, ts - 5, ts - 5, 4, fill=doc.lin([(0, "#fbf0cf"), (1, "#e2c384")], 0, 0, 0, 1)),
                symbol(doc, name, tx + 5, ty + 5, ts - 10))
    doc.add(path("M90,460 L104,460 L104,454 L111,462 L104,470 L104,464 L90,464 Z", fill="#ffe27a"),
            text(200, 466, "or", 12, SERIF, fill="#ffe27a"))
    doc.add(text(400, 438, "Line pays are for 1 coin per line,", 10.5, SANS, fill="#c8d4f0", weight="normal"),
            text(400, 452, "multiplied by the coins bet per line.", 10.5, SANS, fill="#c8d4f0", weight="normal"))
    return doc


def all_pictures():
    return [("side/paytable", paytable())]
