// Pictures painted in code from the SVG sources: the reel strips, the animation frames
// of the wild, scatter and jackpot-flag cells, and the pay-line markers. Each is drawn in
// its native layout coordinates onto a painter already scaled to the requested size, so
// a derived picture is as sharp as its sources at any scale.
#pragma once

#include <QColor>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

namespace artwork {

// Native size of every derived key.
const QHash<QString, QSize>& derivedPictures();

// Paints derived `key` in native coordinates; false for a key that is not derived.
bool paintDerived(QPainter& painter, const QString& key);

// The symbol keys ("symbol/<name>") of tiles 0 to 28 of strip `reel` (1 to 5): tile p is
// strip position p for p = 1 .. 24, tiles 0 and 25 .. 28 are filler tiles.
QStringList stripTiles(int reel);

// Colour of pay line `line` (1 to 25) on its marker and its drawn segments.
QColor lineColour(int line);

} // namespace artwork
