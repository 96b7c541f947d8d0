// The soak from the command line:
//   soak [--seed N] [--events M] [--hang-seconds S] [--skip "row name"]...
// Plays M random events from seed N; a failure prints the seed, the events to replay
// it and the last events, and the exit code is 1 (3 for a hang).
#include "soakplayer.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
// A click on a disabled control or on nothing is part of the game here, not news.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && (message.contains(QLatin1String("not accepted by receiving")) ||
                                 message.contains(QLatin1String("propagateSizeHints"))))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    SoakPlayer::Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--seed")
            options.seed = std::stoull(value);
        else if (flag == "--events")
            options.events = std::stoll(value);
        else if (flag == "--skip")
            options.skippedRows.push_back(value);
        else if (flag == "--hang-seconds")
            options.realSecondsPerEvent = std::stoi(value);
        else {
            std::fprintf(stderr,
                         "usage: soak [--seed N] [--events M] [--hang-seconds S] [--skip ROW]\n");
            return 2;
        }
    }
    QElapsedTimer wall;
    wall.start();
    SoakPlayer player(options);
    const bool passed = player.run();
    const double seconds = double(wall.elapsed()) / 1000.0;
    player.printReport();
    std::printf("%.1f s, %.0f events per second\n", seconds,
                seconds > 0 ? double(options.events) / seconds : 0.0);
    std::printf("soak: %d passed, %d failed\n", passed ? 1 : 0, passed ? 0 : 1);
    return passed ? 0 : 1;
}
