// Every wave clip the game plays must be compiled into the executable as a RIFF image
// the sound layer can play (PCM, mono, 8 or 16 bits, 11,025 to 44,100 Hz), last about
// as long as its role needs, never clip, and start and stop without a click. The two
// clips the game loops must also come round without a click or a silent gap.
#include "assets/artwork.h"

#include <QByteArray>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

struct WaveImage {
    bool complete = false; // RIFF and WAVE tags, a format chunk, a data chunk, none cut short
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    QByteArray data;
};

uint16_t le16(const QByteArray& bytes, qsizetype at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

uint32_t le32(const QByteArray& bytes, qsizetype at) {
    return static_cast<uint32_t>(le16(bytes, at)) |
           (static_cast<uint32_t>(le16(bytes, at + 2)) << 16);
}

WaveImage parseWave(const QByteArray& image) {
    WaveImage wave;
    if (image.size() < 12 || image.left(4) != "RIFF" || image.mid(8, 4) != "WAVE")
        return wave;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= image.size()) {
        const QByteArray id = image.mid(at, 4);
        const qsizetype size = static_cast<qsizetype>(le32(image, at + 4));
        const qsizetype body = at + 8;
        if (size > image.size() - body)
            return wave;
        if (id == "fmt " && size >= 16) {
            wave.format = le16(image, body);
            wave.channels = le16(image, body + 2);
            wave.rate = le32(image, body + 4);
            wave.byteRate = le32(image, body + 8);
            wave.blockAlign = le16(image, body + 12);
            wave.bits = le16(image, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            wave.data = image.mid(body, size);
            wave.complete = haveFormat;
            return wave;
        }
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    return wave;
}

// Samples scaled to -1..1: 8-bit data is unsigned around 128, 16-bit signed little-endian.
std::vector<double> samplesOf(const WaveImage& wave) {
    std::vector<double> out;
    if (wave.bits == 8) {
        for (char byte : wave.data)
            out.push_back((static_cast<uint8_t>(byte) - 128) / 128.0);
    } else {
        for (qsizetype at = 0; at + 1 < wave.data.size(); at += 2)
            out.push_back(static_cast<int16_t>(le16(wave.data, at)) / 32768.0);
    }
    return out;
}

WaveImage clip(int number) {
    return parseWave(artwork::waveResource(number));
}

double rms(std::vector<double>::const_iterator first, std::vector<double>::const_iterator last) {
    double sum = 0.0;
    for (auto it = first; it != last; ++it)
        sum += *it * *it;
    return std::sqrt(sum / static_cast<double>(std::max<std::ptrdiff_t>(1, last - first)));
}

} // namespace

class WaveClipsTest : public QObject {
    Q_OBJECT

  private slots:
    void clipIsPlayableAndClean_data();
    void clipIsPlayableAndClean();
    void loopComesRoundSmoothly_data();
    void loopComesRoundSmoothly();
    void missingClipIsEmpty();
};

void WaveClipsTest::clipIsPlayableAndClean_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("looped");

    struct Row {
        const char* role;
        int number;
        double seconds;
        bool looped;
    };
    const Row rows[] = {
        {"nomoneysound", 103, 0.62, false},  {"reelstopsound", 104, 0.11, false},
        {"winsound1", 105, 1.14, false},     {"gamblelosesound", 106, 1.16, false},
        {"scattersound1", 107, 0.50, false}, {"scattersound2", 108, 0.50, false},
        {"scattersound3", 109, 0.50, false}, {"scattersound4", 110, 0.50, false},
        {"scattersound5", 111, 0.34, false}, {"winsound2", 112, 0.33, false},
        {"spinsound", 113, 0.80, false},     {"winsound4", 114, 0.72, false},
        {"winsound5", 115, 1.45, false},     {"winsound3", 117, 1.49, false},
        {"winsound6", 118, 2.53, false},     {"winsound7", 119, 2.52, false},
        {"winsound8", 120, 2.84, false},     {"freespinsound", 121, 3.02, false},
        {"winsound9", 122, 2.40, false},     {"winsound10", 123, 2.56, true},
        {"prizesound", 125, 5.87, false},    {"winsound11", 126, 2.53, false},
        {"freespinmusic", 127, 15.63, true}, {"menuclicksound", 128, 0.14, false},
        {"clicksound", 130, 0.10, false},    {"bellsound", 131, 2.30, false},
        {"steptone1", 132, 0.099, false},    {"steptone2", 133, 0.108, false},
        {"steptone3", 134, 0.118, false},    {"steptone4", 135, 0.110, false},
        {"steptone5", 136, 0.090, false},    {"steptone6", 137, 0.090, false},
    };
    for (const Row& row : rows)
        QTest::newRow(row.role) << row.number << row.seconds << row.looped;
}

void WaveClipsTest::clipIsPlayableAndClean() {
    QFETCH(int, number);
    QFETCH(double, seconds);
    QFETCH(bool, looped);

    const WaveImage wave = clip(number);
    QVERIFY2(wave.complete, "missing, or not a whole RIFF WAVE image");
    QCOMPARE(wave.format, uint16_t(1));
    QCOMPARE(wave.channels, uint16_t(1));
    QVERIFY(wave.bits == 8 || wave.bits == 16);
    QVERIFY(wave.rate >= 11025 && wave.rate <= 44100);
    QCOMPARE(wave.blockAlign, uint16_t(wave.bits / 8));
    QCOMPARE(wave.byteRate, wave.rate * wave.blockAlign);
    QCOMPARE(wave.data.size() % wave.blockAlign, qsizetype(0));

    const std::vector<double> samples = samplesOf(wave);
    const double length = static_cast<double>(samples.size()) / wave.rate;
    QVERIFY2(std::abs(length - seconds) <= 0.1 * seconds,
             qPrintable(QStringLiteral("%1 s long").arg(length)));

    double peak = 0.0;
    for (double v : samples)
        peak = std::max(peak, std::abs(v));
    QVERIFY2(peak > 0.1, "next to silent");
    QVERIFY2(peak < 0.99, qPrintable(QStringLiteral("peak %1: clipped").arg(peak)));

    // A clip that starts or stops away from silence clicks; the loops are judged below.
    if (!looped) {
        QVERIFY2(std::abs(samples.front()) < 0.01, "starts with a click");
        QVERIFY2(std::abs(samples.back()) < 0.01, "ends with a click");
    }
}

void WaveClipsTest::loopComesRoundSmoothly_data() {
    QTest::addColumn<int>("number");
    QTest::newRow("freespinmusic") << 127;
    QTest::newRow("winsound10") << 123;
}

void WaveClipsTest::loopComesRoundSmoothly() {
    QFETCH(int, number);
    const WaveImage wave = clip(number);
    QVERIFY(wave.complete);
    const std::vector<double> samples = samplesOf(wave);
    QVERIFY(samples.size() > 1000);

    // The joint is heard as one more step from sample to sample: it must be no larger
    // than the ordinary steps inside the clip.
    std::vector<double> steps;
    steps.reserve(samples.size());
    for (std::size_t i = 1; i < samples.size(); ++i)
        steps.push_back(std::abs(samples[i] - samples[i - 1]));
    const auto typical = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 9 / 10);
    std::nth_element(steps.begin(), typical, steps.end());
    const double seam = std::abs(samples.front() - samples.back());
    QVERIFY2(seam <= *typical,
             qPrintable(QStringLiteral("seam jump %1, typical step %2").arg(seam).arg(*typical)));

    // A fade out and in again would pass that test with two silent ends, and be heard
    // as a dip at every turn: the tenth of a second either side of the joint must keep
    // a fair share of the clip's level.
    const auto window = static_cast<std::ptrdiff_t>(wave.rate / 10);
    const double level = rms(samples.begin(), samples.end());
    QVERIFY2(rms(samples.end() - window, samples.end()) > 0.15 * level, "fades out");
    QVERIFY2(rms(samples.begin(), samples.begin() + window) > 0.15 * level, "fades in");
}

void WaveClipsTest::missingClipIsEmpty() {
    // The three numbers the bank skips have no clip; the sound layer relies on an empty
    // image to play nothing.
    for (int number : {116, 124, 129})
        QVERIFY(artwork::waveResource(number).isEmpty());
}

QTEST_APPLESS_MAIN(WaveClipsTest)
#include "test_waveclips.moc"
