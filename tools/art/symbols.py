"""The fourteen reel symbols and the two extra looks their animations start from."""

import math

from svgkit import Svg, path, rect, circle, ellipse, line, polygon, text, outlined_text

T = 125


def reel_paper(s):
    """The ivory reel face every line symbol sits on, with faint rules between tiles."""
    s.add(rect(0, 0, T, T, fill=s.radial([(0, "#fffaf0"), (0.65, "#f4e8c8"), (1, "#d9c496")],
                                         r=0.78)))
    s.add(rect(0, 0, T, 1.2, fill="#a88a55", opacity=0.55))
    s.add(rect(0, T - 1.2, T, 1.2, fill="#a88a55", opacity=0.55))


def feature_tile(s, stops, rule):
    """The coloured face of a feature symbol (wild, scatter, flag, emblem), ruled like the paper."""
    s.add(rect(0, 0, T, T, fill=s.radial(stops)))
    s.add(rect(0, 0, T, 1.2, fill=rule, opacity=0.7))
    s.add(rect(0, T - 1.2, T, 1.2, fill=rule, opacity=0.7))


def ground_shadow(s, cx, cy, rx, ry=5):
    s.add(ellipse(cx, cy, rx, ry, fill=s.radial([(0, "#3a2a10", 0.45), (1, "#3a2a10", 0)])))


def skull(s, cx, cy, k, bone, shade, eye="#1a1008", outline="#2b1d0c"):
    """A skull centred on (cx, cy); k = 1 is 40 units wide. Eyes sit at (cx -/+ 8k, cy - 2k)."""
    s.group(f"translate({cx},{cy}) scale({k})")
    fill = s.radial([(0, bone), (0.75, bone), (1, shade)], cx=0.45, cy=0.35, r=0.7)
    s.add(path("M -20 2 C -22 -15 -12 -25 0 -25 C 12 -25 22 -15 20 2 C 19 8 15 10 13 12 "
               "L 13 19 C 8 22 -8 22 -13 19 L -13 12 C -15 10 -19 8 -20 2 Z",
               fill=fill, stroke=outline, stroke_width=1.4, stroke_linejoin="round"))
    s.add(path("M -14 -17 C -9 -22 -2 -22 3 -21", fill="none", stroke="#ffffff",
               stroke_width=2.2, stroke_linecap="round", opacity=0.6))
    s.add(ellipse(-8, -2, 6.2, 6.6, fill=eye))
    s.add(ellipse(8, -2, 6.2, 6.6, fill=eye))
    s.add(path("M 0 5 L -3.2 11 L 3.2 11 Z", fill=eye))
    for x in (-7.5, -2.5, 2.5, 7.5):
        s.add(line(x, 14, x, 19.5, stroke=outline, stroke_width=1.2))
    s.add(line(-12, 14.5, 12, 14.5, stroke=outline, stroke_width=1.0))
    s.end()


def bone(s, x1, y1, x2, y2, width, fill, outline="#2b1d0c"):
    s.add(line(x1, y1, x2, y2, stroke=outline, stroke_width=width + 2.4, stroke_linecap="round"))
    s.add(line(x1, y1, x2, y2, stroke=fill, stroke_width=width, stroke_linecap="round"))
    dx, dy = x2 - x1, y2 - y1
    n = math.hypot(dx, dy)
    px, py = -dy / n * width * 0.55, dx / n * width * 0.55
    for (x, y) in ((x1, y1), (x2, y2)):
        for sgn in (1, -1):
            s.add(circle(round(x + sgn * px, 2), round(y + sgn * py, 2), width * 0.62, fill=fill,
                         stroke=outline, stroke_width=1.2))


def sword(s, x1, y1, x2, y2, blade="#dfe6ee", guard="#c89b2a"):
    """A straight cutlass from hilt (x1, y1) to point (x2, y2)."""
    dx, dy = x2 - x1, y2 - y1
    n = math.hypot(dx, dy)
    ux, uy = dx / n, dy / n
    px, py = -uy, ux
    hx, hy = x1 + ux * 12, y1 + uy * 12
    tip = (x2, y2)
    w = 3.2
    blade_pts = [(hx + px * w, hy + py * w), (x2 - ux * 10 + px * (w + 1.5), y2 - uy * 10 + py * (w + 1.5)),
                 tip, (hx - px * w * 0.6, hy - py * w * 0.6)]
    s.add(polygon([(round(a, 2), round(b, 2)) for a, b in blade_pts], fill=blade, stroke="#4a4f57",
                  stroke_width=1))
    s.add(line(x1, y1, hx, hy, stroke="#5a3313", stroke_width=4.5, stroke_linecap="round"))
    s.add(line(round(hx + px * 8, 2), round(hy + py * 8, 2), round(hx - px * 8, 2), round(hy - py * 8, 2),
               stroke=guard, stroke_width=3.6, stroke_linecap="round"))
    s.add(circle(x1, y1, 2.8, fill=guard))


def flag_on_pole(s, x, top, height, pole, cloth, edge, edge_width):
    """A pole with a gold finial and a cloth waving from it, 86 wide and 60 deep."""
    s.add(rect(x, top, 6, height, rx=2, fill=s.linear([(0, pole[0]), (0.5, pole[1]), (1, pole[0])],
                                                     x2=1, y2=0)))
    s.add(circle(x + 3, top, 5, fill=s.radial([(0, "#fff2a0"), (1, "#b07c10")])))
    x0, y0 = x + 6, top + 6
    s.add(path(f"M {x0} {y0} C {x0 + 20} {y0 - 8} {x0 + 36} {y0 + 8} {x0 + 56} {y0} "
               f"C {x0 + 68} {y0 - 5} {x0 + 78} {y0 - 4} {x0 + 86} {y0} L {x0 + 86} {y0 + 60} "
               f"C {x0 + 78} {y0 + 56} {x0 + 68} {y0 + 55} {x0 + 56} {y0 + 60} "
               f"C {x0 + 36} {y0 + 68} {x0 + 20} {y0 + 52} {x0} {y0 + 60} Z",
               fill=s.linear(cloth, x2=1, y2=0), stroke=edge, stroke_width=edge_width,
               stroke_linejoin="round"))


def tanflag():
    s = Svg(T, T)
    reel_paper(s)
    ground_shadow(s, 64, 114, 36)
    flag_on_pole(s, 20, 12, 104, ("#3d2410", "#8a5a2b"),
                 [(0, "#e2c48e"), (0.35, "#cda56a"), (0.7, "#e6cb98"), (1, "#b98d51")], "#6b4a22", 2)
    s.add(path("M 30 24 C 48 17 62 32 82 24 C 94 19 104 20 108 23", fill="none", stroke="#fff4da",
               stroke_width=2, opacity=0.5))
    # crossed swords behind the skull
    sword(s, 44, 72, 96, 28)
    sword(s, 96, 72, 44, 28)
    skull(s, 69, 47, 0.72, "#fbf6e8", "#cbbd9c")
    return s


def captain():
    s = Svg(T, T)
    reel_paper(s)
    # gilt oval frame
    s.add(ellipse(62.5, 62.5, 54, 58, fill=s.linear([(0, "#fff0a8"), (0.3, "#d9a520"), (0.6, "#8a5a05"),
                                                    (1, "#e8c050")], x2=1, y2=1), stroke="#5a3a05",
                  stroke_width=1.5))
    s.add(ellipse(62.5, 62.5, 46, 50, fill=s.radial([(0, "#3d5f8a"), (1, "#10203a")]),
                  stroke="#6b4505", stroke_width=2))
    for i in range(16):
        a = i / 16 * 2 * math.pi
        s.add(circle(round(62.5 + 50 * math.cos(a), 2), round(62.5 + 54 * math.sin(a), 2), 2.2,
                     fill="#fff3b0", stroke="#8a5a05", stroke_width=0.6))
    # coat
    s.add(path("M 26 108 C 30 88 44 82 62.5 82 C 81 82 95 88 99 108 C 90 114 35 114 26 108 Z",
               fill=s.linear([(0, "#d0202a"), (1, "#6e0a10")]), stroke="#3a0508", stroke_width=1.2))
    s.add(path("M 54 83 L 62.5 100 L 71 83 Z", fill="#f5efe0"))
    s.add(path("M 40 90 L 46 106 M 85 90 L 79 106", stroke="#f0c040", stroke_width=3, fill="none"))
    # face
    s.add(ellipse(62.5, 60, 15.5, 19, fill=s.radial([(0, "#f6c79a"), (1, "#c8875a")], cx=0.45, cy=0.4)))
    # beard and moustache
    s.add(path("M 47 60 C 48 80 56 88 62.5 88 C 69 88 77 80 78 60 C 75 70 70 72 62.5 72 "
               "C 55 72 50 70 47 60 Z", fill="#3a2414"))
    s.add(path("M 52 70 C 56 66 60 67 62.5 69 C 65 67 69 66 73 70 C 69 69 65 71 62.5 72 "
               "C 60 71 56 69 52 70 Z", fill="#24150a"))
    # eye patch and eye
    s.add(line(46, 48, 80, 60, stroke="#111", stroke_width=1.6))
    s.add(ellipse(56, 57, 4.5, 3.8, fill="#111"))
    s.add(ellipse(69, 57, 2.2, 2.0, fill="#222"))
    s.add(path("M 65 52 L 73 51.5", stroke="#3a2414", stroke_width=1.6))
    # tricorn hat with skull badge
    s.add(path("M 30 46 C 36 30 50 22 62.5 22 C 75 22 89 30 95 46 C 86 40 76 38 62.5 40 "
               "C 49 38 39 40 30 46 Z", fill=s.linear([(0, "#3a3a44"), (1, "#0b0b10")]),
               stroke="#e0b030", stroke_width=2.4, stroke_linejoin="round"))
    s.add(path("M 40 40 C 48 28 77 28 85 40", fill="none", stroke="#e0b030", stroke_width=1))
    skull(s, 62.5, 33, 0.2, "#ffffff", "#d8d8d8", outline="#444")
    s.add(path("M 88 38 C 100 26 104 18 100 12 C 96 20 90 28 84 34 Z", fill="#f5f0e6",
               stroke="#b0a890", stroke_width=0.8))
    return s


def bandanaskull():
    s = Svg(T, T)
    reel_paper(s)
    ground_shadow(s, 62.5, 114, 30)
    skull(s, 62.5, 66, 1.45, "#fbf7ea", "#bfb296")
    # bandana over the crown, knotted on the right
    s.add(path("M 32 58 C 30 30 46 24 62.5 24 C 80 24 95 30 93 58 C 84 50 74 47 62.5 47 "
               "C 51 47 41 50 32 58 Z", fill=s.linear([(0, "#f0303a"), (1, "#8d0a14")]),
               stroke="#4a0508", stroke_width=1.6, stroke_linejoin="round"))
    for (x, y) in ((44, 36), (56, 31), (70, 31), (82, 37), (50, 44), (64, 40), (77, 44), (38, 48), (88, 49)):
        s.add(circle(x, y, 2.2, fill="#fff4f0"))
    s.add(path("M 90 46 C 100 44 108 50 112 58 C 104 58 98 56 92 54 Z", fill="#c41822",
               stroke="#4a0508", stroke_width=1.3))
    s.add(path("M 92 50 C 100 58 102 70 98 78 C 94 70 90 62 88 54 Z", fill="#a3101a",
               stroke="#4a0508", stroke_width=1.3))
    s.add(circle(91, 51, 4.5, fill="#b0141e", stroke="#4a0508", stroke_width=1.3))
    # gold earring
    s.add(circle(33, 78, 4.5, fill="none", stroke="#e8b830", stroke_width=2.2))
    return s


def coin(s, cx, cy, rx, ry, tilt_dark=False):
    s.add(ellipse(cx, cy + 2.2, rx, ry, fill="#8a5e08"))
    s.add(ellipse(cx, cy, rx, ry, fill=s.radial([(0, "#fff7b8"), (0.55, "#f4c430"), (1, "#b27d0c")],
                                                cx=0.4, cy=0.35), stroke="#7a5204", stroke_width=1))
    s.add(ellipse(cx, cy, rx * 0.72, ry * 0.72, fill="none", stroke="#b98a14", stroke_width=1.2))


def coins():
    s = Svg(T, T)
    reel_paper(s)
    ground_shadow(s, 62.5, 112, 46, 7)
    # two stacks of coins seen from the side
    for (x, count) in ((34, 6), (64, 9)):
        for i in range(count):
            y = 104 - i * 7
            s.add(rect(x - 16, y - 4, 32, 8, rx=2, fill=s.linear(
                [(0, "#a87408"), (0.35, "#ffe070"), (0.6, "#e8b020"), (1, "#8a5e06")], x2=1, y2=0),
                stroke="#6b4604", stroke_width=0.8))
        top = 104 - (count - 1) * 7 - 4
        coin(s, x, top, 16, 5)
    # a big coin standing in front
    s.add(circle(88, 80, 25, fill="#7a5204"))
    s.add(circle(87, 78, 25, fill=s.radial([(0, "#fff8c0"), (0.5, "#f6c832"), (1, "#a87208")],
                                           cx=0.38, cy=0.32), stroke="#6b4604", stroke_width=1.4))
    s.add(circle(87, 78, 19, fill="none", stroke="#b88410", stroke_width=1.6))
    for i in range(24):
        a = i / 24 * 2 * math.pi
        s.add(circle(round(87 + 22 * math.cos(a), 2), round(78 + 22 * math.sin(a), 2), 0.9, fill="#8a5e06"))
    skull(s, 87, 78, 0.42, "#fff0a0", "#c89a20", eye="#7a5204", outline="#7a5204")
    s.add(path("M 70 62 C 76 56 84 54 90 55", fill="none", stroke="#ffffff", stroke_width=2.5,
               stroke_linecap="round", opacity=0.7))
    return s


def rigging(s, masts, deck, mast, sail, sail_edge, pennant, mast_width=1.8):
    """Masts with three billowing sails each and a pennant; masts = (x, top, half width)."""
    for (mx, top, w) in masts:
        s.add(rect(mx - mast_width / 2, top, mast_width, deck - top, fill=mast))
        for (yy, ww) in ((top + 6, w), (top + 22, w * 1.15), (top + 38, w * 1.25)):
            if yy < deck - 4:
                s.add(path(f"M {mx - ww} {yy} C {mx - ww * 0.6} {yy + 5} {mx + ww * 0.6} {yy + 5} {mx + ww} {yy} "
                           f"L {mx + ww * 0.95} {yy + 13} C {mx + ww * 0.5} {yy + 17} {mx - ww * 0.5} {yy + 17} "
                           f"{mx - ww * 0.95} {yy + 13} Z", fill=sail, stroke=sail_edge,
                           stroke_width=1 if sail_edge else None))
        s.add(polygon([(mx, top - 7), (mx + 9, top - 3.5), (mx, top)], fill=pennant))


def ship_silhouette(s, fill, x, y, k):
    """A three-masted galleon facing right, waterline at y; k = 1 is about 80 wide."""
    s.group(f"translate({x},{y}) scale({k})")
    s.add(path("M -40 -6 L 36 -6 L 44 -18 L 38 -17 L 30 -10 L -30 -10 L -38 -20 L -44 -18 Z "
               "M -36 -6 C -30 6 26 6 34 -6 Z", fill=fill))
    rigging(s, [(-20, -58, 15), (2, -66, 18), (22, -54, 13)], -10, fill, fill, None, fill)
    s.add(path("M 36 -14 L 56 -26", stroke=fill, stroke_width=1.8))
    s.add(path("M 56 -26 L 24 -54", stroke=fill, stroke_width=0.8))
    s.add(polygon([(40, -18), (54, -25), (44, -34)], fill=fill))
    s.end()


def blackship():
    s = Svg(T, T)
    reel_paper(s)
    # wooden frame around a sunset sea
    s.add(rect(9, 11, 107, 103, rx=5, fill=s.linear([(0, "#b07a3c"), (0.5, "#6b4117"), (1, "#a06a30")],
                                                     x2=1, y2=1), stroke="#3a220a", stroke_width=1.5))
    s.add(rect(16, 18, 93, 89, fill=s.linear([(0, "#f7d36a"), (0.45, "#f08a38"), (0.75, "#c0413a"),
                                              (1, "#5c1c3a")]), stroke="#3a220a", stroke_width=1.5))
    s.add(circle(62.5, 72, 20, fill=s.radial([(0, "#fff6c0"), (0.6, "#ffd060"), (1, "#ffb040", 0)])))
    s.add(rect(16, 80, 93, 27, fill=s.linear([(0, "#3a2440"), (1, "#120a18")])))
    for (y, x1, x2) in ((86, 22, 50), (92, 70, 104), (99, 28, 74)):
        s.add(line(x1, y, x2, y, stroke="#ffb060", stroke_width=1, opacity=0.6))
    ship_silhouette(s, "#0a0a0e", 62, 84, 0.78)
    # frame corner studs
    for (x, y) in ((12.5, 14.5), (112.5, 14.5), (12.5, 110.5), (112.5, 110.5)):
        s.add(circle(x, y, 2.6, fill="#f0c850", stroke="#5a3a05", stroke_width=0.8))
    return s


def treasuremap():
    s = Svg(T, T)
    reel_paper(s)
    ground_shadow(s, 62.5, 113, 46, 5)
    sheet = ("M 18 24 C 34 18 48 28 62 22 C 78 16 92 24 107 20 L 110 100 C 94 104 80 96 64 102 "
             "C 48 108 34 98 16 104 Z")
    s.add(path(sheet, fill=s.radial([(0, "#f2dca4"), (0.7, "#dcb56e"), (1, "#a8743a")], r=0.72),
               stroke="#6b3f14", stroke_width=2))
    # sea and island
    s.add(path("M 26 34 C 40 30 50 40 62 34 C 76 28 90 34 100 30 L 101 92 C 88 96 76 90 64 94 "
               "C 50 98 38 90 25 94 Z", fill="#4aa0b8", opacity=0.55))
    s.add(path("M 36 60 C 34 46 50 40 62 44 C 76 40 92 48 88 62 C 92 76 76 84 64 80 C 50 86 36 76 36 60 Z",
               fill=s.radial([(0, "#9ccf62"), (1, "#4e8a2c")]), stroke="#6b5a24", stroke_width=1.2))
    s.add(path("M 48 52 L 54 46 L 60 52 Z M 70 50 L 76 44 L 82 50 Z", fill="#3a6a1c"))
    # dotted route to the X
    s.add(path("M 30 86 C 40 80 44 72 52 70 C 60 68 62 62 70 64", fill="none", stroke="#7a2a10",
               stroke_width=2, stroke_dasharray="3,3"))
    s.add(path("M 68 58 L 80 70 M 80 58 L 68 70", stroke="#d01818", stroke_width=4.5, stroke_linecap="round"))
    # compass rose
    s.add(circle(94, 40, 9, fill="#f4e2b0", stroke="#6b3f14", stroke_width=1))
    s.add(polygon([(94, 29), (96.5, 40), (94, 51), (91.5, 40)], fill="#6b3f14"))
    s.add(polygon([(83, 40), (94, 37.5), (105, 40), (94, 42.5)], fill="#b04020"))
    # rolled ends
    for x in (16, 108):
        s.add(rect(x - 4, 16, 8, 92, rx=4, fill=s.linear([(0, "#8a5424"), (0.5, "#e8c488"), (1, "#8a5424")],
                                                        x2=1, y2=0), stroke="#5a3010", stroke_width=1))
    return s


def parrot():
    s = Svg(T, T)
    reel_paper(s)
    # perch
    s.add(rect(14, 100, 97, 7, rx=3.5, fill=s.linear([(0, "#9a6a34"), (1, "#4a2a0c")]), stroke="#3a1e06",
               stroke_width=1))
    # tail
    s.add(path("M 56 88 L 40 122 L 52 123 L 64 92 Z", fill="#1f5fd0", stroke="#0c2a70", stroke_width=1))
    s.add(path("M 62 90 L 58 124 L 70 122 L 70 92 Z", fill="#e02020", stroke="#6a0808", stroke_width=1))
    # body
    s.add(path("M 48 48 C 40 62 42 86 56 98 C 66 104 76 98 78 84 C 80 66 74 50 64 44 Z",
               fill=s.linear([(0, "#ff3a2a"), (1, "#b00c10")]), stroke="#5a0606", stroke_width=1.4))
    # wing: yellow, green, blue bands
    s.add(path("M 60 58 C 74 58 84 70 82 88 C 78 98 70 100 64 96 C 66 84 62 70 60 58 Z",
               fill="#ffd21e", stroke="#7a5a06", stroke_width=1))
    s.add(path("M 64 70 C 76 72 82 80 81 92 C 77 99 70 100 66 96 C 68 88 66 78 64 70 Z",
               fill="#2aa84a"))
    s.add(path("M 67 80 C 76 82 80 88 80 94 C 76 100 70 100 67 97 C 69 92 68 86 67 80 Z",
               fill="#1f5fd0"))
    # head
    s.add(circle(58, 38, 17, fill=s.radial([(0, "#ff5a3a"), (1, "#c0141a")], cx=0.4, cy=0.35),
                 stroke="#5a0606", stroke_width=1.4))
    s.add(ellipse(51, 38, 8, 9.5, fill="#fbf4ea", stroke="#c8b8a0", stroke_width=0.6))
    for y in (33, 37, 41):
        s.add(line(46, y, 54, y + 1, stroke="#c83030", stroke_width=0.8))
    s.add(circle(52, 36, 3.4, fill="#fff8d0", stroke="#222", stroke_width=0.8))
    s.add(circle(52.4, 36, 1.8, fill="#111"))
    # hooked beak
    s.add(path("M 44 30 C 34 26 24 32 24 44 C 24 52 28 58 32 60 C 31 54 32 48 38 46 C 40 45 43 45 45 44 Z",
               fill=s.linear([(0, "#fbf6ea"), (1, "#b8ac98")]), stroke="#2a2a2a", stroke_width=1.3,
               stroke_linejoin="round"))
    s.add(path("M 45 44 C 40 45 36 48 36 53 C 40 54 44 51 47 48 Z", fill="#1e1e1e", stroke="#111",
               stroke_width=1))
    # claws
    for x in (54, 64):
        s.add(path(f"M {x - 4} 100 C {x - 4} 96 {x + 4} 96 {x + 4} 100", fill="none", stroke="#555",
                   stroke_width=2.5))
    return s


def pistol():
    s = Svg(T, T)
    reel_paper(s)
    ground_shadow(s, 62.5, 112, 44, 5)
    s.group("rotate(-18 62.5 62.5)")
    # barrel
    s.add(rect(40, 44, 76, 11, rx=2, fill=s.linear([(0, "#e8eef4"), (0.4, "#8c97a4"), (1, "#3c444e")]),
               stroke="#22272e", stroke_width=1.2))
    for x in (56, 80, 104):
        s.add(rect(x, 43, 4, 13, rx=1, fill="#d8a830", stroke="#6b4a08", stroke_width=0.8))
    s.add(rect(112, 42, 6, 15, rx=1.5, fill="#c89a28", stroke="#6b4a08", stroke_width=0.8))
    # wooden stock with grip
    s.add(path("M 30 46 L 66 46 L 70 58 C 58 62 50 66 46 76 C 42 90 34 100 20 102 C 12 100 8 92 12 84 "
               "C 20 72 26 60 30 46 Z", fill=s.linear([(0, "#b8743a"), (0.5, "#7a4418"), (1, "#4a2408")],
                                                       x2=1, y2=1), stroke="#2e1404", stroke_width=1.4))
    s.add(path("M 14 86 C 12 94 16 100 22 102 C 18 96 18 90 20 84 Z", fill="#d8a830", stroke="#6b4a08",
               stroke_width=0.8))
    s.add(path("M 28 64 C 24 72 20 80 18 88", fill="none", stroke="#e0a060", stroke_width=1.5, opacity=0.6))
    # lock, hammer, trigger guard
    s.add(rect(32, 48, 22, 10, rx=2, fill="#a9b3bf", stroke="#3c444e", stroke_width=1))
    s.add(path("M 34 48 C 30 40 26 38 22 40 C 24 44 28 46 32 50 Z", fill="#7c8794", stroke="#2a3038",
               stroke_width=1))
    s.add(path("M 48 60 C 46 72 56 74 60 62", fill="none", stroke="#d8a830", stroke_width=2.6))
    s.add(path("M 52 60 L 53 68", stroke="#333", stroke_width=2))
    s.add(line(44, 46.5, 112, 46.5, stroke="#ffffff", stroke_width=1.5, opacity=0.7))
    s.end()
    return s


def shipcutlass():
    s = Svg(T, T)
    reel_paper(s)
    s.add(circle(62.5, 62, 52, fill=s.radial([(0, "#bfe8ff"), (0.7, "#6ab4e8"), (1, "#2a6cb0")]),
                 stroke="#1c4c84", stroke_width=2))
    # sea
    s.add(path("M 11 78 C 30 72 44 82 62 76 C 80 70 96 80 114 74 L 112 86 C 100 106 82 114 62.5 114 "
               "C 42 114 22 104 12 86 Z", fill=s.linear([(0, "#1f6eb8"), (1, "#0c3466")])))
    for (x1, x2, y) in ((24, 46, 88), (58, 84, 96), (40, 60, 104)):
        s.add(path(f"M {x1} {y} C {x1 + 6} {y - 3} {x2 - 6} {y - 3} {x2} {y}", fill="none",
                   stroke="#d8f0ff", stroke_width=1.5, opacity=0.8))
    # galleon: brown hull, white sails
    s.group("translate(58,82) scale(0.82)")
    s.add(path("M -42 -8 L 40 -8 L 48 -22 L 40 -20 L 32 -14 L -32 -14 L -40 -24 L -48 -22 Z "
               "M -38 -8 C -30 8 28 8 36 -8 Z", fill="#6b3a14", stroke="#2e1604", stroke_width=1.5))
    s.add(rect(-34, -13, 66, 3, fill="#d8a830"))
    for x in (-24, -14, -4, 6, 16, 26):
        s.add(rect(x, -7, 4, 3, fill="#1a0c04"))
    rigging(s, [(-20, -66, 15), (2, -74, 18), (22, -60, 13)], -14, "#4a2808", "#fffaf0", "#8a7a60",
            "#d01818", mast_width=2.4)
    s.end()
    # cutlass across the front, its hilt kept inside the tile
    s.group("translate(5,-9)")
    s.add(path("M 20 112 C 50 84 80 54 108 20 C 104 34 92 52 72 72 C 56 88 40 100 26 116 Z",
               fill=s.linear([(0, "#f4f8fc"), (0.5, "#b8c4d0"), (1, "#6c7884")], x2=1, y2=0),
               stroke="#2a3038", stroke_width=1.4))
    s.add(path("M 8 104 C 14 96 26 108 30 118", fill="none", stroke="#d8a830", stroke_width=4,
               stroke_linecap="round"))
    s.add(line(12, 124, 22, 112, stroke="#5a3010", stroke_width=6, stroke_linecap="round"))
    s.add(circle(11, 124, 3.5, fill="#d8a830"))
    s.end()
    return s


def cannon():
    s = Svg(T, T)
    reel_paper(s)
    ground_shadow(s, 62.5, 112, 50, 6)
    # carriage
    s.add(path("M 24 86 L 84 86 L 92 98 L 18 98 Z", fill=s.linear([(0, "#a0642c"), (1, "#5a3010")]),
               stroke="#2e1404", stroke_width=1.4))
    s.add(path("M 30 70 L 70 70 L 80 86 L 26 86 Z", fill=s.linear([(0, "#8a5424"), (1, "#5a3010")]),
               stroke="#2e1404", stroke_width=1.4))
    # barrel, bronze, pointing up-right
    s.group("rotate(-20 50 66)")
    s.add(path("M 16 56 L 98 60 L 98 76 L 16 80 C 8 80 6 56 16 56 Z",
               fill=s.linear([(0, "#f0c878"), (0.35, "#b07a2c"), (0.8, "#5a3a10"), (1, "#3a2408")]),
               stroke="#2a1804", stroke_width=1.4))
    s.add(circle(8, 68, 5, fill="#8a5e1c", stroke="#2a1804", stroke_width=1.2))
    for x in (30, 62, 92):
        s.add(rect(x, 55, 5, 26, rx=1.5, fill="#d8a848", stroke="#5a3a10", stroke_width=1))
    s.add(ellipse(99, 68, 4, 9.5, fill="#2a1804", stroke="#d8a848", stroke_width=2))
    s.add(line(20, 60, 94, 63, stroke="#fff4d0", stroke_width=1.8, opacity=0.7))
    s.end()
    # wheels
    for x in (36, 76):
        s.add(circle(x, 98, 13, fill=s.radial([(0, "#a06a34"), (1, "#4a2608")]), stroke="#2e1404",
                     stroke_width=1.5))
        s.add(circle(x, 98, 13, fill="none", stroke="#3a3a3a", stroke_width=2.5))
        for a in (0, 60, 120):
            s.add(line(x, 87, x, 109, stroke="#3a1e06", stroke_width=2, transform=f"rotate({a} {x} 98)"))
        s.add(circle(x, 98, 3, fill="#c8a040"))
    # cannonballs
    for (x, y) in ((98, 104), (110, 104), (104, 94)):
        s.add(circle(x, y, 6.2, fill=s.radial([(0, "#8a8a96"), (1, "#14141a")], cx=0.35, cy=0.3),
                     stroke="#0a0a0a", stroke_width=0.6))
    return s


def rays(s, cx, cy, count, reach, colour, opacity):
    """A sunburst of thin wedges fanning out from (cx, cy)."""
    for i in range(count):
        a = i / count * 2 * math.pi
        b = a + math.pi / (count * 1.1)
        s.add(polygon([(cx, cy), (round(cx + reach * math.cos(a), 2), round(cy + reach * math.sin(a), 2)),
                       (round(cx + reach * math.cos(b), 2), round(cy + reach * math.sin(b), 2))],
                      fill=colour, opacity=opacity))


def beaded_border(s, colours):
    """The wild tile's rim: a gold band with beads, radius matching the frames' tint overlay."""
    s.add(rect(5, 5, 115, 115, rx=12, fill="none", stroke=s.linear(
        [(0, colours[0]), (0.5, colours[1]), (1, colours[2])], x2=1, y2=1), stroke_width=9))
    for i in range(28):
        t = i / 28
        # walk the rounded square's perimeter approximately
        per = 4 * 115
        d = t * per
        side, off = int(d // 115), d % 115
        x, y = [(5 + off, 5), (120, 5 + off), (120 - off, 120), (5, 120 - off)][side]
        s.add(circle(round(x, 2), round(y, 2), 2.4, fill="#fffbe0", stroke="#7a5204", stroke_width=0.7))


def wild_tile(pale=False):
    s = Svg(T, T)
    background = [(0, "#5a2a7a"), (0.7, "#2a0c40"), (1, "#12041e")] if not pale else \
        [(0, "#3a5a7a"), (0.7, "#182a44"), (1, "#0a1424")]
    s.add(rect(0, 0, T, T, fill=s.radial(background)))
    rays(s, 62.5, 62, 16, 70, "#ffe080" if not pale else "#d0e8ff", 0.12)
    beaded_border(s, ("#fff0a0", "#c89018", "#fff0a0") if not pale else ("#ffffff", "#a0b0c0", "#ffffff"))
    bone_fill = "#ffd84a" if not pale else "#f4f4ee"
    shade = "#b07c10" if not pale else "#a8aab0"
    outline = "#5a3a02" if not pale else "#3a3c44"
    bone(s, 30, 34, 95, 92, 7, bone_fill, outline)
    bone(s, 95, 34, 30, 92, 7, bone_fill, outline)
    skull(s, 62.5, 61, 1.5, "#ffe680" if not pale else "#fbfbf6", shade, eye="#1a0a04" if not pale else "#10141c",
          outline=outline)
    s.add(outlined_text(62.5, 113, "WILD", 17, "#ffe060" if not pale else "#f0f6ff", "#3a1a00", 3.5))
    return s


def chest(s, open_lid):
    """The treasure chest; the open one spills the jewels the glitter frames light up."""
    # body
    s.add(path("M 20 66 L 105 66 L 101 108 L 24 108 Z", fill=s.linear([(0, "#a0602a"), (1, "#5a2e0c")]),
               stroke="#2e1404", stroke_width=1.6))
    for x in (20, 98):
        s.add(rect(x + 2, 66, 6, 42, fill=s.linear([(0, "#fff0a0"), (1, "#a07010")], x2=1, y2=0),
                   stroke="#5a3a05", stroke_width=0.8))
    s.add(rect(19, 64, 87, 6, fill=s.linear([(0, "#fff0a0"), (1, "#a07010")]), stroke="#5a3a05",
               stroke_width=0.8))
    for y in (80, 94):
        s.add(line(28, y, 97, y, stroke="#3a1a04", stroke_width=1, opacity=0.7))
    if open_lid:
        # raised lid behind, treasure heaped in front of it
        s.add(path("M 24 64 L 28 24 C 44 14 80 14 96 24 L 101 64 Z", fill=s.linear(
            [(0, "#3a1a06"), (1, "#7a4216")]), stroke="#2e1404", stroke_width=1.6))
        s.add(path("M 30 60 L 33 28 C 46 20 78 20 91 28 L 95 60 Z", fill="#4a2008", opacity=0.8))
        s.add(path("M 20 66 C 24 44 36 40 50 42 C 58 34 72 36 80 42 C 92 40 104 48 105 66 Z",
                   fill=s.radial([(0, "#fff6b0"), (0.6, "#f0c030"), (1, "#b07810")], cy=0.6)))
        for (x, y) in ((30, 58), (42, 52), (58, 50), (74, 53), (90, 57), (50, 62), (66, 61), (82, 63)):
            s.add(ellipse(x, y, 6, 2.6, fill="#ffd848", stroke="#8a5e08", stroke_width=0.7))
        gems = [((40, 50), "#e8202a"), ((55, 44), "#20b848"), ((70, 47), "#2060e8"), ((86, 50), "#e8202a"),
                ((47, 60), "#a030e0"), ((63, 57), "#e8202a"), ((79, 60), "#20b848"), ((33, 62), "#20a0e8"),
                ((93, 62), "#a030e0")]
        for ((x, y), colour) in gems:
            s.add(polygon([(x, y - 5), (x + 4.5, y), (x, y + 5), (x - 4.5, y)], fill=colour,
                          stroke="#1a1a1a", stroke_width=0.7))
            s.add(polygon([(x, y - 5), (x + 2, y - 1), (x - 2, y - 1)], fill="#ffffff", opacity=0.6))
        s.add(path("M 60 66 C 62 58 66 56 70 58", fill="none", stroke="#e8e8f0", stroke_width=2.4))
    else:
        s.add(path("M 19 66 C 18 40 34 30 62.5 30 C 91 30 107 40 106 66 Z", fill=s.linear(
            [(0, "#c07a38"), (0.6, "#7a4216"), (1, "#5a2e0c")]), stroke="#2e1404", stroke_width=1.6))
        for x in (24, 96):
            s.add(path(f"M {x} 66 C {x - 1} 48 {x + (3 if x < 60 else -3)} 40 {x + (6 if x < 60 else -6)} 36",
                       fill="none", stroke="#e8b830", stroke_width=6))
        s.add(path("M 32 40 C 48 32 78 32 94 40", fill="none", stroke="#ffe8b0", stroke_width=2, opacity=0.5))
    # lock plate
    s.add(rect(55, 62, 15, 18, rx=2.5, fill=s.linear([(0, "#fff0a0"), (1, "#a07010")]), stroke="#5a3a05",
               stroke_width=1))
    s.add(circle(62.5, 69, 2.4, fill="#2a1a04"))
    s.add(path("M 61.5 70 L 60.5 76 L 64.5 76 L 63.5 70 Z", fill="#2a1a04"))


def scatter_tile(open_lid):
    s = Svg(T, T)
    feature_tile(s, [(0, "#3ad0c8"), (0.6, "#0c6a78"), (1, "#043040")], "#02222c")
    rays(s, 62.5, 66, 12, 90, "#c8fff4", 0.13)
    s.add(ellipse(62.5, 110, 48, 6, fill="#02202a", opacity=0.5))
    chest(s, open_lid)
    s.add(outlined_text(62.5, 122, "SCATTER", 13, "#ffe060", "#2a1400", 3))
    return s


def jackpotflag():
    s = Svg(T, T)
    feature_tile(s, [(0, "#e8303a"), (0.6, "#900a14"), (1, "#3a0206")], "#200004")
    flag_on_pole(s, 16, 8, 100, ("#4a4a4a", "#d8d8d8"),
                 [(0, "#2a2a2e"), (0.4, "#050506"), (0.7, "#222226"), (1, "#000000")], "#f0f0f0", 1.6)
    bone(s, 44, 30, 92, 68, 5, "#fafafa", "#202020")
    bone(s, 92, 30, 44, 68, 5, "#fafafa", "#202020")
    skull(s, 68, 46, 0.75, "#ffffff", "#c8c8c8", eye="#000000", outline="#202020")
    s.add(outlined_text(62.5, 116, "JACKPOT", 16, "#ffe060", "#3a0000", 3.5))
    return s


def logotile():
    s = Svg(T, T)
    feature_tile(s, [(0, "#24507a"), (0.7, "#0c2440"), (1, "#040c18")], "#000000")
    # ship's wheel behind the emblem
    for i in range(8):
        a = i / 8 * 2 * math.pi
        x1, y1 = 62.5 + 20 * math.cos(a), 56 + 20 * math.sin(a)
        x2, y2 = 62.5 + 52 * math.cos(a), 56 + 52 * math.sin(a)
        s.add(line(round(x1, 2), round(y1, 2), round(x2, 2), round(y2, 2), stroke="#8a5424", stroke_width=6,
                   stroke_linecap="round"))
        s.add(circle(round(x2, 2), round(y2, 2), 4.5, fill="#b87a3a", stroke="#3a1e06", stroke_width=1))
    s.add(circle(62.5, 56, 42, fill="none", stroke="#6b3a14", stroke_width=8))
    s.add(circle(62.5, 56, 42, fill="none", stroke="#c08040", stroke_width=3))
    # gold medallion
    s.add(circle(62.5, 56, 30, fill=s.radial([(0, "#fff6b8"), (0.55, "#f2c230"), (1, "#9a6a08")],
                                             cx=0.4, cy=0.35), stroke="#5a3a02", stroke_width=1.6))
    s.add(circle(62.5, 56, 25, fill="none", stroke="#b88a14", stroke_width=1.2))
    s.add(outlined_text(62.5, 70, "B", 40, "#8a1010", "#fff0a0", 3))
    # ribbon with the name
    s.add(path("M 8 86 L 117 86 L 111 96 L 117 106 L 8 106 L 14 96 Z",
               fill=s.linear([(0, "#e8303a"), (1, "#7a0a10")]), stroke="#3a0206", stroke_width=1.2))
    s.add(text(62.5, 101, "BRACKMOOR", 14, fill="#ffe680", stroke="#3a0206", stroke_width=0.4))
    return s


SYMBOLS = {
    "tanflag": tanflag, "captain": captain, "bandanaskull": bandanaskull, "coins": coins,
    "blackship": blackship, "treasuremap": treasuremap, "parrot": parrot, "pistol": pistol,
    "shipcutlass": shipcutlass, "cannon": cannon, "wild": lambda: wild_tile(False),
    "scatter": lambda: scatter_tile(False), "jackpotflag": jackpotflag, "logotile": logotile,
}

FRAME_SOURCES = {
    "wildpale": lambda: wild_tile(True),
    "scatteropen": lambda: scatter_tile(True),
}
