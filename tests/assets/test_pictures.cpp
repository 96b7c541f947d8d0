// Every picture the game asks for must come out at its size, drawn (never the magenta
// placeholder), and the reel strips must show the reels' symbols in strip order.
//
// With ART_DUMP=<folder> in the environment the test also writes every picture at 1x and
// 2x and a mock-up of the main window there as PNG files, for looking at them.
#include "assets/artwork.h"
#include "assets/derivedpictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

namespace {

// Renders through artwork::render and converts to 32-bit ARGB, so the pixel loops below can read
// each scanline as an array of QRgb; an empty size asks for the picture's native size.
QImage imageOf(const QString& key, const QSize& size = QSize()) {
    return artwork::render(key, size).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Counts only pixels whose RGB is exactly magenta (0xff00ff) and whose alpha is 255, so a
// half-transparent magenta edge does not count.
double magentaShare(const QImage& image) {
    qint64 magenta = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            magenta += (line[x] & 0xffffffu) == 0xff00ffu && qAlpha(line[x]) == 255;
    }
    return double(magenta) / (double(image.width()) * image.height());
}

// Share of pixels where some channel differs by more than `tolerance`. Text on the strip
// lands on other sub-pixel offsets than in a lone tile, so tiles are compared this way.
double differingShare(const QImage& a, const QImage& b, int tolerance = 16) {
    // Pictures of different sizes count as wholly different (share 1.0) rather than being compared
    // pixel by pixel.
    if (a.size() != b.size())
        return 1.0;
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // A pixel counts once if any one of red, green, blue or alpha differs by more than the
            // tolerance; with tolerance 0, as in framesRepeatOnlyWhereMeant, any difference at all
            // counts, so a share of exactly 0.0 means identical pixels.
            differing += std::abs(qRed(la[x]) - qRed(lb[x])) > tolerance ||
                         std::abs(qGreen(la[x]) - qGreen(lb[x])) > tolerance ||
                         std::abs(qBlue(la[x]) - qBlue(lb[x])) > tolerance ||
                         std::abs(qAlpha(la[x]) - qAlpha(lb[x])) > tolerance;
        }
    }
    return double(differing) / (double(a.width()) * a.height());
}

// "| `key` | 125 x 125 | ..." rows of the picture list.
QHash<QString, QSize> listedSizes(const QString& path) {
    QHash<QString, QSize> listed;
    // An unreadable or absent list gives an empty table; then no key counts as documented, and
    // everyKeyIsDrawnAtItsListedSize fails on the first key outside the feature pattern.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return listed;
    // Captures the back-quoted key, then width and height; "| `symbol/cannon` | 125 x 125 | ..."
    // gives key symbol/cannon and size 125 x 125. Lines that do not match are skipped, and a key
    // listed twice keeps its last size.
    static const QRegularExpression row(
        QStringLiteral("^\\|\\s*`([^`]+)`\\s*\\|\\s*(\\d+) x (\\d+)"));
    while (!file.atEnd()) {
        const auto match = row.match(QString::fromUtf8(file.readLine()));
        if (match.hasMatch())
            listed.insert(match.captured(1),
                          {match.captured(2).toInt(), match.captured(3).toInt()});
    }
    return listed;
}

// The keys of a listed family ("ImageList2/1..18" is written once for all 18).
QStringList expand(const QString& listed) {
    // The lazy prefix stops at the last number before "..": "ImageList2/1..18" gives prefix
    // "ImageList2/", first 1 and last 18, and the loop yields ImageList2/1 through ImageList2/18.
    // A key without the range form is returned as it stands, and a range whose first number
    // exceeds its last yields no keys.
    static const QRegularExpression family(QStringLiteral("^(.*?)(\\d+)\\.\\.(\\d+)$"));
    const auto match = family.match(listed);
    if (!match.hasMatch())
        return {listed};
    QStringList keys;
    for (int n = match.captured(2).toInt(); n <= match.captured(3).toInt(); ++n)
        keys << match.captured(1) + QString::number(n);
    return keys;
}

void dumpForViewing(const QString& folder) {
    QDir().mkpath(folder);
    for (const QString& key : artwork::keys()) {
        QString name = key;
        // Slashes in keys would make sub-folders, so "button/btnspin" is saved as
        // button_btnspin.png.
        name.replace(QLatin1Char('/'), QLatin1Char('_'));
        const QSize native = artwork::nativeSize(key);
        artwork::render(key).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        // The 2x copy is made only for pictures at most 600 high, so the 3625-high reel strips get
        // a 1x file only.
        if (native.height() <= 600)
            artwork::render(key, native * 2)
                .save(folder + QLatin1Char('/') + name + QStringLiteral("@2x.png"));
    }
    // Draws the window mock-up twice, at 800 x 600 and at 1.8 times that (1440 x 1080).
    for (const double scale : {1.0, 1.8}) {
        QImage window(QSize(800, 600) * scale, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&window);
        // Places a picture at window coordinates scaled by the current factor; with no size given
        // it uses the picture's native size.
        const auto at = [&](const QString& key, double x, double y, QSize size = QSize()) {
            if (size.isEmpty())
                size = artwork::nativeSize(key);
            const QRectF place(x * scale, y * scale, size.width() * scale, size.height() * scale);
            // Rounding the scaled rectangle outwards to whole pixels lets the picture be rendered
            // at exactly the size it is drawn, at an integer position, instead of being stretched
            // by the painter.
            const QRect pixels = place.toAlignedRect();
            p.drawPixmap(pixels.topLeft(), artwork::render(key, pixels.size()));
        };
        at(QStringLiteral("background"), 0, 0);
        const double reelLefts[5] = {68.33, 202.6, 339.6, 474.93, 610.93};
        for (int r = 0; r < 5; ++r) {
            // The clip is saved and restored around each reel so a reel's strip cannot paint
            // outside its own column.
            p.save();
            p.setClipRect(QRectF(reelLefts[r] * scale, 48.67 * scale, 125 * scale, 375 * scale));
            // Shifting the strip up by 125 pixels per tile puts tile r+3 at the top of reel r's
            // window: for reel 1 (r = 0) the strip starts at 48.67 - 375, and the 375-high clip
            // shows tiles 3, 4 and 5.
            at(QStringLiteral("strip%1").arg(r + 1), reelLefts[r], 48.67 - 125 * (r + 3));
            p.restore();
        }
        at(QStringLiteral("ImageList2/4"), reelLefts[2], 48.67 + 125);
        at(QStringLiteral("ImageList1/3"), reelLefts[0], 48.67);
        const int leftRows[13] = {4, 6, 2, 12, 8, 10, 1, 11, 9, 13, 3, 7, 5};
        const int rightRows[13] = {25, 14, 18, 15, 22, 21, 26, 20, 23, 17, 16, 19, 24};
        const int tops[13] = {765,  1215, 1650, 2085, 2535, 2970, 3405,
                              3855, 4290, 4725, 5175, 5610, 6045};
        for (int i = 0; i < 13; ++i) {
            // Positions in these tables are divided by 15 to give window coordinates: the first
            // row's top 765 becomes 51.
            at(QStringLiteral("linepics/%1").arg(leftRows[i]), 35, tops[i] / 15.0);
            at(QStringLiteral("linepics/%1")
                   .arg(rightRows[i] > 15 && rightRows[i] < 26 ? rightRows[i] + 25 : rightRows[i]),
               741, tops[i] / 15.0);
        }
        at(QStringLiteral("panfreespin"), 0, 7780 / 15.0);
        const char* buttons[6] = {"coinsin", "payline",      "btnbet",
                                  "btnspin", "doublebutton", "autoplayon"};
        const double lefts[6] = {750, 2520, 4220, 5910, 7455, 9200};
        for (int b = 0; b < 6; ++b) {
            // Of the six bottom buttons, index 3 ("btnspin") is left out of the mock-up.
            if (b != 3)
                at(QStringLiteral("button/") + QLatin1String(buttons[b]), lefts[b] / 15.0,
                   7810 / 15.0);
        }
        at(QStringLiteral("button/btnoptions"), 9135 / 15.0, 6990 / 15.0);
        at(QStringLiteral("button/btnopenmenu"), 10322 / 15.0, 6980 / 15.0);
        QFont meter(QStringLiteral("Liberation Serif"));
        meter.setBold(true);
        // Font sizes are set in pixels times the scale, so text grows with the pictures in the 1.8
        // mock-up.
        meter.setPixelSize(int(13 * scale));
        p.setFont(meter);
        p.setPen(Qt::yellow);
        // Converts a rectangle given in the same divided-by-15 units to scaled pixels and centres
        // the text in it; TextDontClip lets wide text spill past the rectangle.
        const auto label = [&](double left, double top, double width, double height,
                               const char* text, QColor colour) {
            p.setPen(colour);
            p.drawText(QRectF(left / 15 * scale, top / 15 * scale, width / 15 * scale,
                              height / 15 * scale),
                       Qt::AlignCenter | Qt::TextDontClip, QLatin1String(text));
        };
        label(779, 7335, 945, 225, "5000", Qt::yellow);
        label(1794, 7350, 900, 195, "$ 50", Qt::white);
        label(3330, 7335, 225, 225, "25", Qt::yellow);
        label(4545, 7335, 60, 195, "1", Qt::yellow);
        label(5625, 7335, 75, 225, "25", Qt::yellow);
        label(5985, 7335, 750, 225, "$ 0.25", Qt::white);
        label(7021, 7350, 750, 225, "120", Qt::yellow);
        label(8295, 7335, 630, 225, "$ 1.2", Qt::white);
        meter.setFamily(QStringLiteral("Liberation Sans"));
        meter.setPixelSize(int(16 * scale));
        p.setFont(meter);
        label(2870, 6600, 1230, 315, "$ 20000", QColor(0, 0, 255));
        label(6405, 6600, 1410, 315, "$ 2000", QColor(128, 0, 0));
        label(9789, 6600, 1020, 315, "$ 20", Qt::black);
        p.end();
        window.save(folder + QStringLiteral("/mockup@%1.png").arg(scale));

        // The free spins under way: the remaining banner with its count, over the hidden bar.
        p.begin(&window);
        at(QStringLiteral("background"), 0, 0);
        at(QStringLiteral("freespinscompleted"), 495 / 15.0, 5100 / 15.0);
        at(QStringLiteral("ctrlfreesleft"), 1906 / 15.0, 7950 / 15.0);
        QFont count(QStringLiteral("Comic Neue"));
        count.setBold(true);
        count.setPointSizeF(27.75 * scale);
        p.setFont(count);
        p.setPen(Qt::red);
        // drawText with a point places the baseline there; adding the ascent puts the top of the
        // digits at 520 scaled pixels.
        p.drawText(QPointF(600 * scale, 520 * scale + QFontMetricsF(count).ascent()),
                   QStringLiteral("10"));
        p.end();
        window.save(folder + QStringLiteral("/freespins@%1.png").arg(scale));
    }
}

} // namespace

class PictureTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Fonts are registered before the optional dump, which draws text.
        artwork::registerFonts();
        const QByteArray dump = qgetenv("ART_DUMP");
        // The pictures are written only when ART_DUMP is set and not empty; the tests below run
        // either way.
        if (!dump.isEmpty())
            dumpForViewing(QString::fromLocal8Bit(dump));
    }

    void everyKeyIsDrawnAtItsListedSize() {
        // PICTURES_DIR is a string macro the build supplies; the list is the README.md in that
        // folder.
        const QString dir = QStringLiteral(PICTURES_DIR);
        const QHash<QString, QSize> listed = listedSizes(dir + QStringLiteral("/README.md"));
        QStringList documented;
        for (auto it = listed.constBegin(); it != listed.constEnd(); ++it) {
            for (const QString& key : expand(it.key())) {
                documented << key;
                // Every member of a listed family must have the family's one listed size.
                QCOMPARE(artwork::nativeSize(key), it.value());
            }
        }
        // The feature pictures (jackpot, gamble, menu, side windows) have a list of their own.
        static const QRegularExpression featurePicture(QStringLiteral(
            "^(jackpot|gamble|side|jackpotwin|imagelistcards|menu)/|^menupic$|^Btnreturn2game$|"
            "^button/(btnoptions|btnopenmenu)$"));
        for (const QString& key : artwork::keys()) {
            if (!documented.contains(key) && !featurePicture.match(key).hasMatch())
                QFAIL(qPrintable(QStringLiteral("no README entry for ") + key));
            const QImage image = imageOf(key);
            QCOMPARE(image.size(), artwork::nativeSize(key));
            // More than half magenta is taken as the placeholder rather than artwork that happens
            // to use the colour.
            if (magentaShare(image) > 0.5)
                QFAIL(qPrintable(QStringLiteral("placeholder shown for ") + key));
        }
    }

    void stripTilesAreTheSymbols() {
        for (int reel = 1; reel <= 5; ++reel) {
            const QImage strip = imageOf(QStringLiteral("strip%1").arg(reel));
            // 3625 high is 29 tiles of 125, and tile p occupies rows 125p to 125p + 124.
            QCOMPARE(strip.size(), QSize(125, 3625));
            const QStringList tiles = artwork::stripTiles(reel);
            QCOMPARE(tiles.size(), 29);
            for (int p = 0; p < 29; ++p) {
                const QImage alone = imageOf(tiles[p]);
                // 0.5 per cent of a 125 x 125 tile is about 78 pixels, room for text landing on
                // other sub-pixel offsets.
                if (differingShare(strip.copy(0, 125 * p, 125, 125), alone) > 0.005)
                    QFAIL(qPrintable(QStringLiteral("strip%1 tile %2 is not %3")
                                         .arg(reel)
                                         .arg(p)
                                         .arg(tiles[p])));
            }
        }
    }

    void stripsHoldTheReelSymbols_data() {
        QTest::addColumn<int>("reel");
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("reel 1 first position") << 1 << 1 << "blackship";
        QTest::newRow("reel 1 flag") << 1 << 8 << "jackpotflag";
        QTest::newRow("reel 1 filler above") << 1 << 0 << "treasuremap";
        QTest::newRow("reel 2 wild block") << 2 << 3 << "wild";
        QTest::newRow("reel 2 last position") << 2 << 24 << "tanflag";
        QTest::newRow("reel 3 logo") << 3 << 6 << "logotile";
        QTest::newRow("reel 3 scatter") << 3 << 16 << "scatter";
        QTest::newRow("reel 4 filler above") << 4 << 0 << "scatter";
        QTest::newRow("reel 4 last position") << 4 << 24 << "captain";
        QTest::newRow("reel 5 wild block") << 5 << 15 << "wild";
        QTest::newRow("reel 5 last filler") << 5 << 28 << "pistol";
        QTest::newRow("reel 5 filler 26") << 5 << 26 << "scatter";
        // Every other symbol once, so no two drawings can trade places on the strips.
        QTest::newRow("reel 1 cannon") << 1 << 2 << "cannon";
        QTest::newRow("reel 1 coins") << 1 << 10 << "coins";
        QTest::newRow("reel 1 bandanaskull") << 1 << 16 << "bandanaskull";
        QTest::newRow("reel 1 parrot") << 1 << 19 << "parrot";
        QTest::newRow("reel 1 shipcutlass") << 1 << 20 << "shipcutlass";
        QTest::newRow("reel 1 captain") << 1 << 22 << "captain";
    }
    void stripsHoldTheReelSymbols() {
        QFETCH(int, reel);
        QFETCH(int, tile);
        QFETCH(QString, symbol);
        // QStringList::value gives an empty string for a tile outside the list, so a short strip
        // fails the comparison instead of reading out of range.
        QCOMPARE(artwork::stripTiles(reel).value(tile), QStringLiteral("symbol/") + symbol);
    }

    void framesRepeatOnlyWhereMeant_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("wild 11 holds 12") << "ImageList2/11"
                                          << "ImageList2/12" << true;
        QTest::newRow("wild 1 moves on") << "ImageList2/1"
                                         << "ImageList2/2" << false;
        QTest::newRow("wild eyes kindle") << "ImageList2/6"
                                          << "ImageList2/9" << false;
        QTest::newRow("scatter glitters") << "ImageList1/1"
                                          << "ImageList1/2" << false;
        QTest::newRow("scatter shuts") << "ImageList1/11"
                                       << "ImageList1/12" << false;
        QTest::newRow("flag copy") << "morphing/1"
                                   << "morphing/12" << true;
        QTest::newRow("flag still frame") << "morphing/1"
                                          << "symbol/jackpotflag" << true;
        QTest::newRow("flag flickers") << "morphing/2"
                                       << "morphing/3" << false;
        QTest::newRow("flag struck out") << "morphing/1"
                                         << "morphing/11" << false;
        QTest::newRow("marker 26 is line 1") << "linepics/26"
                                             << "linepics/1" << true;
        QTest::newRow("played and not") << "linepics/2"
                                        << "linepics/27" << false;
        QTest::newRow("shared colour") << "linepics/20"
                                       << "linepics/21" << false;
    }
    void framesRepeatOnlyWhereMeant() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        // Tolerance 0 with a test for exactly 0.0 means the pair counts as the same only when
        // every channel of every pixel is equal.
        QCOMPARE(differingShare(imageOf(a), imageOf(b), 0) == 0.0, same);
    }

    void blankTileShowsTheReel() {
        const QImage blank = imageOf(QStringLiteral("ImageList2/19"));
        QCOMPARE(blank.size(), QSize(125, 125));
        // Every pixel of the blank tile must be fully transparent, so whatever lies beneath it
        // shows through.
        for (int y = 0; y < blank.height(); ++y)
            for (int x = 0; x < blank.width(); ++x)
                QCOMPARE(qAlpha(blank.pixel(x, y)), 0);
    }

    void scaledRenderIsSharpAndCached() {
        const QPixmap big = artwork::render(QStringLiteral("symbol/cannon"), QSize(225, 225));
        QCOMPARE(big.size(), QSize(225, 225));
        // An equal cacheKey means the second request returned the same pixmap data as the first,
        // not a new render.
        QCOMPARE(artwork::render(QStringLiteral("symbol/cannon"), QSize(225, 225)).cacheKey(),
                 big.cacheKey());
        // The strip is asked for at twice its native size; tile 8 at y = 2000 must match the flag
        // rendered directly at 250 x 250, which holds only if the strip is drawn at that size
        // rather than enlarged from 1x.
        const QImage strip = imageOf(QStringLiteral("strip1"), QSize(250, 7250));
        QCOMPARE(strip.size(), QSize(250, 7250));
        QVERIFY(differingShare(strip.copy(0, 250 * 8, 250, 250),
                               imageOf(QStringLiteral("symbol/jackpotflag"), QSize(250, 250))) <
                0.005);
    }

    void unknownKeyGivesPlaceholder() {
        // An unknown key has no valid native size, yet render still returns a picture: at the
        // asked size, and also with no size asked for.
        QVERIFY(!artwork::nativeSize(QStringLiteral("no/such/picture")).isValid());
        const QImage missing = imageOf(QStringLiteral("no/such/picture"), QSize(90, 40));
        QCOMPARE(missing.size(), QSize(90, 40));
        QVERIFY(magentaShare(missing) > 0.5);
        QVERIFY(magentaShare(imageOf(QStringLiteral("no/such/picture"))) > 0.5);
        // The placeholder is made on request only; the unknown key does not join the list of keys.
        QVERIFY(!artwork::keys().contains(QStringLiteral("no/such/picture")));
    }
};

int main(int argc, char** argv) {
    // A QGuiApplication must exist before any QPixmap or font is used, so it is built before the
    // tests run.
    QGuiApplication app(argc, argv);
    PictureTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_pictures.moc"
