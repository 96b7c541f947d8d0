// Pictures come from two places: SVG files compiled in under ":/pictures/" (key "a/b" is
// file "a/b.svg", so a new drawing needs no code), and pictures painted here from those
// files (strips, animation frames, line markers). Everything is rendered on first use at
// the size the screen needs and cached by key and size.
#include "assets/artwork.h"

#include "assets/derivedpictures.h"
#include "assets/svgsource.h"

#include <QCache>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace artwork {
namespace {

// Enough for every picture of a full-screen layout at twice the native size (the five
// strips alone take 36 MB there) with room for the animation frames.
constexpr int kCacheKilobytes = 256 * 1024;

QCache<QString, QPixmap>& cache() {
    static QCache<QString, QPixmap> pictures(kCacheKilobytes);
    return pictures;
}

QPixmap placeholder(const QString& key, const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(QColor(255, 0, 255));
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(qBound(8, size.height() / 4, 14));
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter | Qt::TextWrapAnywhere, key);
    return pixmap;
}

} // namespace

QSize nativeSize(const QString& key) {
    const QSize file = svgFiles().value(key);
    if (file.isValid())
        return file;
    return derivedPictures().value(key);
}

QStringList keys() {
    QStringList all = svgFiles().keys();
    for (auto it = derivedPictures().constBegin(); it != derivedPictures().constEnd(); ++it) {
        if (!svgFiles().contains(it.key()))
            all << it.key();
    }
    all.sort();
    return all;
}

QPixmap render(const QString& key, const QSize& size) {
    const QSize native = nativeSize(key);
    const QSize target = !size.isEmpty() ? size : (native.isValid() ? native : QSize(64, 64));
    const QString cacheKey = key + QLatin1Char('@') + QString::number(target.width()) +
                             QLatin1Char('x') + QString::number(target.height());
    if (const QPixmap* cached = cache().object(cacheKey))
        return *cached;

    QPixmap result;
    const bool isFile = svgFiles().contains(key);
    if (isFile || derivedPictures().contains(key)) {
        QImage image(target, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                               QPainter::TextAntialiasing);
        const QRectF nativeRect(QPointF(0, 0), QSizeF(native));
        painter.scale(target.width() / nativeRect.width(), target.height() / nativeRect.height());
        const bool drawn = isFile ? drawSvg(painter, key, nativeRect) : paintDerived(painter, key);
        painter.end();
        if (drawn)
            result = QPixmap::fromImage(std::move(image));
    }
    if (result.isNull())
        result = placeholder(key, target);

    const qint64 kilobytes = qint64(target.width()) * target.height() * 4 / 1024 + 1;
    cache().insert(cacheKey, new QPixmap(result), int(qMin<qint64>(kilobytes, kCacheKilobytes)));
    return result;
}

} // namespace artwork
