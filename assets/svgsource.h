// Vector sources of the pictures: the SVG files compiled into the executable under
// ":/pictures/", parsed once each and kept for the life of the program.
#pragma once

#include <QHash>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace artwork {

// Native size of every SVG file under ":/pictures/", keyed by its path without ".svg".
const QHash<QString, QSize>& svgFiles();

// Paints the SVG of `key` into `target` (in the painter's coordinates); false when the
// key has no file or the file does not parse.
bool drawSvg(QPainter& painter, const QString& key, const QRectF& target);

} // namespace artwork
