/*
 * Adds each file in the compiled-in ":/fonts" folder to the application's typefaces; a file that
 * fails to load is skipped silently.
 */
#include "assets/artwork.h"

#include <QDir>
#include <QFontDatabase>

namespace artwork {

void registerFonts() {
    const QDir dir(QStringLiteral(":/fonts"));
    for (const QString& name : dir.entryList(QDir::Files))
        QFontDatabase::addApplicationFont(dir.filePath(name));
}

} // namespace artwork
