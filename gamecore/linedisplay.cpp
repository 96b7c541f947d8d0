#include "gamecore/linedisplay.h"

#include "gamecore/seam.h"

void endLineDisplay(Seam& seam) {
    MainControls& c = seam.controls;
    seam.timers.tmrlineflash->setEnabled(false);
    for (int i = 1; i <= 6; ++i)
        c.Lineflash[std::size_t(i)]->hide();
    for (int n = 1; n <= 26; ++n)
        c.lin[std::size_t(n)]->show();
}
