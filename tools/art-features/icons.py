"""Drawings shared by several pictures: card suits, skulls, and small versions of the
reel symbols for the pay table. Each drawing fills a 100 x 100 box; place it with
group(..., transform="translate(x,y) scale(s)")."""

from svglib import circle, ellipse, group, line, path, poly, rect, text, SERIF, SANS

GOLD = [(0, "#fff3b0"), (0.45, "#f2c230"), (1, "#9a6a08")]
BONE = [(0, "#fbf4e2"), (1, "#cbbf9f")]

SUIT_PATHS = {
    "hearts": "M50,90 C30,74 6,56 6,33 C6,17 18,7 31,7 C40,7 47,13 50,22 "
              "C53,13 60,7 69,7 C82,7 94,17 94,33 C94,56 70,74 50,90 Z",
    "diamonds": "M50,4 Q66,28 86,50 Q66,72 50,96 Q34,72 14,50 Q34,28 50,4 Z",
    "spades": "M50,5 C60,24 92,38 92,60 C92,76 80,83 69,83 C61,83 55,79 53,74 "
              "C54,84 58,90 66,95 L34,95 C42,90 46,84 47,74 C45,79 39,83 31,83 "
              "C20,83 8,76 8,60 C8,38 40,24 50,5 Z",
    "clubs": "M50,6 C62,6 71,15 71,27 C71,34 68,39 64,43 C67,41 71,40 74,40 "
             "C86,40 95,49 95,61 C95,73 86,82 74,82 C64,82 57,77 54,71 "
             "C55,82 59,89 67,95 L33,95 C41,89 45,82 46,71 C43,77 36,82 26,82 "
             "C14,82 5,73 5,61 C5,49 14,40 26,40 C29,40 33,41 36,43 "
             "C32,39 29,34 29,27 C29,15 38,6 50,6 Z",
}
SUIT_ORDER = ["hearts", "clubs", "diamonds", "spades"]
SUIT_RED = {"hearts": True, "diamonds": True, "clubs": False, "spades": False}


def suit(name, fill, stroke=None, stroke_width=None):
    return path(SUIT_PATHS[name], fill=fill, stroke=stroke, stroke_width=stroke_width, stroke_linejoin="round")


def skull(doc, fill=None, eye="#1a1010", jaw=True):
    """Skull facing the viewer, centred at 50,45 in the box."""
    fill = fill or doc.lin(BONE, 0, 0, 0, 1)
    out = [
        path("M50,12 C72,12 84,27 84,45 C84,56 78,63 72,66 L72,76 C72,80 69,82 65,82 "
             "L35,82 C31,82 28,80 28,76 L28,66 C22,63 16,56 16,45 C16,27 28,12 50,12 Z",
             fill=fill, stroke="#2a1a10", stroke_width=2.5),
        ellipse(37, 46, 9, 10, fill=eye),
        ellipse(63, 46, 9, 10, fill=eye),
        path("M50,55 L44,65 L56,65 Z", fill=eye),
    ]
    if jaw:
        for x in (38, 44, 50, 56, 62):
            out.append(line(x, 70, x, 81, stroke="#2a1a10", stroke_width=1.8))
    return out


def crossbones(doc, fill=None):
    fill = fill or doc.lin(BONE, 0, 0, 0, 1)
    out = []
    for ang in (35, -35):
        out.append(group([
            rect(-40, -5, 80, 10, 5, fill=fill, stroke="#2a1a10", stroke_width=2),
            circle(-40, -6, 7, fill=fill, stroke="#2a1a10", stroke_width=2),
            circle(-40, 6, 7, fill=fill, stroke="#2a1a10", stroke_width=2),
            circle(40, -6, 7, fill=fill, stroke="#2a1a10", stroke_width=2),
            circle(40, 6, 7, fill=fill, stroke="#2a1a10", stroke_width=2),
            rect(-38, -4, 76, 8, 4, fill=fill),
        ], transform="translate(50,60) rotate(%d)" % ang))
    return out


def jolly_roger(doc, fill=None):
    """Skull over crossed bones, in the 100 box."""
    return crossbones(doc, fill) + [group(skull(doc, fill), transform="translate(20,2) scale(0.6)")]


def crossed_swords(colour="#d8dde6"):
    out = []
    for ang in (40, -40):
        out.append(group([
            path("M0,-44 L4,-36 L4,30 L-4,30 L-4,-36 Z", fill=colour, stroke="#3a3a44", stroke_width=1.5),
            rect(-13, 29, 26, 5, 2, fill="#c99a2e", stroke="#5a3a08", stroke_width=1),
            rect(-3, 34, 6, 12, 2, fill="#6b3e1a"),
            circle(0, 48, 4, fill="#c99a2e"),
        ], transform="translate(50,52) rotate(%d)" % ang))
    return out


# --- reel symbols, simplified for the pay table -------------------------------------------

def frame_tile(doc, inner):
    """A small gilt frame used by the captain and the black ship."""
    return [rect(6, 6, 88, 88, 8, fill=doc.lin(GOLD, 0, 0, 1, 1), stroke="#5a3a08", stroke_width=2),
            rect(13, 13, 74, 74, 4, fill=inner, stroke="#5a3a08", stroke_width=1.5)]


def sym_captain(doc):
    out = frame_tile(doc, doc.lin([(0, "#7aa4c8"), (1, "#2b4f73")]))
    out += [
        path("M22,87 C24,70 36,64 50,64 C64,64 76,70 78,87 Z", fill="#7a1616"),
        path("M42,64 L50,78 L58,64 Z", fill="#f2eadc"),
        ellipse(50, 50, 16, 18, fill="#e4b48a", stroke="#6b3e1a", stroke_width=1.2),
        path("M35,54 C38,70 62,70 65,54 C60,62 40,62 35,54 Z", fill="#3a2414"),
        rect(38, 44, 11, 6, 2, fill="#111"),
        line(36, 43, 64, 40, stroke="#111", stroke_width=1.5),
        circle(58, 47, 2, fill="#1a1010"),
        path("M18,38 C30,22 70,22 82,38 C70,34 30,34 18,38 Z", fill="#1a1414", stroke="#c99a2e", stroke_width=1.2),
        path("M30,34 C34,18 66,18 70,34 Z", fill="#1a1414"),
        circle(50, 28, 4, fill="#f2eadc"),
    ]
    return out


def sym_blackship(doc):
    out = frame_tile(doc, doc.lin([(0, "#f4d37a"), (0.6, "#e08a3a"), (1, "#7a3a22")]))
    out += [
        path("M14,86 L86,86 L86,80 C70,84 30,84 14,80 Z", fill="#1e2a3a"),
        path("M22,70 L78,70 L70,80 L30,80 Z", fill="#0d0d0d"),
        line(50, 24, 50, 70, stroke="#0d0d0d", stroke_width=2.5),
        line(34, 34, 34, 70, stroke="#0d0d0d", stroke_width=2),
        line(66, 34, 66, 70, stroke="#0d0d0d", stroke_width=2),
        path("M40,28 C46,34 46,46 40,52 L60,52 C54,46 54,34 60,28 Z", fill="#121212"),
        path("M26,38 C30,44 30,54 26,60 L42,60 C38,54 38,44 42,38 Z", fill="#121212"),
        path("M58,38 C62,44 62,54 58,60 L74,60 C70,54 70,44 74,38 Z", fill="#121212"),
        path("M50,18 L60,21 L50,24 Z", fill="#111"),
    ]
    return out


def sym_bandanaskull(doc):
    out = skull(doc)
    out += [
        path("M15,40 C18,18 34,10 50,10 C66,10 82,18 85,40 C70,32 30,32 15,40 Z",
             fill=doc.lin([(0, "#e0342c"), (1, "#8a0f0f")]), stroke="#4a0808", stroke_width=2),
        path("M82,36 L96,48 L90,52 L80,42 Z", fill="#b51c1c", stroke="#4a0808", stroke_width=1.5),
        path("M82,38 L92,60 L85,62 L79,44 Z", fill="#9a1616", stroke="#4a0808", stroke_width=1.5),
    ]
    for x, y in ((32, 24), (46, 18), (60, 20), (72, 28), (40, 30), (56, 28)):
        out.append(circle(x, y, 2.2, fill="#fbeedd"))
    return out


def _flag(cloth, emblem):
    """A flag on a pole; cloth is the fill of the waving cloth, emblem the elements drawn on it."""
    return [
        rect(11, 4, 6, 92, 2, fill="#5a3a1a"),
        circle(14, 5, 5, fill="#c99a2e"),
        path("M17,11 C40,5 61,19 92,11 L92,64 C61,72 40,58 17,64 Z", fill=cloth, stroke="#2a1a0a", stroke_width=2),
        emblem,
    ]


def sym_tanflag(doc):
    return _flag(doc.lin([(0, "#e7cf9a"), (1, "#b38e55")]),
                 group(crossed_swords("#f5f0e6") + skull(doc, fill="#fbf2dc"), transform="translate(22,10) scale(0.66)"))


def sym_shipcutlass(doc):
    return [
        path("M8,80 C30,88 70,88 92,80 L92,96 L8,96 Z", fill="#24507a"),
        path("M14,68 L86,68 L78,84 L24,84 Z", fill="#6b3e1a", stroke="#3a2008", stroke_width=1.5),
        line(50, 12, 50, 68, stroke="#3a2008", stroke_width=2.5),
        line(30, 24, 30, 68, stroke="#3a2008", stroke_width=2),
        line(70, 24, 70, 68, stroke="#3a2008", stroke_width=2),
        path("M38,18 C44,26 44,40 38,48 L62,48 C56,40 56,26 62,18 Z", fill="#f6efe0", stroke="#8a7a5a", stroke_width=1),
        path("M20,30 C25,36 25,52 20,60 L40,60 C35,52 35,36 40,30 Z", fill="#f6efe0", stroke="#8a7a5a", stroke_width=1),
        path("M60,30 C65,36 65,52 60,60 L80,60 C75,52 75,36 80,30 Z", fill="#f6efe0", stroke="#8a7a5a", stroke_width=1),
        path("M50,6 L62,9 L50,12 Z", fill="#b51c1c"),
        group([path("M0,0 C20,-6 42,-4 58,4 C42,2 22,4 2,8 Z", fill="#e8ecf2", stroke="#3a3a44", stroke_width=1.5),
               rect(-12, -2, 12, 8, 3, fill="#c99a2e", stroke="#5a3a08", stroke_width=1)],
              transform="translate(30,80) rotate(-30)"),
    ]


def sym_coins(doc):
    g = doc.lin(GOLD, 0, 0, 1, 1)
    out = []
    for i, (x, y) in enumerate(((30, 76), (30, 68), (30, 60), (30, 52), (64, 78), (64, 70))):
        out.append(ellipse(x, y, 22, 8, fill=g, stroke="#6a4606", stroke_width=1.5))
    out += [circle(62, 44, 26, fill=g, stroke="#6a4606", stroke_width=2),
            circle(62, 44, 19, fill="none", stroke="#8a5c08", stroke_width=1.5),
            text(62, 53, "$", 26, SERIF, fill="#8a5c08")]
    return out


def sym_parrot(doc):
    return [
        path("M40,90 C28,80 26,60 34,44 C40,30 52,22 62,24 C72,26 76,38 72,50 "
             "C68,64 58,74 54,92 Z", fill=doc.lin([(0, "#e2231a"), (1, "#9a0c0c")]), stroke="#4a0606", stroke_width=1.5),
        path("M38,56 C30,66 32,82 42,94 L50,94 C44,80 42,66 46,56 Z", fill="#f2c230"),
        path("M44,66 C40,78 42,88 48,98 L56,98 C50,88 50,76 52,66 Z", fill="#1f6fc0"),
        path("M60,22 C70,18 82,22 84,32 C80,30 76,32 74,36 C70,32 66,30 60,30 Z", fill="#2a2a2a"),
        path("M72,30 C80,30 84,36 82,44 C78,40 74,38 72,36 Z", fill="#ede6d6"),
        circle(64, 32, 6, fill="#fbf6ea"),
        circle(65, 32, 3, fill="#111"),
        rect(20, 86, 60, 6, 3, fill="#5a3a1a"),
    ]


def sym_pistol(doc):
    return [
        path("M10,40 L70,34 L74,44 L16,50 Z", fill=doc.lin([(0, "#d0d6de"), (1, "#6a727e")]), stroke="#2a2a30", stroke_width=1.5),
        path("M60,36 L86,32 C92,44 94,62 88,80 C82,86 72,84 70,78 C72,64 68,54 60,48 Z",
             fill=doc.lin([(0, "#9a5a2a"), (1, "#4a2410")]), stroke="#2a1408", stroke_width=1.5),
        path("M58,48 C56,58 60,62 66,60", fill="none", stroke="#c99a2e", stroke_width=3),
        path("M64,30 L70,20 L74,22 L70,32 Z", fill="#c99a2e", stroke="#5a3a08", stroke_width=1),
        circle(86, 78, 4, fill="#c99a2e"),
        rect(24, 48, 30, 4, 2, fill="#6b3e1a"),
    ]


def sym_cannon(doc):
    return [
        path("M12,30 L74,46 C80,48 80,60 74,62 L12,50 C6,48 6,32 12,30 Z",
             fill=doc.lin([(0, "#5a5e66"), (0.5, "#2a2c30"), (1, "#121316")]), stroke="#050505", stroke_width=1.5),
        rect(6, 28, 8, 24, 3, fill="#3a3c42", stroke="#050505", stroke_width=1),
        circle(80, 54, 5, fill="#3a3c42"),
        path("M22,56 L72,66 L76,78 L18,72 Z", fill="#7a4a22", stroke="#3a2008", stroke_width=1.5),
        circle(30, 80, 12, fill="#5a3414", stroke="#2a1408", stroke_width=2),
        circle(30, 80, 3, fill="#c99a2e"),
        circle(66, 82, 10, fill="#5a3414", stroke="#2a1408", stroke_width=2),
        circle(66, 82, 3, fill="#c99a2e"),
        circle(88, 92, 6, fill="#1a1a1a"),
        circle(76, 94, 5, fill="#1a1a1a"),
    ]


def sym_treasuremap(doc):
    return [
        path("M10,16 C30,10 70,22 90,14 L86,86 C66,94 34,80 12,88 Z",
             fill=doc.lin([(0, "#f1dfb0"), (1, "#c8a76a")]), stroke="#6b4a1a", stroke_width=2),
        path("M20,70 C30,60 38,74 48,60 C56,48 62,56 70,40", fill="none", stroke="#7a2a10",
             stroke_width=2.2, stroke_dasharray="4,3"),
        path("M66,30 L78,42 M78,30 L66,42", stroke="#c0141c", stroke_width=4.5, stroke_linecap="round"),
        path("M24,30 C30,24 38,28 40,34 C36,40 28,40 24,30 Z", fill="#8aa860", opacity=0.7),
        circle(24, 74, 6, fill="none", stroke="#6b4a1a", stroke_width=1.2),
        line(24, 66, 24, 82, stroke="#6b4a1a", stroke_width=1),
        line(16, 74, 32, 74, stroke="#6b4a1a", stroke_width=1),
    ]


def sym_wild(doc, with_word=True):
    g = doc.lin(GOLD, 0, 0, 0.4, 1)
    out = [circle(50, 48, 46, fill=doc.rad([(0, "#ffe98a", 0.55), (1, "#ffb000", 0)]))]
    out += jolly_roger(doc, fill=g)
    if with_word:
        out += [rect(18, 78, 64, 20, 6, fill="#7a0c0c", stroke="#f2c230", stroke_width=2),
                text(50, 94, "WILD", 17, SERIF, fill="#ffe27a")]
    return out


def sym_scatter(doc):
    wood = doc.lin([(0, "#9a5a2a"), (1, "#4a2410")])
    gold = doc.lin(GOLD, 0, 0, 1, 1)
    return [
        circle(50, 44, 40, fill=doc.rad([(0, "#fff2a0", 0.8), (1, "#ffc000", 0)])),
        path("M14,44 C14,22 86,22 86,44 Z", fill=wood, stroke="#2a1408", stroke_width=2),
        ellipse(50, 46, 36, 8, fill=gold),
        circle(38, 42, 6, fill=gold, stroke="#8a5c08", stroke_width=1),
        circle(58, 40, 7, fill=gold, stroke="#8a5c08", stroke_width=1),
        path("M44,38 L50,28 L56,38 Z", fill="#c0141c", stroke="#5a0808", stroke_width=1),
        rect(12, 48, 76, 40, 3, fill=wood, stroke="#2a1408", stroke_width=2),
        rect(12, 48, 76, 6, fill=gold),
        rect(22, 48, 7, 40, fill=gold, opacity=0.9),
        rect(71, 48, 7, 40, fill=gold, opacity=0.9),
        rect(42, 54, 16, 16, 2, fill=gold, stroke="#5a3a08", stroke_width=1),
        circle(50, 61, 3, fill="#2a1408"),
    ]


def sym_jackpotflag(doc):
    return _flag(doc.lin([(0, "#2a2a2e"), (1, "#050506")]),
                 group(jolly_roger(doc, fill="#f2ecdc"), transform="translate(28,11) scale(0.56)"))


def sym_crossedflag(doc):
    return sym_jackpotflag(doc) + [
        path("M14,16 L88,86 M88,16 L14,86", stroke="#ffffff", stroke_width=13, stroke_linecap="round", opacity=0.6),
        path("M14,16 L88,86 M88,16 L14,86", stroke="#d0101a", stroke_width=9, stroke_linecap="round"),
    ]


def sym_logotile(doc):
    """The game's emblem: a gilt shield with a ship's wheel and a B."""
    gold = doc.lin(GOLD, 0, 0, 1, 1)
    out = [path("M50,4 L90,16 C90,54 76,80 50,96 C24,80 10,54 10,16 Z", fill=gold, stroke="#5a3a08", stroke_width=2.5),
           path("M50,12 L82,22 C82,54 70,74 50,87 C30,74 18,54 18,22 Z",
                fill=doc.lin([(0, "#1c3f74"), (1, "#0a1a36")]))]
    for k in range(8):
        out.append(line(50, 48, 50, 20, stroke="#d9b24a", stroke_width=3, transform="rotate(%d 50 48)" % (k * 45)))
    out += [circle(50, 48, 19, fill="none", stroke="#d9b24a", stroke_width=4),
            circle(50, 48, 12, fill="#7a0c0c", stroke="#d9b24a", stroke_width=2),
            text(50, 54, "B", 17, SERIF, fill="#ffe27a")]
    return out


SYMBOLS = {
    "captain": sym_captain, "blackship": sym_blackship, "bandanaskull": sym_bandanaskull,
    "tanflag": sym_tanflag, "shipcutlass": sym_shipcutlass, "coins": sym_coins,
    "parrot": sym_parrot, "pistol": sym_pistol, "cannon": sym_cannon,
    "treasuremap": sym_treasuremap, "wild": sym_wild, "scatter": sym_scatter,
    "jackpotflag": sym_jackpotflag, "crossedflag": sym_crossedflag, "logotile": sym_logotile,
}


def place(children, x, y, size):
    return group(children, transform="translate(%s,%s) scale(%s)" % (x, y, size / 100.0))
