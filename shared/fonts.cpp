/*
 * Maps the game's typeface names to free look-alikes, case-insensitively, and builds a QFont whose
 * pixel size follows the layout's scale.
 */
#include "shared/fonts.h"

#include "shared/twips.h"

QString lookAlikeFamily(const QString& family) {
    if (family.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (family.compare(QLatin1String("Comic Sans MS"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Comic Neue");
    if (family.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
        family.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    // Any family not named above comes back unchanged.
    return family;
}

QFont gameFont(const FontSpec& style, double scale) {
    QFont font(lookAlikeFamily(style.family));
    // Points become layout pixels at 4/3, then the scale: 8.25 points at scale 1 is 11.0 before
    // rounding; the floor of 1 keeps a tiny scale from asking for a zero or negative size.
    font.setPixelSize(std::max(1, twips::roundEven(style.points * 4.0 / 3.0 * scale)));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
