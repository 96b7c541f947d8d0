#include "assets/derivedpictures.h"

#include "assets/artwork.h"
#include "assets/svgsource.h"
#include "spinoutcome/reelmodel.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <cmath>

namespace artwork {
namespace {

using spinoutcome::Symbol;

constexpr int kTile = 125;
constexpr int kFillerBelow = 4;
constexpr int kStripTiles = 1 + spinoutcome::stripLength + kFillerBelow;
constexpr int kMarker = 23;
constexpr int kWildFrames = 18;
constexpr int kScatterFrames = 13;
constexpr int kMorphFrames = 12;
constexpr int kLines = 25;

// A strip picture is the reel's 24 positions with filler tiles around them: tile 0 shows
// before the first spin, and it and the four below position 24 pass by while the reel
// spins. The filler is the art's alone; the positions are the engine's strips.
struct StripFiller {
    Symbol above;
    std::array<Symbol, kFillerBelow> below;
};
const std::array<StripFiller, spinoutcome::reelCount> kFillers = {{
    {Symbol::treasuremap, {Symbol::tanflag, Symbol::pistol, Symbol::parrot, Symbol::shipcutlass}},
    {Symbol::parrot, {Symbol::scatter, Symbol::parrot, Symbol::pistol, Symbol::cannon}},
    {Symbol::shipcutlass,
     {Symbol::tanflag, Symbol::pistol, Symbol::shipcutlass, Symbol::bandanaskull}},
    {Symbol::scatter, {Symbol::bandanaskull, Symbol::parrot, Symbol::tanflag, Symbol::cannon}},
    {Symbol::parrot, {Symbol::pistol, Symbol::scatter, Symbol::coins, Symbol::pistol}},
}};

// The drawing of each of the engine's symbols, "symbol/<name>".
const char* symbolName(Symbol symbol) {
    switch (symbol) {
    case Symbol::tanflag:
        return "tanflag";
    case Symbol::captain:
        return "captain";
    case Symbol::bandanaskull:
        return "bandanaskull";
    case Symbol::coins:
        return "coins";
    case Symbol::blackship:
        return "blackship";
    case Symbol::treasuremap:
        return "treasuremap";
    case Symbol::parrot:
        return "parrot";
    case Symbol::pistol:
        return "pistol";
    case Symbol::shipcutlass:
        return "shipcutlass";
    case Symbol::cannon:
        return "cannon";
    case Symbol::wild:
        return "wild";
    case Symbol::scatter:
        return "scatter";
    case Symbol::jackpotflag:
        return "jackpotflag";
    case Symbol::logotile:
        return "logotile";
    }
    return "";
}

// Tile 0 .. 28 of strip `reel` (1 to 5), top to bottom.
const char* stripTile(int reel, int tile) {
    const StripFiller& filler = kFillers[static_cast<std::size_t>(reel - 1)];
    if (tile == 0)
        return symbolName(filler.above);
    if (tile <= spinoutcome::stripLength)
        return symbolName(spinoutcome::stripSymbol(reel, tile));
    return symbolName(filler.below[static_cast<std::size_t>(tile - spinoutcome::stripLength - 1)]);
}

// Lines 20 to 25 share line 4's magenta: the markers tell them apart by their numbers.
const std::array<QRgb, kLines> kLineColours = {
    qRgb(0, 255, 255), qRgb(0, 255, 0),     qRgb(255, 192, 192), qRgb(192, 0, 192),
    qRgb(0, 0, 255),   qRgb(192, 64, 0),    qRgb(255, 0, 0),     qRgb(192, 192, 255),
    qRgb(0, 0, 192),   qRgb(255, 224, 192), qRgb(255, 0, 255),   qRgb(0, 128, 128),
    qRgb(192, 192, 0), qRgb(255, 192, 255), qRgb(128, 64, 64),   qRgb(128, 0, 0),
    qRgb(0, 192, 192), qRgb(255, 128, 0),   qRgb(255, 255, 0),   qRgb(192, 0, 192),
    qRgb(192, 0, 192), qRgb(192, 0, 192),   qRgb(192, 0, 192),   qRgb(192, 0, 192),
    qRgb(192, 0, 192)};

// Where the drawings of the wild skull and the open chest put the features the frames
// light up (native tile coordinates, matching tools/art/make_pictures.py).
const QPointF kWildEyes[2] = {{50.5, 58.0}, {74.5, 58.0}};
const QPointF kWildCentre(62.5, 62.0);
const QRectF kWildBorder(5.0, 5.0, 115.0, 115.0);
const std::array<QPointF, 9> kChestJewels = {
    {{40, 50}, {55, 44}, {70, 47}, {86, 50}, {47, 60}, {63, 57}, {79, 60}, {33, 62}, {93, 62}}};

QHash<QString, QSize> buildDerived() {
    QHash<QString, QSize> d;
    const QSize tile(kTile, kTile);
    for (int reel = 1; reel <= 5; ++reel)
        d.insert(QStringLiteral("strip%1").arg(reel), {kTile, kTile * kStripTiles});
    for (int n = 1; n <= kWildFrames + 1; ++n)
        d.insert(QStringLiteral("ImageList2/%1").arg(n), tile);
    for (int n = 1; n <= kScatterFrames; ++n)
        d.insert(QStringLiteral("ImageList1/%1").arg(n), tile);
    for (int n = 1; n <= kMorphFrames; ++n)
        d.insert(QStringLiteral("morphing/%1").arg(n), tile);
    for (int n = 1; n <= 2 * kLines; ++n)
        d.insert(QStringLiteral("linepics/%1").arg(n), {kMarker, kMarker});
    return d;
}

// A four-pointed glint, the sparkle of gold and gems.
void drawSparkle(QPainter& p, QPointF at, qreal radius, qreal opacity, QColor tint = Qt::white) {
    if (radius <= 0.0 || opacity <= 0.0)
        return;
    p.save();
    p.setOpacity(opacity);
    QRadialGradient halo(at, radius * 1.2);
    QColor glow = tint;
    glow.setAlphaF(0.55f);
    halo.setColorAt(0.0, glow);
    glow.setAlphaF(0.0f);
    halo.setColorAt(1.0, glow);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(at, radius * 1.2, radius * 1.2);
    QPainterPath star;
    const qreal waist = radius * 0.16;
    star.moveTo(at.x(), at.y() - radius);
    star.quadTo(at.x() + waist, at.y() - waist, at.x() + radius, at.y());
    star.quadTo(at.x() + waist, at.y() + waist, at.x(), at.y() + radius);
    star.quadTo(at.x() - waist, at.y() + waist, at.x() - radius, at.y());
    star.quadTo(at.x() - waist, at.y() - waist, at.x(), at.y() - radius);
    p.setBrush(QColor(255, 255, 250));
    p.drawPath(star);
    p.restore();
}

void drawSymbol(QPainter& p, const char* name, qreal top = 0.0) {
    drawSvg(p, QStringLiteral("symbol/") + QLatin1String(name), QRectF(0, top, kTile, kTile));
}

void paintStrip(QPainter& p, int reel) {
    const QTransform scale = p.transform();
    const QPointF origin = scale.map(QPointF(0, 0));
    if (scale.type() <= QTransform::TxScale && origin.toPoint() == origin) {
        // Paste the symbols rendered (and cached) at tile size, so the five strips cost
        // fourteen symbol renderings, not 145. Where a tile is not a whole number of pixels
        // the tile edges are rounded, and a tile is at most one pixel taller or shorter.
        const int width = qRound(kTile * scale.m11());
        const qreal tileHeight = kTile * scale.m22();
        p.save();
        p.resetTransform();
        for (int t = 0; t < kStripTiles; ++t) {
            const int top = qRound(t * tileHeight);
            const int height = qRound((t + 1) * tileHeight) - top;
            p.drawPixmap(origin.toPoint() + QPoint(0, top),
                         render(QStringLiteral("symbol/") + QLatin1String(stripTile(reel, t)),
                                QSize(width, height)));
        }
        p.restore();
        return;
    }
    for (int t = 0; t < kStripTiles; ++t) {
        // A drawing may reach past its tile (a sword hilt); on the strip that would spill
        // onto the neighbours, so each tile is clipped to look as it does alone.
        p.save();
        p.setClipRect(QRectF(0, t * kTile, kTile, kTile));
        drawSymbol(p, stripTile(reel, t), qreal(t * kTile));
        p.restore();
    }
}

// Frames 1-5 the golden skull's beaded border runs through the colours, 6-12 the eyes
// kindle red (11 and 12 alike, the glow held), 13-18 the skull pales in a sparkling glow.
void paintWildFrame(QPainter& p, int frame) {
    if (frame >= 13) {
        drawSvg(p, QStringLiteral("frames/wildpale"), QRectF(0, 0, kTile, kTile));
        const int step = frame - 13;
        QRadialGradient glow(kWildCentre, 58);
        glow.setColorAt(0.0, QColor(255, 255, 255, 0));
        glow.setColorAt(0.7, QColor(200, 230, 255, 40 + 12 * (step % 3)));
        glow.setColorAt(1.0, QColor(200, 230, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRect(QRectF(0, 0, kTile, kTile));
        for (int s = 0; s < 6; ++s) {
            const double angle = (s * 60.0 + step * 23.0) * M_PI / 180.0;
            const qreal reach = 38.0 + 8.0 * ((s + step) % 3);
            const QPointF at =
                kWildCentre + QPointF(std::cos(angle) * reach, std::sin(angle) * reach);
            const qreal phase = ((s * 2 + step) % 6) / 5.0;
            drawSparkle(p, at, 4.0 + 7.0 * phase, 0.35 + 0.65 * phase, QColor(190, 225, 255));
        }
        return;
    }
    drawSymbol(p, "wild");
    if (frame <= 5) {
        static const QColor kBorderTints[5] = {QColor(255, 215, 60), QColor(255, 120, 30),
                                               QColor(230, 40, 60), QColor(170, 60, 230),
                                               QColor(40, 170, 255)};
        p.save();
        p.setCompositionMode(QPainter::CompositionMode_HardLight);
        QPen pen(kBorderTints[frame - 1], 9.0);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(kWildBorder, 12, 12);
        p.restore();
        drawSparkle(p, QPointF(kWildBorder.left() + 23.0 * frame, kWildBorder.top()), 7, 0.9);
        drawSparkle(p, QPointF(kWildBorder.right() - 23.0 * frame, kWildBorder.bottom()), 7, 0.9);
        return;
    }
    static const qreal kEyeHeat[7] = {0.25, 0.45, 0.65, 0.8, 0.92, 1.0, 1.0};
    const qreal heat = kEyeHeat[frame - 6];
    p.setPen(Qt::NoPen);
    for (const QPointF& eye : kWildEyes) {
        QRadialGradient glow(eye, 8.0 + 10.0 * heat);
        glow.setColorAt(0.0, QColor(255, 250, 200, int(255 * heat)));
        glow.setColorAt(0.25, QColor(255, 40, 20, int(240 * heat)));
        glow.setColorAt(0.6, QColor(220, 0, 0, int(120 * heat)));
        glow.setColorAt(1.0, QColor(200, 0, 0, 0));
        p.setBrush(glow);
        p.drawEllipse(eye, 8.0 + 10.0 * heat, 8.0 + 10.0 * heat);
    }
}

// Frames 1-11 the chest stands open with its jewels glittering in turn; 12 and 13 it is
// shut again, the last with a glint on the lock.
void paintScatterFrame(QPainter& p, int frame) {
    if (frame >= 12) {
        drawSymbol(p, "scatter");
        if (frame == 13)
            drawSparkle(p, QPointF(62.5, 74.0), 12, 1.0);
        return;
    }
    drawSvg(p, QStringLiteral("frames/scatteropen"), QRectF(0, 0, kTile, kTile));
    QRadialGradient light(QPointF(62.5, 52.0), 48);
    const int pulse = 70 + 40 * ((frame * 3) % 4);
    light.setColorAt(0.0, QColor(255, 240, 150, pulse));
    light.setColorAt(1.0, QColor(255, 220, 100, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(QPointF(62.5, 52.0), 48, 40);
    for (int j = 0; j < int(kChestJewels.size()); ++j) {
        const int phase = (frame * 4 + j * 5) % 11;
        if (phase > 5)
            continue;
        const qreal strength = 1.0 - std::abs(phase - 2.5) / 3.0;
        drawSparkle(p, kChestJewels[j], 5.0 + 9.0 * strength, 0.45 + 0.55 * strength);
    }
}

// A jagged bolt, the same for the same seed so each frame always looks alike.
QPainterPath boltPath(QPointF from, QPointF to, unsigned seed) {
    QPainterPath path(from);
    const int steps = 6;
    for (int i = 1; i < steps; ++i) {
        seed = seed * 1103515245u + 12345u;
        const qreal jitter = (qreal((seed >> 16) % 1000) / 1000.0 - 0.5) * 16.0;
        const QPointF along = from + (to - from) * (qreal(i) / steps);
        const QPointF normal(-(to - from).y(), (to - from).x());
        const qreal length = std::hypot(normal.x(), normal.y());
        path.lineTo(along + normal / length * jitter);
    }
    path.lineTo(to);
    return path;
}

// Frames 2-10 the flag flickers in a purple lightning glow; 11 is the flag struck out.
void paintMorphFrame(QPainter& p, int frame) {
    drawSymbol(p, "jackpotflag");
    if (frame == 1 || frame == 12)
        return;
    if (frame == 11) {
        p.fillRect(QRectF(0, 0, kTile, kTile), QColor(40, 40, 40, 110));
        for (const auto& [width, colour] : {std::pair<qreal, QColor>{15.0, QColor(60, 0, 0)},
                                            std::pair<qreal, QColor>{10.0, QColor(230, 20, 20)}}) {
            QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap);
            p.setPen(pen);
            p.drawLine(QPointF(18, 18), QPointF(107, 107));
            p.drawLine(QPointF(107, 18), QPointF(18, 107));
        }
        return;
    }
    const int step = frame - 2;
    const qreal flicker = (step % 2 == 0) ? 1.0 : 0.7;
    QRadialGradient glow(QPointF(62.5, 62.5), 75);
    glow.setColorAt(0.0, QColor(200, 120, 255, 0));
    glow.setColorAt(0.55, QColor(170, 60, 255, int(70 * flicker)));
    glow.setColorAt(1.0, QColor(120, 0, 220, int(160 * flicker)));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRect(QRectF(0, 0, kTile, kTile));
    static const QPointF kEdges[4] = {{6, 10}, {119, 14}, {114, 118}, {8, 112}};
    for (int b = 0; b < 2; ++b) {
        const QPointF from = kEdges[(step + b * 2) % 4];
        const QPointF to(62.5 + (b ? 8 : -8), 55.0 + 6 * (step % 3));
        const QPainterPath bolt = boltPath(from, to, unsigned(step * 7 + b * 131 + 1));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(190, 90, 255, int(110 * flicker)), 7, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPath(bolt);
        p.setPen(QPen(QColor(245, 225, 255, int(255 * flicker)), 2.2, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.drawPath(bolt);
    }
}

// A played line's marker wears the line's colour; one not played is a dim grey plate.
void paintMarker(QPainter& p, int index) {
    const bool played = index <= kLines + 1;
    const int line = index == kLines + 1 ? 1 : (index > kLines ? index - kLines : index);
    const QRectF plate(0.5, 0.5, kMarker - 1.0, kMarker - 1.0);
    QColor face = played ? lineColour(line) : QColor(72, 70, 66);
    QLinearGradient shade(0, 0, 0, kMarker);
    shade.setColorAt(0.0, face.lighter(played ? 130 : 115));
    shade.setColorAt(1.0, face.darker(played ? 125 : 110));
    p.setPen(QPen(played ? QColor(250, 215, 110) : QColor(120, 115, 105), 1.0));
    p.setBrush(shade);
    p.drawRoundedRect(plate, 5, 5);
    const bool lightFace = played && qGray(face.rgb()) > 120;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setBold(true);
    font.setPixelSize(line >= 10 ? 12 : 14);
    p.setFont(font);
    p.setPen(played ? (lightFace ? QColor(15, 15, 15) : Qt::white) : QColor(165, 160, 150));
    p.drawText(QRectF(0, 0, kMarker, kMarker), Qt::AlignCenter, QString::number(line));
}

int indexAfter(const QString& key, QLatin1String prefix) {
    if (!key.startsWith(prefix))
        return 0;
    bool ok = false;
    const int n = key.mid(prefix.size()).toInt(&ok);
    return ok ? n : 0;
}

} // namespace

const QHash<QString, QSize>& derivedPictures() {
    static const QHash<QString, QSize> table = buildDerived();
    return table;
}

QStringList stripTiles(int reel) {
    QStringList tiles;
    if (reel < 1 || reel > 5)
        return tiles;
    for (int t = 0; t < kStripTiles; ++t)
        tiles << QStringLiteral("symbol/") + QLatin1String(stripTile(reel, t));
    return tiles;
}

QColor lineColour(int line) {
    if (line < 1 || line > kLines)
        return {};
    return QColor(kLineColours[line - 1]);
}

bool paintDerived(QPainter& p, const QString& key) {
    if (!derivedPictures().contains(key))
        return false;
    if (const int reel = indexAfter(key, QLatin1String("strip")))
        paintStrip(p, reel);
    else if (const int wild = indexAfter(key, QLatin1String("ImageList2/")))
        // The last picture is the blank tile: it must let the reel show through.
        (wild <= kWildFrames) ? paintWildFrame(p, wild) : void();
    else if (const int scatter = indexAfter(key, QLatin1String("ImageList1/")))
        paintScatterFrame(p, scatter);
    else if (const int morph = indexAfter(key, QLatin1String("morphing/")))
        paintMorphFrame(p, morph);
    else if (const int marker = indexAfter(key, QLatin1String("linepics/")))
        paintMarker(p, marker);
    return true;
}

} // namespace artwork
