"""Small helpers for writing SVG Tiny 1.2 documents that QtSvg renders faithfully.

Only what QtSvg draws is used: shapes, paths, gradients, transforms, opacity and
text with presentation attributes. No filters, masks, clip paths or patterns, so
glows and shadows are layered translucent shapes.
"""

import math
import os

SERIF = "Liberation Serif"
SANS = "Liberation Sans"
COMIC = "Comic Neue"


def esc(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;")
            .replace(">", "&gt;").replace('"', "&quot;"))


def fmt(v):
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        out.append('%s="%s"' % (name, esc(fmt(v)) if not isinstance(v, str) else esc(v)))
    return " ".join(out)


class Doc:
    """One SVG document: a body of elements plus the gradients they refer to."""

    def __init__(self, width, height):
        self.w = width
        self.h = height
        self.defs = []
        self.body = []
        self._grad = {}
        self.embedded = set()

    def add(self, *parts):
        self.body.extend(parts)

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=None):
        """A linear gradient; stops are (offset, colour[, opacity]).
        user=(x1, y1, x2, y2) places it in user space instead of the shape's box."""
        key = ("l", tuple(stops), x1, y1, x2, y2, user)
        if key in self._grad:
            return self._grad[key]
        gid = "g%d" % len(self._grad)
        if user:
            head = '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s">' % (
                gid, fmt(user[0]), fmt(user[1]), fmt(user[2]), fmt(user[3]))
        else:
            head = '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">' % (
                gid, fmt(x1), fmt(y1), fmt(x2), fmt(y2))
        self.defs.append(head + _stops(stops) + "</linearGradient>")
        ref = "url(#%s)" % gid
        self._grad[key] = ref
        return ref

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        """A radial gradient in the shape's box, or in user space when user=True."""
        key = ("r", tuple(stops), cx, cy, r, fx, fy, user)
        if key in self._grad:
            return self._grad[key]
        gid = "g%d" % len(self._grad)
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        focus = ""
        if fx is not None:
            focus = ' fx="%s" fy="%s"' % (fmt(fx), fmt(fy))
        self.defs.append('<radialGradient id="%s"%s cx="%s" cy="%s" r="%s"%s>' % (
            gid, units, fmt(cx), fmt(cy), fmt(r), focus) + _stops(stops) + "</radialGradient>")
        ref = "url(#%s)" % gid
        self._grad[key] = ref
        return ref

    def text(self):
        head = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
                'width="%dpx" height="%dpx" viewBox="0 0 %d %d">\n' % (self.w, self.h, self.w, self.h))
        defs = "<defs>\n" + "\n".join(self.defs) + "\n</defs>\n" if self.defs else ""
        return head + defs + "\n".join(self.body) + "\n</svg>\n"


def _stops(stops):
    out = []
    for s in stops:
        if len(s) == 3:
            out.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (fmt(s[0]), s[1], fmt(s[2])))
        else:
            out.append('<stop offset="%s" stop-color="%s"/>' % (fmt(s[0]), s[1]))
    return "".join(out)


def el(tag, **kw):
    return "<%s %s/>" % (tag, attrs(**kw))


def rect(x, y, w, h, rx=None, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx, ry=rx, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def line(x1, y1, x2, y2, **kw):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, **kw)


def poly(points, **kw):
    return el("polygon", points=" ".join("%s,%s" % (fmt(float(x)), fmt(float(y))) for x, y in points), **kw)


def polyline(points, **kw):
    return el("polyline", points=" ".join("%s,%s" % (fmt(float(x)), fmt(float(y))) for x, y in points), **kw)


def group(children, transform=None, **kw):
    inner = "\n".join(children) if isinstance(children, (list, tuple)) else children
    return "<g %s>\n%s\n</g>" % (attrs(transform=transform, **kw), inner)


def text(x, y, s, size, family=SANS, weight="bold", fill="#000", anchor="middle", style=None, **kw):
    return "<text %s>%s</text>" % (attrs(x=x, y=y, font_family=family, font_size=size, font_weight=weight,
                                         font_style=style, fill=fill, text_anchor=anchor, **kw), esc(s))


def shadow_text(x, y, s, size, fill, shadow="#000", dx=1.2, dy=1.5, sop=0.75, halo=None, halo_w=1.0, **kw):
    """Text with a drop shadow and an optional halo ring, since QtSvg ignores text strokes."""
    out = [text(x + dx, y + dy, s, size, fill=shadow, opacity=sop, **kw)]
    if halo:
        for ang in range(0, 360, 45):
            out.append(text(x + halo_w * math.cos(math.radians(ang)), y + halo_w * math.sin(math.radians(ang)),
                            s, size, fill=halo, **kw))
    out.append(text(x, y, s, size, fill=fill, **kw))
    return "\n".join(out)


def star(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sparkle(cx, cy, size, colour="#fffbe0", opacity=1.0):
    """A four-pointed glint with a soft round glow."""
    s = size
    d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(fmt(float(v)) for v in (
        cx, cy - s, cx + s * 0.12, cy - s * 0.12, cx + s, cy,
        cx + s * 0.12, cy + s * 0.12, cx, cy + s,
        cx - s * 0.12, cy + s * 0.12, cx - s, cy,
        cx - s * 0.12, cy - s * 0.12, cx, cy - s))
    return "\n".join([circle(cx, cy, s * 0.55, fill=colour, opacity=0.25 * opacity),
                      circle(cx, cy, s * 0.3, fill=colour, opacity=0.45 * opacity),
                      path(d, fill=colour, opacity=opacity)])


def write(root, rel, doc):
    full = os.path.join(root, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(doc.text())


def embed(doc, svg_path, x, y, size, prefix):
    """Copies another SVG picture into doc as a group scaled to size x size at x, y, with
    its ids renamed so that they cannot clash. None when the file is missing or unusable."""
    import re
    try:
        with open(svg_path, encoding="utf-8") as f:
            src = f.read()
    except OSError:
        return None
    m = re.search(r"<svg\b[^>]*>", src)
    vb = re.search(r'viewBox="\s*([-\d.]+)[ ,]+([-\d.]+)[ ,]+([-\d.]+)[ ,]+([-\d.]+)\s*"', m.group(0)) if m else None
    end = src.rfind("</svg>")
    if not m or not vb or end < 0:
        return None
    inner = src[m.end():end]
    ids = set(re.findall(r'\bid="([^"]+)"', inner))
    for i in sorted(ids, key=len, reverse=True):
        inner = re.sub(r'\bid="%s"' % re.escape(i), 'id="%s_%s"' % (prefix, i), inner)
        inner = re.sub(r'url\(#%s\)' % re.escape(i), 'url(#%s_%s)' % (prefix, i), inner)
        inner = re.sub(r'href="#%s"' % re.escape(i), 'href="#%s_%s"' % (prefix, i), inner)
    d = re.search(r"<defs>(.*?)</defs>", inner, re.S)
    if d:
        # the same picture placed twice shares one set of definitions
        if prefix not in doc.embedded:
            doc.embedded.add(prefix)
            doc.defs.append(d.group(1).strip())
        inner = inner[:d.start()] + inner[d.end():]
    vx, vy, vw = float(vb.group(1)), float(vb.group(2)), float(vb.group(3))
    s = size / vw
    return '<g transform="translate(%s,%s) scale(%s) translate(%s,%s)">\n%s\n</g>' % (
        fmt(float(x)), fmt(float(y)), repr(round(s, 5)), fmt(-vx), fmt(-vy), inner.strip())
