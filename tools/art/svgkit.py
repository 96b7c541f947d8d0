"""Small helpers for writing the game's SVG drawings by hand-tuned code.

Only what QtSvg (SVG 1.2 Tiny) draws is produced: shapes, paths, linear and radial
gradients, transforms, opacity and text. Glows are layered translucent shapes.
"""


class Svg:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, stem):
        self._ids += 1
        return f"{stem}{self._ids}"

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = self.uid("l")
        self.defs.append(
            f'<linearGradient id="{gid}" gradientUnits="{units}" x1="{x1}" y1="{y1}" '
            f'x2="{x2}" y2="{y2}">{_stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        gid = self.uid("r")
        focus = ""
        if fx is not None:
            focus = f' fx="{fx}" fy="{fy}"'
        self.defs.append(
            f'<radialGradient id="{gid}" gradientUnits="{units}" cx="{cx}" cy="{cy}" '
            f'r="{r}"{focus}>{_stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    def add(self, text):
        self.body.append(text)

    def group(self, transform=None, opacity=None):
        attrs = ""
        if transform:
            attrs += f' transform="{transform}"'
        if opacity is not None:
            attrs += f' opacity="{opacity}"'
        self.body.append(f"<g{attrs}>")

    def end(self):
        self.body.append("</g>")

    def text(self):
        return (
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
            f'width="{self.width}px" height="{self.height}px" '
            f'viewBox="0 0 {self.width} {self.height}">\n'
            f'<defs>\n{chr(10).join(self.defs)}\n</defs>\n'
            + "\n".join(self.body) + "\n</svg>\n")


def _stops(stops):
    out = []
    for stop in stops:
        offset, colour = stop[0], stop[1]
        opacity = stop[2] if len(stop) > 2 else 1
        out.append(f'<stop offset="{offset}" stop-color="{colour}" stop-opacity="{opacity}"/>')
    return "".join(out)


def attrs(**kw):
    parts = []
    for key, value in kw.items():
        if value is None:
            continue
        parts.append(f'{key.rstrip("_").replace("_", "-")}="{value}"')
    return " ".join(parts)


def path(d, **kw):
    return f'<path d="{d}" {attrs(**kw)}/>'


def rect(x, y, w, h, rx=0, **kw):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" ry="{rx}" {attrs(**kw)}/>'


def circle(cx, cy, r, **kw):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" {attrs(**kw)}/>'


def ellipse(cx, cy, rx, ry, **kw):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" {attrs(**kw)}/>'


def line(x1, y1, x2, y2, **kw):
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" {attrs(**kw)}/>'


def polygon(points, **kw):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return f'<polygon points="{pts}" {attrs(**kw)}/>'


def text(x, y, content, size, family="Liberation Serif", weight="bold", anchor="middle", **kw):
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-size="{size}" '
            f'font-weight="{weight}" text-anchor="{anchor}" {attrs(**kw)}>{content}</text>')


def outlined_text(x, y, content, size, fill, outline, width, family="Liberation Serif",
                  weight="bold", shadow=None):
    """Text with an outline drawn under it (stroke first, fill on top), and an optional shadow."""
    out = []
    if shadow:
        out.append(text(x + 1.5, y + 2, content, size, family, weight, fill=shadow,
                        stroke=shadow, stroke_width=width, stroke_linejoin="round"))
    out.append(text(x, y, content, size, family, weight, fill=outline, stroke=outline,
                    stroke_width=width, stroke_linejoin="round"))
    out.append(text(x, y, content, size, family, weight, fill=fill))
    return "\n".join(out)
