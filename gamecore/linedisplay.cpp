#include "gamecore/linedisplay.h"

#include "gamecore/seam.h"
#include "spinoutcome/reelmodel.h"

namespace {
constexpr int lastLine = 25;
constexpr int lineOneRightMarker = 26;
} // namespace

int standingLine(const MainControls& c) {
    for (int n = 1; n <= lastLine; ++n)
        if (c.lin[std::size_t(n)]->isHidden())
            return n;
    if (c.lin[lineOneRightMarker]->isHidden())
        return 1;
    return 0;
}

void takeDownLine(Seam& seam, int n) {
    if (n < 1 || n > lastLine)
        return;
    MainControls& c = seam.controls;
    const spinoutcome::OutcomeRecords& records = seam.records;
    for (int i = 1; i <= 6; ++i)
        c.Lineflash[std::size_t(i)]->hide();
    // The run's wild cells stay: the wild animation owns them until the next spin.
    const int run = records.matchcount[std::size_t(n)];
    if (run >= 3 && run <= 5) {
        for (int reel = 1; reel <= run; ++reel) {
            const int cell = spinoutcome::lineCell(n, reel);
            if (cell >= 1 && cell <= 15 && records.specialcell[std::size_t(cell)] != cell)
                c.flasher[std::size_t(cell)]->hide();
        }
    }
    c.lin[std::size_t(n)]->show();
    if (n == 1)
        c.lin[lineOneRightMarker]->show();
}

void endLineDisplay(Seam& seam) {
    seam.timers.tmrlineflash->setEnabled(false);
    takeDownLine(seam, standingLine(seam.controls));
    // Segments go off even with no marker hidden: nothing of a line may stay drawn.
    for (int i = 1; i <= 6; ++i)
        seam.controls.Lineflash[std::size_t(i)]->hide();
}
