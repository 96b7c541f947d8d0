/*
 * Reads numbered clip files whole from the compiled-in ":/sounds/" folder; an unopenable file
 * gives empty bytes.
 */
#include "assets/artwork.h"

#include <QFile>

namespace artwork {

QByteArray waveResource(int number) {
    QFile file(QStringLiteral(":/sounds/RESOURCE_ID_%1.wav").arg(number));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace artwork
