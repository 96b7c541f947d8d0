#include "windisplay/windisplay.h"

#include "gamecore/linedisplay.h"
#include "gamecore/seam.h"
#include "shared/checked.h"
#include "windisplay/linecursor.h"
#include "windisplay/paylinetable.h"

#include <QColor>

namespace {

// Each line tick holds the whole game for this long after drawing: the blink's pace
// comes from this pause, not from the timer, which only fires again once it is over.
constexpr int lineTickPause = 100;
constexpr int wildFrames = 18;    // ImageList2 1 .. 18; 19 is the blank tile
constexpr int scatterFrames = 13; // ImageList1 1 .. 13

bool isCell(int x) {
    return x >= 1 && x <= 15;
}

// One frame on: past the last (or below the first) comes frame 1.
void nextFrame(int16_t& frame, int frames) {
    checked::add(frame, 1);
    if (frame > frames || frame < 1)
        frame = 1;
}

// The wild frame the marked cells show now; before the animation's first tick (the
// paid spin's start sets the counter to 0) that is the frame the tick will show.
int currentWildFrame(int16_t animframe) {
    return animframe >= 1 && animframe <= wildFrames ? animframe : 1;
}

} // namespace

WinDisplay::WinDisplay(Seam& seam) : m_seam(seam) {}

// ---- the winning-line display ----------------------------------------------------------

void WinDisplay::placeLine(int n, bool shown) {
    MainControls& c = m_seam.controls;
    const paylines::LineDrawing& line = paylines::drawings[std::size_t(n)];
    const paylines::Rgb rgb = paylines::rgbOf(line.colour);
    const QColor colour(rgb.red, rgb.green, rgb.blue);
    for (int i = 1; i <= paylines::segmentShapes; ++i) {
        LineShape* shape = c.Lineflash[std::size_t(i)];
        if (i > line.segmentCount) {
            // A segment the line does not use still holds an earlier line's stroke.
            shape->hide();
            continue;
        }
        const paylines::TwipsLine ends =
            paylines::lineEndsInTwips(line.segments[std::size_t(i - 1)]);
        // A stroke is moved only while hidden: moved in sight, it would repaint its whole
        // box twice. The hover calls this at every pointer move, mostly with the line
        // already in place, and then nothing is repainted.
        if (shape->X1() != ends.x1 || shape->Y1() != ends.y1 || shape->X2() != ends.x2 ||
            shape->Y2() != ends.y2) {
            shape->hide();
            shape->setPoints(ends.x1, ends.y1, ends.x2, ends.y2);
        }
        if (shape->borderColor() != colour)
            shape->setBorderColor(colour);
        shape->setVisible(shown);
    }
}

std::array<int16_t, 5> WinDisplay::drawwinline(int n, int phase) {
    if (!paylines::isLine(n))
        return {};
    placeLine(n, phase != 0);
    for (int marker : paylines::markersOf(n))
        if (marker != 0)
            m_seam.controls.lin[std::size_t(marker)]->setVisible(phase != 1);
    return paylines::lineCells(n);
}

void WinDisplay::tmrlineflash_Timer() {
    // After the close's save nothing of the display may run on.
    if (m_seam.lock.closing())
        return;
    spinoutcome::OutcomeRecords& records = m_seam.records;
    linecursor::Counters counters{records.currentline, m_seam.flags.flashticks,
                                  m_seam.mod.flashphase};
    const linecursor::Tick tick =
        linecursor::advance(counters, records.winline, m_seam.state.linesplayed);
    if (tick.stop) {
        // A line may still stand at phase 1 when the lines played were lowered.
        endLineDisplay(m_seam);
        return;
    }
    records.currentline = counters.currentline;
    m_seam.flags.flashticks = counters.flashticks;
    m_seam.mod.flashphase = counters.flashphase;

    // The cursor left a line before its closing phase-0 tick (lines lowered): take it
    // down before the next line goes up.
    if (const int standing = standingLine(m_seam.controls); standing != 0 && standing != tick.line)
        takeDownLine(m_seam, standing);

    const int n = tick.line;
    const std::array<int16_t, 5> cells = drawwinline(n, tick.phase);
    const int run = paylines::isLine(n) ? records.matchcount[std::size_t(n)] : 0;
    if (run >= 3 && run <= 5) {
        MainControls& c = m_seam.controls;
        for (int reel = 1; reel <= run; ++reel) {
            const int x = cells[std::size_t(reel - 1)];
            if (!isCell(x))
                continue;
            if (records.specialcell[std::size_t(x)] == x) {
                // The box still holds the blank tile of the spin start, and the wild
                // timer's next tick waits out this tick's pause: shown as it is, the
                // wild would stand black for a tick.
                if (records.animatecell[std::size_t(x)] != 1)
                    c.flasher[std::size_t(x)]->setPicture(
                        c.ImageList2.ListImages(currentWildFrame(m_seam.flags.animframe)));
                c.flasher[std::size_t(x)]->show();
                records.animatecell[std::size_t(x)] = 1;
            } else {
                c.flasher[std::size_t(x)]->setVisible(tick.phase != 0);
            }
        }
    }
    m_seam.yield();
    m_seam.pause(lineTickPause);
}

// ---- the wild and scatter animations -------------------------------------------------

void WinDisplay::Timer4_Timer() {
    if (m_seam.lock.closing())
        return;
    MainControls& c = m_seam.controls;
    nextFrame(m_seam.flags.animframe, wildFrames);
    for (int x = 1; x <= 15; ++x) {
        if (m_seam.records.animatecell[std::size_t(x)] != 1)
            continue;
        c.flasher[std::size_t(x)]->setPicture(c.ImageList2.ListImages(m_seam.flags.animframe));
        c.flasher[std::size_t(x)]->show();
    }
}

void WinDisplay::Timerscatters_Timer() {
    if (m_seam.lock.closing())
        return;
    MainControls& c = m_seam.controls;
    nextFrame(m_seam.flags.scatterframe, scatterFrames);
    for (int r = 1; r <= 5; ++r) {
        const int cell = m_seam.records.scattercell[std::size_t(r)];
        if (cell < 3 * r - 2 || cell > 3 * r)
            continue;
        c.flasher[std::size_t(cell)]->setPicture(
            c.ImageList1.ListImages(m_seam.flags.scatterframe));
        c.flasher[std::size_t(cell)]->show();
    }
}

// ---- the pay-line view ---------------------------------------------------------------------

void WinDisplay::viewpaylines_Click() {
    if (m_seam.state.freespinson == -1)
        return;
    // Refused while the take-win button waits (the entry would hide it and the next
    // paid spin clear the untaken total), inside a spin, in the jackpot feature and with
    // the gamble panel up: the return would give the bar, the autoplay clock or the
    // space-bar spin back in the middle of them.
    PlayLock& lock = m_seam.lock;
    if (!lock.mayOpenPaylineView())
        return;
    // Held from here to the return, so no spin starts, not even from a space press
    // taken in the first yield below while the button bar still shows.
    lock.hold(PlayLock::Hold::paylineView, true);

    MainControls& c = m_seam.controls;
    GameTimers& t = m_seam.timers;
    m_seam.sounds.play(Clip::menuclicksound);
    c.takewin->hide();
    t.tmrlineflash->setEnabled(false);
    t.tmrautospin->setEnabled(false);
    for (int i = 1; i <= 6; ++i)
        c.Lineflash[std::size_t(i)]->hide();
    // Chosen again while the view shows, its return bar takes clicks: a return taken in
    // a yield here has left the view, freed the spins and restarted the autoplay clock.
    // Putting the view back up would let autoplay spin behind it; only the menu goes,
    // as after a whole entry.
    const auto viewLeft = [&lock, &c] {
        if (lock.paylineViewOpen())
            return false;
        c.menupic->hide();
        return true;
    };
    m_seam.yield();
    if (viewLeft())
        return;
    c.panfreespin->hide();
    for (int r = 1; r <= 5; ++r)
        c.reelStrip(r)->hide();
    for (int r = 1; r <= 5; ++r)
        c.reelWindow(r)->hide();
    for (int n = 1; n <= 26; ++n) {
        c.lin[std::size_t(n)]->setEnabled(true);
        c.lin[std::size_t(n)]->show();
    }
    m_seam.yield();
    if (viewLeft())
        return;
    t.tmrlineflash->setEnabled(false);
    t.Timerscatters->setEnabled(false);
    for (int cell = 1; cell <= 15; ++cell)
        c.flasher[std::size_t(cell)]->hide();
    m_seam.flags.KeyPreview = false;
    c.Btnreturn2game->show();
    m_seam.yield();
    c.menupic->hide();
}

void WinDisplay::lin_MouseMove(int Index) {
    const int n = paylines::lineOfMarker(Index);
    if (n == 0)
        return;
    placeLine(n, true);
}

void WinDisplay::Btnreturn2game_Click() {
    // A click queued before the close's save would switch the line display and the
    // autoplay clock back on after it.
    if (m_seam.lock.closing())
        return;
    MainControls& c = m_seam.controls;
    GameTimers& t = m_seam.timers;
    t.tmrlineflash->setEnabled(true);
    if (m_seam.state.autoplay > 0)
        t.tmrautospin->setEnabled(true);
    for (int i = 1; i <= 6; ++i)
        c.Lineflash[std::size_t(i)]->hide();
    for (int r = 1; r <= 5; ++r)
        c.reelStrip(r)->show();
    for (int r = 1; r <= 5; ++r)
        c.reelWindow(r)->show();
    for (int cell = 1; cell <= 15; ++cell)
        c.flasher[std::size_t(cell)]->hide();
    c.panfreespin->show();
    m_seam.flags.KeyPreview = true;
    c.Btnreturn2game->hide();
    for (int n = 1; n <= 26; ++n) {
        c.lin[std::size_t(n)]->setEnabled(false);
        c.lin[std::size_t(n)]->show();
    }
    m_seam.lock.hold(PlayLock::Hold::paylineView, false);
}
