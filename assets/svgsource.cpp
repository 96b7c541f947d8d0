/*
 * Finds the SVG drawings compiled in under ":/pictures/", learns each one's declared size once,
 * and paints them on request. svgFiles scans the tree on first call into a table from key (path
 * below the root, without ".svg") to size. drawSvg accepts only keys in that table, then takes its
 * renderer from rendererFor, which parses a file on first use and keeps the result for the rest of
 * the program.
 */
#include "assets/svgsource.h"

#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <memory>

namespace artwork {
namespace {

const QString kRoot = QStringLiteral(":/pictures/");

// Reads a width or height such as " 62.5px " as 63; another unit or an unparsable value gives 0.
int pixels(QStringView length) {
    QStringView number = length.trimmed();
    if (number.endsWith(QLatin1String("px")))
        number.chop(2);
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? qRound(value) : 0;
}

// Reads only the root element: parsing whole drawings just to learn their sizes would
// cost the start-up more than all the first frame's painting.
QSize declaredSize(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attributes = xml.attributes();
            return {pixels(attributes.value(QLatin1String("width"))),
                    pixels(attributes.value(QLatin1String("height")))};
        }
    }
    return {};
}

QHash<QString, QSize> scanFiles() {
    QHash<QString, QSize> files;
    QDirIterator it(kRoot, {QStringLiteral("*.svg")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QSize size = declaredSize(path);
        // A file whose root gives no usable width or height is left out, so its key stays unknown
        // to drawSvg.
        if (!size.isEmpty())
            files.insert(path.mid(kRoot.size()).chopped(4), size);
    }
    return files;
}

QSvgRenderer* rendererFor(const QString& key) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto found = renderers.constFind(key);
    if (found != renderers.constEnd())
        return found->get();
    auto renderer = std::make_shared<QSvgRenderer>(kRoot + key + QStringLiteral(".svg"));
    if (!renderer->isValid())
        renderer.reset();
    // A failed parse is kept too, as null, so a broken file is not parsed again on every draw.
    renderers.insert(key, renderer);
    return renderer.get();
}

} // namespace

const QHash<QString, QSize>& svgFiles() {
    static const QHash<QString, QSize> files = scanFiles();
    return files;
}

bool drawSvg(QPainter& painter, const QString& key, const QRectF& target) {
    if (!svgFiles().contains(key))
        return false;
    QSvgRenderer* renderer = rendererFor(key);
    if (!renderer)
        return false;
    renderer->render(&painter, target);
    return true;
}

} // namespace artwork
