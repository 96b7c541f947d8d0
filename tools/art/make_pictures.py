#!/usr/bin/env python3
"""Writes the main window's SVG pictures into assets/pictures/.

Run from anywhere: python3 tools/art/make_pictures.py
The output is committed; the game compiles the SVG files in.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import symbols  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                     "assets", "pictures"))


def write(key, svg):
    target = os.path.join(ROOT, key + ".svg")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "w", encoding="utf-8") as out:
        out.write(svg.text())


def main():
    for name, draw in symbols.SYMBOLS.items():
        write("symbol/" + name, draw())
    for name, draw in symbols.FRAME_SOURCES.items():
        write("frames/" + name, draw())
    try:
        import window
    except ImportError:
        return
    for key, draw in window.PICTURES.items():
        write(key, draw())


if __name__ == "__main__":
    main()
