// The typefaces the game's texts are set in, mapped to the free look-alikes compiled
// into the executable, at the layout's scale.
#pragma once

#include <QFont>
#include <QString>

struct FontSpec {
    QString family = QStringLiteral("Comic Sans MS");
    double points = 8.25;
    bool bold = true;
    bool italic = false;
};

// Sizes in points are laid out at 96 dots per inch, as the 800 x 600 layout was: a
// point is 4/3 of a layout pixel.
QFont gameFont(const FontSpec& style, double scale);
QString lookAlikeFamily(const QString& family);
