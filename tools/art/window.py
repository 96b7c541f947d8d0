"""The main window's pictures: background, button bar and buttons, banners and icon."""

from svgkit import Svg, path, rect, circle, ellipse, line, polygon, text, outlined_text
import symbols

# Reel windows (left edges, top, size) in layout pixels.
REEL_LEFTS = (68.33, 202.6, 339.6, 474.93, 610.93)
REEL_TOP = 48.67
REEL_W, REEL_H = 125, 375
# Rows of the line markers, top edges in pixels.
MARKER_TOPS = [t / 15 for t in (765, 1215, 1650, 2085, 2535, 2970, 3405, 3855, 4290, 4725, 5175,
                                5610, 6045)]

# The six bar buttons: key, left, top, width, height, face colour, caption lines.
BUTTONS = [
    ("coinsin", 50, 2, 109, 54, "#25a044", ["COINS"]),
    ("payline", 168, 2, 103, 54, "#2a66d6", ["LINES"]),
    ("btnbet", 281, 2, 106, 54, "#8a34cc", ["BET"]),
    ("btnspin", 394, 2, 106, 54, "#dc2a1c", ["SPIN"]),
    ("doublebutton", 497, 2, 104, 54, "#e4940c", ["GAMBLE"]),
    ("autoplayon", 613, 2, 116, 54, "#12949c", ["AUTO", "ON/OFF"]),
]


def shade(colour, factor):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    if factor >= 1:
        r, g, b = (int(c + (255 - c) * (factor - 1)) for c in (r, g, b))
    else:
        r, g, b = (int(c * factor) for c in (r, g, b))
    return f"#{min(r, 255):02x}{min(g, 255):02x}{min(b, 255):02x}"


def wood(s, x, y, w, h, base=("#3a200c", "#1c0e04"), planks=None):
    s.add(rect(x, y, w, h, fill=s.linear([(0, base[0]), (1, base[1])])))
    if planks:
        for i in range(1, int(h // planks) + 1):
            yy = round(y + i * planks, 2)
            s.add(line(x, yy, x + w, yy, stroke="#0c0602", stroke_width=1.2, opacity=0.7))
            s.add(line(x, yy + 1.2, x + w, yy + 1.2, stroke="#6a4020", stroke_width=0.6, opacity=0.35))


def gold_frame(s, x, y, w, h, width=4, rx=6):
    s.add(rect(x, y, w, h, rx=rx, fill="none", stroke="#1a0c02", stroke_width=width + 2))
    s.add(rect(x, y, w, h, rx=rx, fill="none", stroke=s.linear(
        [(0, "#fff2a8"), (0.25, "#d8a028"), (0.5, "#8a5a08"), (0.75, "#e8b840"), (1, "#7a4a04")],
        x2=1, y2=1), stroke_width=width))


def rivet(s, x, y, r=2.2):
    s.add(circle(x, y, r, fill=s.radial([(0, "#fff4c0"), (0.6, "#c8961e"), (1, "#5a3a04")], cx=0.35, cy=0.35)))


def title(s):
    # a red ribbon with folded tails behind a gold plaque
    s.add(path("M 150 10 L 210 10 L 210 40 L 150 40 L 165 25 Z", fill="#7a0a10", stroke="#2a0204",
               stroke_width=1.2))
    s.add(path("M 650 10 L 590 10 L 590 40 L 650 40 L 635 25 Z", fill="#7a0a10", stroke="#2a0204",
               stroke_width=1.2))
    s.add(path("M 196 4 L 604 4 C 612 12 612 36 604 44 L 196 44 C 188 36 188 12 196 4 Z",
               fill=s.linear([(0, "#e8303a"), (0.5, "#a0101a"), (1, "#5a0408")]), stroke="#f0c040",
               stroke_width=2.2))
    s.add(path("M 200 8 L 600 8", stroke="#ffb0a0", stroke_width=1, opacity=0.5))
    s.add(outlined_text(400, 36.5, "SLOTS  BRACKMOOR", 31, s.linear(
        [(0, "#fff8c0"), (0.5, "#f8cc30"), (1, "#b07808")]), "#2a0a00", 4.5, shadow="#000000"))
    for cx in (122, 678):
        s.group(f"translate({cx - 22},{-1}) scale(0.36)")
        symbols.bone(s, 22, 32, 100, 104, 9, "#f4ecd8", "#2b1d0c")
        symbols.bone(s, 100, 32, 22, 104, 9, "#f4ecd8", "#2b1d0c")
        symbols.skull(s, 61, 66, 1.45, "#fbf6e8", "#c8b898")
        s.end()


def compass(s, cx, cy, r):
    """A faint compass rose, the chart's centrepiece behind the middle reel."""
    s.group(opacity=0.35)
    s.add(circle(cx, cy, r, fill="none", stroke="#c8a048", stroke_width=1.2))
    s.add(circle(cx, cy, r * 0.8, fill="none", stroke="#c8a048", stroke_width=0.6))
    for (angle, length) in ((0, 1.0), (90, 1.0), (180, 1.0), (270, 1.0), (45, 0.6), (135, 0.6),
                            (225, 0.6), (315, 0.6)):
        s.add(polygon([(cx, round(cy - r * length, 2)), (cx + 5, cy), (cx, cy + 5), (cx - 5, cy)],
                      fill="#e8c060", transform=f"rotate({angle} {cx} {cy})"))
    s.end()


def emblem_swords(s, cx, cy):
    """Crossed cutlasses behind a gold doubloon: the trim between the jackpot plates."""
    symbols.sword(s, cx - 15, cy + 12, cx + 15, cy - 12)
    symbols.sword(s, cx + 15, cy + 12, cx - 15, cy - 12)
    s.add(circle(cx, cy, 7, fill=s.radial([(0, "#fff6b8"), (0.6, "#f0c030"), (1, "#8a5a08")], cx=0.4, cy=0.35),
                 stroke="#3a2000", stroke_width=0.8))


def anchor(s, cx, cy):
    gold = s.linear([(0, "#fff0a0"), (0.5, "#d8a028"), (1, "#7a4a04")], x2=1, y2=0)
    s.add(circle(cx, cy - 11, 3.2, fill="none", stroke=gold, stroke_width=1.8))
    s.add(rect(cx - 1.4, cy - 8, 2.8, 22, fill=gold))
    s.add(rect(cx - 7, cy - 5, 14, 2.4, rx=1, fill=gold))
    s.add(path(f"M {cx - 12} {cy + 4} C {cx - 10} {cy + 13} {cx - 4} {cy + 15} {cx} {cy + 15} "
               f"C {cx + 4} {cy + 15} {cx + 10} {cy + 13} {cx + 12} {cy + 4}", fill="none", stroke=gold,
               stroke_width=2.4, stroke_linecap="round"))
    s.add(polygon([(cx - 14, cy + 6), (cx - 11, cy + 1), (cx - 9, cy + 7)], fill="#d8a028"))
    s.add(polygon([(cx + 14, cy + 6), (cx + 11, cy + 1), (cx + 9, cy + 7)], fill="#d8a028"))


def background():
    s = Svg(800, 600)
    wood(s, 0, 0, 800, 600, planks=34)
    title(s)
    # the reel cabinet: one gold-framed dark panel holding the reels and both marker columns
    s.add(rect(26, 42, 748, 391, rx=10, fill=s.linear([(0, "#141a26"), (1, "#06080e")])))
    gold_frame(s, 26, 42, 748, 391, width=4, rx=10)
    for x in (29, 771):
        for y in (45, 430):
            rivet(s, x, y, 1.8)
    # shadows and gold rims around each reel window
    for left in REEL_LEFTS:
        s.add(rect(round(left - 3, 2), REEL_TOP - 3, REEL_W + 6, REEL_H + 6, rx=3, fill="#000000",
                   opacity=0.6))
        s.add(rect(round(left - 1.5, 2), REEL_TOP - 1.5, REEL_W + 3, REEL_H + 3, rx=2, fill=s.linear(
            [(0, "#0c1c2c"), (0.5, "#122a40"), (1, "#0c1c2c")], x2=1, y2=0),
                   stroke=s.linear([(0, "#ffe89a"), (0.5, "#a87414"), (1, "#ffe08a")], x2=0, y2=1),
                   stroke_width=2))
        # a sea chart's grid, seen when the reels are put away to show the pay lines
        for k in range(1, 6):
            y = round(REEL_TOP + k * REEL_H / 6, 2)
            s.add(line(round(left, 2), y, round(left + REEL_W, 2), y, stroke="#3a6080", stroke_width=0.6,
                       opacity=0.5))
        s.add(line(round(left + REEL_W / 2, 2), REEL_TOP, round(left + REEL_W / 2, 2), REEL_TOP + REEL_H,
                   stroke="#3a6080", stroke_width=0.6, opacity=0.5))
    compass(s, REEL_LEFTS[2] + REEL_W / 2, REEL_TOP + REEL_H / 2, 48)
    # marker sockets: the line numbers sit in these brass cups
    for x in (35, 741):
        s.add(rect(x - 5, 46, 33, 383, rx=6, fill="#04060a", opacity=0.7))
        for top in MARKER_TOPS:
            s.add(rect(x - 2, round(top - 2, 2), 27, 27, rx=6, fill="#000000",
                       stroke="#b88a2a", stroke_width=1.2))
    # lower panel: jackpot plates, meters and the two oval sockets
    s.add(rect(0, 434, 800, 86, fill=s.linear([(0, "#2c1808"), (1, "#140a02")])))
    s.add(rect(0, 434, 800, 3, fill=s.linear([(0, "#ffe89a"), (1, "#8a5a08")])))
    plates = [("GRAND", 120, 191.3, 273.3, "#2a4ad8"), ("MAJOR", 352, 427, 521, "#b01818"),
              ("MINOR", 578, 652.6, 720.6, "#2a2a2a")]
    for (word, x0, vx0, vx1, colour) in plates:
        x1 = vx1 + 4
        s.add(rect(x0, 438.5, x1 - x0, 27, rx=7, fill=s.linear([(0, "#ffe89a"), (0.5, "#b8861a"),
                                                                 (1, "#6a4204")]),
                   stroke="#1a0c02", stroke_width=1.2))
        s.add(rect(x0 + 3, 441.5, vx0 - x0 - 5, 21, rx=5, fill=s.linear([(0, shade(colour, 1.25)),
                                                                          (1, shade(colour, 0.55))]),
                   stroke="#1a0c02", stroke_width=0.8))
        s.add(outlined_text(round((x0 + 3 + vx0 - 2) / 2, 2), 457.5, word, 13.5, "#ffe680", "#1a0a00", 2.5))
        s.add(rect(round(vx0 - 1, 2), 439.5, round(vx1 - vx0 + 2, 2), 24, rx=4, fill=s.linear(
            [(0, "#fffaf0"), (1, "#efe0b8")]), stroke="#5a3a04", stroke_width=1))
    s.add(rect(40, 470, 568, 44, rx=8, fill="#080402", stroke="#8a6418", stroke_width=1))
    for cx in (315, 551):
        emblem_swords(s, cx, 451)
    for cx in (62, 757):
        anchor(s, cx, 451)
    meters = [("CREDIT", 48, 184, [117.5]), ("LINES", 206, 254, []), ("BET", 284, 330, []),
              ("TOTAL BET", 362, 454, [397]), ("WINNER PAID", 462, 601, [535])]
    for (caption, x0, x1, dividers) in meters:
        s.add(text(round((x0 + x1) / 2, 2), 484.5, caption, 10.5, family="Liberation Sans", fill="#f8d868"))
        s.add(rect(x0, 487, x1 - x0, 21, rx=3, fill="#000000", stroke="#c8962a", stroke_width=1.4))
        for d in dividers:
            s.add(line(d, 489, d, 506, stroke="#5a4010", stroke_width=1))
    for (cx, cy) in ((647.5, 489.5), (726.5, 488.5)):
        s.add(ellipse(cx, cy, 41, 26, fill="#000000", opacity=0.55))
        s.add(ellipse(cx, cy, 40, 25, fill="none", stroke=s.linear([(0, "#ffe89a"), (1, "#6a4204")]),
                      stroke_width=2.2))
    return s


def button_face(s, x, y, w, h, colour, captions, raised):
    """A bar button at (x, y); raised shows highlight and shadow, flat shows it pressed in."""
    if raised:
        s.add(rect(x + 1, y + 2.5, w - 1, h - 1.5, rx=10, fill="#000000", opacity=0.55))
        body = s.linear([(0, shade(colour, 1.45)), (0.45, colour), (1, shade(colour, 0.45))])
        s.add(rect(x + 0.75, y + 0.75, w - 2.5, h - 3.5, rx=10, fill=body, stroke="#120800",
                   stroke_width=1.5))
        s.add(rect(x + 3, y + 2.5, w - 7, (h - 4) * 0.45, rx=8, fill=s.linear(
            [(0, "#ffffff", 0.65), (1, "#ffffff", 0.08)])))
        s.add(rect(x + 2.5, y + 2.5, w - 6, h - 7, rx=8.5, fill="none", stroke="#ffffff",
                   stroke_width=0.8, opacity=0.35))
        dy = 0
    else:
        s.add(rect(x + 0.75, y + 1.75, w - 2.5, h - 3.5, rx=10, fill=s.linear(
            [(0, shade(colour, 0.35)), (0.35, shade(colour, 0.7)), (1, shade(colour, 0.8))]),
            stroke="#120800", stroke_width=1.5))
        s.add(rect(x + 2.5, y + 3.5, w - 6, 4, rx=2, fill="#000000", opacity=0.35))
        dy = 1.5
    cx = x + (w - 1.75) / 2
    if len(captions) == 1:
        size = 21 if len(captions[0]) <= 5 else 17
        s.add(outlined_text(round(cx, 2), round(y + h / 2 + size * 0.36 + dy - 1, 2), captions[0], size,
                            "#ffffff" if raised else "#d8d8d8", "#1a0a00", 3.2, family="Liberation Sans"))
    else:
        s.add(outlined_text(round(cx, 2), round(y + 24 + dy, 2), captions[0], 18,
                            "#ffffff" if raised else "#d8d8d8", "#1a0a00", 3, family="Liberation Sans"))
        s.add(outlined_text(round(cx, 2), round(y + 42 + dy, 2), captions[1], 13,
                            "#fff4b0" if raised else "#c8c0a0", "#1a0a00", 2.6, family="Liberation Sans"))


def button(key):
    for (name, _x, _y, w, h, colour, captions) in BUTTONS:
        if name == key:
            s = Svg(w, h)
            button_face(s, 0, 0, w, h, colour, captions, raised=True)
            return s
    raise KeyError(key)


def panfreespin():
    s = Svg(800, 81)
    wood(s, 0, 0, 800, 81, base=("#3c220c", "#120800"))
    s.add(rect(0, 0, 800, 3.5, fill=s.linear([(0, "#ffe89a"), (1, "#8a5a08")])))
    s.add(rect(0, 78, 800, 3, fill="#0a0400"))
    for (name, x, y, w, h, colour, captions) in BUTTONS:
        s.add(rect(x - 3, y, w + 5, h + 4, rx=12, fill="#000000", opacity=0.6))
        button_face(s, x, y, w, h, colour, captions, raised=False)
    for x in (12, 788):
        for y in (20, 60):
            rivet(s, x, y, 3)
    s.add(text(400, 74.5, "SPACE BAR SPINS THE REELS", 8.5, family="Liberation Sans", fill="#b89050"))
    return s


def takewin():
    s = Svg(110, 30)
    s.add(rect(0.75, 0.75, 108.5, 28.5, rx=8, fill=s.linear([(0, "#fff0a0"), (0.45, "#e0a020"),
                                                            (1, "#7a4a04")]), stroke="#2a1400",
               stroke_width=1.5))
    s.add(rect(3, 2.5, 104, 11, rx=6, fill=s.linear([(0, "#ffffff", 0.7), (1, "#ffffff", 0.1)])))
    s.add(outlined_text(55, 21, "TAKE WIN", 15.5, "#ffffff", "#5a1a00", 3, family="Liberation Sans"))
    return s


def ribbon(s, w, h, words, size, medallion=None, tab_top=0):
    """A red banner with gold edges and swallow-tail ends, with its words in gold."""
    notch = h * 0.32
    s.add(path(f"M 2 4 L {w - 2} 4 L {w - 2 - notch} {h / 2} L {w - 2} {h - 4} L 2 {h - 4} "
               f"L {2 + notch} {h / 2} Z", fill=s.linear([(0, "#5a0408"), (1, "#2a0004")]),
               stroke="#d8a028", stroke_width=2))
    s.add(rect(notch * 0.9 + 6, 1, w - 2 * notch * 0.9 - 12, h - 2, rx=h * 0.18,
               fill=s.linear([(0, "#f0404a"), (0.5, "#b0101c"), (1, "#60040c")]), stroke="#f8d060",
               stroke_width=2.5))
    s.add(rect(notch * 0.9 + 11, 5, w - 2 * notch * 0.9 - 22, h - 10, rx=h * 0.14, fill="none",
               stroke="#ffe8a0", stroke_width=0.8, opacity=0.6))
    cx = w / 2 if medallion is None else (notch * 0.9 + 6 + medallion[0] - medallion[2] - 4) / 2
    s.add(outlined_text(round(cx, 2), round(h / 2 + size * 0.35, 2), words, size, s.linear(
        [(0, "#fffbd0"), (0.5, "#ffd84a"), (1, "#d08a10")]), "#2a0400", 4, shadow="#000000"))
    for (x, y) in ((notch * 0.9 + 16, h / 2), (w - notch * 0.9 - 16, h / 2)):
        if medallion is None or x < medallion[0] - medallion[2]:
            s.add(circle(round(x, 2), round(y, 2), 4, fill="#ffd84a", stroke="#5a2a00", stroke_width=1))
    if medallion:
        # A light tab hanging from the top edge, so dark red digits written there stand out.
        # `tab_top` above 0 lets it rise out of the ribbon's top edge.
        mx, bottom, half = medallion
        t = -tab_top
        s.add(rect(mx - half - 3, t, 2 * half + 6, bottom + 3 - t, rx=12, fill="#2a0400"))
        s.add(rect(mx - half - 2, t, 2 * half + 4, bottom + 2 - t, rx=11, fill=s.linear(
            [(0, "#fff2a8"), (1, "#a06a08")]), stroke="#2a0400", stroke_width=1))
        s.add(rect(mx - half + 2, t + 1, 2 * half - 4, bottom - 3 - t, rx=8, fill=s.linear(
            [(0, "#fffdf0"), (1, "#f0dca8")]), stroke="#a06a08", stroke_width=1))


def banner(w, h, words, size, medallion=None):
    s = Svg(w, h)
    ribbon(s, w, h, words, size, medallion)
    return s


def remaining_banner():
    # The banner's box reaches 10 px past the window's bottom edge, so the picture is only
    # the 70 px that show. The game writes the count of spins left from x 473 of the box
    # and 10 px above it: the digits come out at its very top edge, down to about 26 px.
    # So the ribbon starts lower, and a light tab rises above it there to carry them, cut
    # off square by the box's top edge (a rounded top would draw its dark rim across the
    # digits).
    w, h, drop = 569, 70, 8
    s = Svg(w, h)
    s.group(f"translate(0 {drop})")
    ribbon(s, w, h - drop, "FREE SPINS REMAINING", 27, medallion=(492, 28, 28), tab_top=drop + 14)
    s.end()
    return s


def icon():
    s = Svg(32, 32)
    s.add(circle(16, 16, 15.5, fill=s.radial([(0, "#d8303a"), (1, "#4a0206")]), stroke="#f0c040",
                 stroke_width=1.5))
    s.group("scale(0.256)")
    symbols.bone(s, 30, 34, 95, 92, 8, "#ffe680", "#3a1a00")
    symbols.bone(s, 95, 34, 30, 92, 8, "#ffe680", "#3a1a00")
    symbols.skull(s, 62.5, 60, 1.4, "#ffe680", "#c08a10", outline="#3a1a00")
    s.end()
    return s


PICTURES = {
    "background": background,
    "panfreespin": panfreespin,
    "takewin": takewin,
    "ctlfrees": lambda: banner(473, 65, "FREE SPINS AWARDED", 30),
    "ctrlfreesleft": remaining_banner,
    "freespinscompleted": lambda: banner(577, 73, "FREE SPINS COMPLETED", 33),
    "icon": icon,
}
for _button in BUTTONS:
    PICTURES["button/" + _button[0]] = (lambda key: (lambda: button(key)))(_button[0])
