"""The drop-down menu, its four items, the OPTIONS and MENU ovals and the pay-line view's
return bar."""

from svglib import Doc, circle, ellipse, group, line, path, rect, shadow_text, text, SANS, SERIF
from icons import GOLD


def menu_item(word, size=14):
    """Black capitals on a band shading from red to yellow."""
    doc = Doc(100, 30)
    doc.add(rect(0, 0, 100, 30, 4, fill="#2a0a02"),
            rect(1, 1, 98, 28, 3.5, fill=doc.lin([(0, "#c8101a"), (0.45, "#f06a14"), (1, "#ffe03a")], 0, 0, 0, 1)),
            rect(1, 1, 98, 28, 3.5, fill=doc.lin([(0, "#000000", 0), (0.8, "#000000", 0), (1, "#000000", 0.18)], 0, 0, 1, 0)),
            path("M3,3 L97,3 L97,10 C70,13 30,13 3,10 Z", fill="#ffffff", opacity=0.22),
            rect(1.5, 1.5, 97, 27, 3, fill="none", stroke="#ffe89a", stroke_width=1, opacity=0.7),
            text(50.5, 15 + size * 0.36 + 0.6, word, size, SANS, fill="#fff3a0", opacity=0.55),
            text(50, 15 + size * 0.36, word, size, SANS, fill="#000000"))
    return doc


def menupic():
    doc = Doc(121, 177)
    doc.add(rect(0, 0, 121, 177, 6, fill=doc.lin([(0, "#2a1a0e"), (1, "#0c0704")], 0, 0, 0, 1)),
            rect(1.5, 1.5, 118, 174, 5, fill="none", stroke=doc.lin(GOLD, 0, 0, 1, 1), stroke_width=2.5),
            rect(4.5, 4.5, 112, 168, 3, fill="none", stroke="#6b4a1a", stroke_width=1))
    for x, y in ((6, 6), (115, 6), (6, 171), (115, 171)):
        doc.add(circle(x, y, 2.2, fill="#d9b24a", stroke="#5a3a08", stroke_width=0.6))
    # dividers between the items (items sit at 8, 48, 88 and 128, 34 high)
    for y in (45, 85, 125):
        doc.add(line(14, y, 107, y, stroke="#d9b24a", stroke_width=0.8, opacity=0.6))
    doc.add(text(60.5, 172, "~ BRACKMOOR ~", 7, SERIF, fill="#d9b24a"))
    return doc


def oval_button(word, size):
    """The word in yellow on a blue oval; outside the oval is see-through."""
    doc = Doc(77, 47)
    doc.add(ellipse(38.5, 24.5, 37.5, 22, fill="#000000", opacity=0.35),
            ellipse(38.5, 23.5, 37.5, 22.5, fill=doc.lin(GOLD, 0, 0, 0, 1)),
            ellipse(38.5, 23.5, 34.5, 19.8, fill=doc.rad([(0, "#4a8ae8"), (0.6, "#1a4aa8"), (1, "#0a1e58")], 0.5, 0.35, 0.65)),
            ellipse(38.5, 14, 27, 8, fill="#ffffff", opacity=0.22),
            shadow_text(38.5, 23.5 + size * 0.36, word, size, "#ffe83a", family=SANS, dx=1, dy=1.2, sop=0.9))
    return doc


def return_bar():
    w, h = 747, 56
    doc = Doc(w, h)
    doc.add(rect(0, 0, w, h, 10, fill=doc.lin(GOLD, 0, 0, 0, 1)),
            rect(3, 3, w - 6, h - 6, 8, fill=doc.lin([(0, "#7a4a22"), (0.5, "#5a3014"), (1, "#2e1606")], 0, 0, 0, 1)))
    for y in (19, 37):
        doc.add(line(8, y, w - 8, y, stroke="#2a1406", stroke_width=1, opacity=0.5))
    for x in (14, w - 14):
        for y in (14, 42):
            doc.add(circle(x, y, 3, fill=doc.lin(GOLD, 0, 0, 1, 1), stroke="#3a2008", stroke_width=0.8))
    doc.add(path("M6,6 L%d,6 L%d,14 C%d,18 %d,18 6,14 Z" % (w - 6, w - 6, w * 0.7, w * 0.3), fill="#ffffff", opacity=0.12))
    doc.add(shadow_text(w / 2.0, 24, "Move the mouse over the line markers to expose the pay lines", 17, "#ffe27a",
                        family=SERIF, dx=1.2, dy=1.4),
            shadow_text(w / 2.0, 46, "CLICK HERE TO RETURN TO THE GAME", 17, "#ffffff", family=SERIF, dx=1.2, dy=1.4))
    for x in (130, w - 130):
        doc.add(group([path("M-10,-5 L4,-5 L4,-10 L14,0 L4,10 L4,5 L-10,5 Z", fill="#ffe27a", stroke="#3a2008",
                             stroke_width=1)], transform="translate(%d,40)%s" % (x, " scale(-1,1)" if x > w / 2 else "")))
    return doc


def all_pictures():
    return [
        ("menu/about", menu_item("ABOUT")),
        ("menu/mnuviewpaytable", menu_item("PAYTABLE")),
        ("menu/viewpaylines", menu_item("VIEW PAYLINES", 11)),
        ("menu/xit", menu_item("EXIT")),
        ("menupic", menupic()),
        ("button/btnoptions", oval_button("OPTIONS", 12)),
        ("button/btnopenmenu", oval_button("MENU", 15)),
        ("Btnreturn2game", return_bar()),
    ]
