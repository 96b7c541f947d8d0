// Placeholder artwork: every picture is a labelled box of the right size until the
// drawn pictures replace it.
#include "assets/artwork.h"

#include <QHash>
#include <QPainter>

namespace artwork {
namespace {

QHash<QString, QSize> buildSizes() {
    QHash<QString, QSize> s;
    s.insert("background", {800, 600});
    s.insert("icon", {32, 32});
    for (const char* name : {"tanflag", "captain", "bandanaskull", "coins", "blackship",
                             "treasuremap", "parrot", "pistol", "shipcutlass", "cannon", "wild",
                             "scatter", "jackpotflag", "logotile"})
        s.insert(QStringLiteral("symbol/") + name, {125, 125});
    for (int r = 1; r <= 5; ++r)
        s.insert(QStringLiteral("strip%1").arg(r), {125, 3625});
    s.insert("panfreespin", {800, 81});
    s.insert("button/coinsin", {109, 54});
    s.insert("button/payline", {103, 54});
    s.insert("button/btnbet", {106, 54});
    s.insert("button/btnspin", {106, 54});
    s.insert("button/doublebutton", {104, 54});
    s.insert("button/autoplayon", {116, 54});
    s.insert("button/btnoptions", {77, 47});
    s.insert("button/btnopenmenu", {77, 47});
    for (const char* name : {"about", "mnuviewpaytable", "viewpaylines", "xit"})
        s.insert(QStringLiteral("menu/") + name, {100, 30});
    s.insert("menupic", {121, 177});
    s.insert("takewin", {110, 30});
    s.insert("Btnreturn2game", {747, 56});
    s.insert("ctlfrees", {473, 65});
    s.insert("ctrlfreesleft", {569, 80});
    s.insert("freespinscompleted", {577, 73});
    for (int i = 1; i <= 19; ++i)
        s.insert(QStringLiteral("ImageList2/%1").arg(i), {125, 125});
    for (int i = 1; i <= 13; ++i)
        s.insert(QStringLiteral("ImageList1/%1").arg(i), {125, 125});
    for (int i = 1; i <= 12; ++i)
        s.insert(QStringLiteral("morphing/%1").arg(i), {125, 125});
    for (int i = 1; i <= 12; ++i)
        s.insert(QStringLiteral("jackpotwin/%1").arg(i), {443, 57});
    for (int i = 1; i <= 50; ++i)
        s.insert(QStringLiteral("linepics/%1").arg(i), {23, 23});
    return s;
}

const QHash<QString, QSize>& sizes() {
    static const QHash<QString, QSize> table = buildSizes();
    return table;
}

} // namespace

QSize nativeSize(const QString& key) { return sizes().value(key); }

QStringList keys() { return sizes().keys(); }

QPixmap render(const QString& key, const QSize& size) {
    QSize native = nativeSize(key);
    if (!native.isValid())
        native = QSize(64, 64);
    const QSize target = size.isEmpty() ? native : size;
    QPixmap pixmap(target);
    pixmap.fill(QColor::fromHsv(int(qHash(key) % 360), 120, 160));
    QPainter painter(&pixmap);
    painter.setPen(Qt::white);
    painter.drawRect(0, 0, target.width() - 1, target.height() - 1);
    painter.drawText(pixmap.rect(), Qt::AlignCenter | Qt::TextWordWrap, key);
    return pixmap;
}

} // namespace artwork
