#!/usr/bin/env python3
"""Writes the feature pictures of the game (jackpot board, gamble, cards, menu, side
windows) as SVG files under assets/pictures. Run from anywhere:

    python3 tools/art-features/make_features.py [--sheet DIR]

--sheet also writes a test sheet of the small symbol drawings to DIR.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from svglib import Doc, write, group, rect, text, SERIF  # noqa: E402
import icons  # noqa: E402
import cards  # noqa: E402
import gamble  # noqa: E402
import jackpot  # noqa: E402
import menu  # noqa: E402
import side  # noqa: E402

PICTURES = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "pictures"))


def symbol_sheet():
    names = list(icons.SYMBOLS)
    doc = Doc(110 * 5, 120 * ((len(names) + 4) // 5))
    for i, n in enumerate(names):
        x, y = 110 * (i % 5), 120 * (i // 5)
        doc.add(rect(x, y, 110, 120, fill="#d8c8a0"),
                icons.place(icons.SYMBOLS[n](doc), x + 5, y + 5, 100),
                text(x + 55, y + 116, n, 10, fill="#000"))
    return doc


def all_pictures():
    out = []
    out += cards.all_cards()
    out += gamble.all_pictures()
    out += jackpot.all_pictures()
    out += menu.all_pictures()
    out += side.all_pictures()
    return out


def main():
    pictures = all_pictures()
    for key, doc in pictures:
        write(PICTURES, key + ".svg", doc)
    if "--sheet" in sys.argv:
        write(sys.argv[sys.argv.index("--sheet") + 1], "symbols.svg", symbol_sheet())
    print("wrote %d pictures under %s" % (len(pictures), PICTURES))


if __name__ == "__main__":
    main()
