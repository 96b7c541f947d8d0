// Start-up and shut-down of the main window, the display mode it follows, and the
// button restorer that runs from start to end.
#include "gamewindow/brackmoor.h"

#include "gamecore/modbrackmoor.h"
#include "platform/clock.h"
#include "platform/displaymode.h"
#include "platform/messagebox.h"
#include "platform/platform.h"
#include "platform/settingsstore.h"
#include "platform/soundoutput.h"
#include "platform/wave.h"
#include "shared/checked.h"
#include "shared/credit.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The layout scaled uniformly to fill as much of a full-screen window as it can.
double fullScreenScale(QSize layout, QSize window) {
    return std::min(double(window.width()) / layout.width(),
                    double(window.height()) / layout.height());
}

} // namespace

void brackmoor::Form_Load() {
    // The screen as the game sees it, before any change of display mode.
    const QSize screen = m_platform.display.screenSize();
    int16_t screenWidth = 0;
    int16_t screenHeight = 0;
    checked::assign(screenWidth, screen.width());
    checked::assign(screenHeight, screen.height());

    // The full-screen hint, on the program's first start only.
    if (m_mod.noticeValue(Modbrackmoor::Notice::firststart) != QLatin1String("-1")) {
        MessageBoxRequest hint;
        hint.text = QStringLiteral(" You may play this game in FULL SCREEN mode\r"
                                   " by clicking the button marked OPTIONS \r"
                                   " then selecting the button marked 'LARGE SIZE' ");
        hint.icon = BoxIcon::Information;
        m_platform.boxes.show(hint);
        m_mod.markNoticeShown(Modbrackmoor::Notice::firststart);
    }

    sounds.load();
    m_mod.playerslot = "1";
    m_mod.load();
    setWindowTitle(QStringLiteral("Current Player       ") +
                   QString::fromStdString(m_mod.currentplayer));
    meters.writeCreditMeters();
    meters.writeJackpotMeters();
    canvas->unsetCursor();

    if (m_mod.sizescreen == 800)
        m_mod.setresolution(800, 600);
    else if (m_mod.sizescreen == 600)
        m_mod.resetresolution();

    placeBeforeShowing(screenWidth != 800 && screenHeight != 600);

    // The window is mapped at once but drawn only when it is exposed: what that first
    // paint shows is rendered now, so the window does not stand black meanwhile. A
    // window drawn smaller to fit whose frame is not yet known is fitted again on the
    // frame the window manager gives it, before its first paint: rendered now, the
    // pictures would be rendered twice.
    const auto prepareFirstPicture = [this] {
        if (m_platform.display.isGameMode() || m_frameTold || m_platform.display.unframed(*this) ||
            m_fitScale >= 1.0)
            canvas->preparePictures(canvas->scale());
    };
    prepareFirstPicture();
    show();

    if (m_mod.machinepay == 0)
        m_mod.machinepay = 4;
    if (m_mod.reelspeed < 1)
        m_mod.reelspeed = 1;

    linesplayed = 25;
    coinsperline = 1;
    betlevel = 1;
    lblbet->setCaption(QString::number(coinsperline));
    lbllines->setCaption(QString::number(linesplayed));

    for (int n = 1; n <= 25; ++n)
        lin[n]->setPicture(linepics.ListImages(n <= linesplayed ? n : n + 25));
    lin[26]->setPicture(linepics.ListImages(1));
    for (int n = 1; n <= 26; ++n)
        lin[n]->setEnabled(false);

    prepareFirstPicture(); // the line markers just set
    // Heard with the window's first picture, not before it.
    canvas->afterNextPaint([this] {
        if (!lock.closing())
            sounds.play(Clip::winsound3);
    });

    for (int cell = 1; cell <= 15; ++cell)
        flasher[cell]->setPicture(ImageList2.ListImages(19));
}

void brackmoor::xit_Click() {
    close();
}

void brackmoor::Form_QueryUnload() {
    if (lock.closing())
        return;
    lock.hold(PlayLock::Hold::close, true);

    sounds.playAlways(Clip::clicksound);
    // The player sees the game end at once: a save to a slow disk, a large settings
    // file or a stale lock must not hold a frozen window on screen. The click plays on
    // its own thread meanwhile, and a box for a failed save needs no visible window.
    hide();
    settleAndSave();
    m_mod.resetresolution();

    tmrlineflash->setEnabled(false);
    Timerscatters->setEnabled(false);
    Timer4->setEnabled(false);
    tmrautospin->setEnabled(false);
    Timerwincounter->setEnabled(false);
    // The save is final: no free spin, jackpot step or count may run in the yield
    // below and change the money after it.
    for (GameTimer* timer : {Timerrespin.get(), tmrtick.get(), tmrfrees.get(), tmrbell.get(),
                             tmrdecidejackpot.get(), tmrshowjackpot.get(), tmrshowbuttons.get()})
        timer->setEnabled(false);
    // Nothing more reaches the settings: a new start need not wait for the yield, the
    // click and the process's own end, which on some desktops takes seconds after the
    // window has gone.
    if (m_platform.closeSaved)
        m_platform.closeSaved();

    m_platform.clock.yield();

    m_closed = true;
    // The click is heard to its end, however quickly the steps above ran: the
    // process must not cut it off.
    m_platform.sound.drain(clipLengthMs(Clip::clicksound));
    if (m_platform.endProgram)
        m_platform.endProgram();
}

void brackmoor::settleAndSave() {
    // Whatever a feature still holds goes into the credit before the save, so closing
    // the window never loses money.
    for (const auto& settle : closeSettlements)
        settle();
    m_mod.saveForClose();
}

void brackmoor::saveBeforeForcedEnd() {
    // The display is gone and the toolkit is ending the process: no window, sound or
    // yield any more, only the settling and the save.
    if (lock.closing())
        return;
    lock.hold(PlayLock::Hold::close, true);
    settleAndSave();
    m_closed = true;
}

int brackmoor::clipLengthMs(Clip clip) const {
    const std::optional<WaveClip> wave = decodeWave(sounds.buffer(clip));
    return wave ? int(std::ceil(wave->seconds() * 1000.0)) : 0;
}

void brackmoor::closeEvent(QCloseEvent* event) {
    // A close inside a spin waits for the spin's end, so the saved credit holds the
    // spin's win; the spin routine closes the window then.
    if (lock.spinRunning() && !lock.closing()) {
        m_closePending = true;
        event->ignore();
        return;
    }
    Form_QueryUnload();
    event->accept();
}

void brackmoor::tmrshowbuttons_Timer() {
    if (lock.closing())
        return;
    btnbet->setEnabled(true);
    btnoptions->show();
    autoplayon->show();
    doublebutton->show();
    btnspin->show();
    m_platform.clock.yield();
}

void brackmoor::applyDisplayMode(bool gameMode) {
    if (gameMode) {
        m_cornered = false;
        // Rendered while the old frame still stands untouched: once the window is
        // resized the screen shows the old frame, white and what lay above the window
        // until the first paint at the new size is done.
        canvas->preparePictures(
            fullScreenScale(canvas->layoutSize(), m_platform.display.desktop().whole.size()));
        m_platform.display.showFullScreen(*this);
        placeCanvas();
        return;
    }
    // Out of full screen, the window manager frames the window anew. Wherever one may
    // run, the window leaves the screen for that moment and shows once more, fitted and
    // placed on the frame it will get: the frame the window manager tells, or else a
    // generous one, with the window placed by its frame, which the window manager then
    // puts at the corner whatever it draws. Shown at once, it would first stand where it
    // was reckoned on a frame guessed, and move again as each frame came.
    const bool wasShown = isVisible();
    const bool showAgain = wasShown && m_platform.display.windowManagerRuns() != false;
    const QMargins expected = m_platform.display.expectedFrame(*this);
    // Rendered while the window still stands: rendered once it has gone, the desktop
    // shows through meanwhile.
    if (wasShown)
        canvas->preparePictures(m_platform.display.fitScale(canvas->layoutSize(), expected));
    if (showAgain)
        hide();
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    m_frameTold.reset();
    // Of a fixed size before the window manager is asked: it draws no resize grip then.
    fitWindow(expected);
    if (showAgain) {
        m_frameTold = m_platform.display.askFrame(*this);
        if (m_frameTold)
            fitWindow(*m_frameTold);
    }
    placeAtCorner();
    if (showAgain)
        show();
    m_frameWatch->start();
}

// The layout at 1:1, or scaled down as far as it must be for the window and its frame
// to fit the free part of the screen, so that every control can be reached.
void brackmoor::fitWindow() {
    // Not shown, it is fitted on the frame the window manager said it would draw, or
    // else on a generous one: fitted on none, a window that fills the free area leaves
    // its title bar no room, and the window manager puts that above the screen (fluxbox
    // does). Fitted again once, on its own frame, when that is known.
    fitWindow(m_platform.display.placingFrame(*this, m_frameTold));
}

void brackmoor::fitWindow(QMargins frame) {
    m_fittedFrame = frame;
    m_fitScale = m_platform.display.fitScale(canvas->layoutSize(), m_fittedFrame);
    const QSize layout = canvas->layoutSize();
    setFixedSize(int(std::lround(layout.width() * m_fitScale)),
                 int(std::lround(layout.height() * m_fitScale)));
    placeCanvas();
}

// Fitted, and at the corner where the start asks it, before the window first shows: a
// window that shows and then changes is seen twice.
void brackmoor::placeBeforeShowing(bool atCorner) {
    // In the 800 x 600 mode the full-screen state keeps the window at the corner; a
    // move would take it out of that state.
    if (m_platform.display.isGameMode())
        return;
    // Placed before the window system has the window, so the place counts as the
    // program's own when the window manager first places it.
    if (atCorner)
        placeAtCorner();
    m_frameTold = m_platform.display.askFrame(*this);
    fitWindow();
    if (atCorner)
        placeAtCorner();
}

void brackmoor::placeAtCorner() {
    if (m_platform.display.isGameMode())
        return;
    m_cornered = true;
    m_corneredFrame = m_platform.display.frameMargins(*this);
    const QPoint corner = m_platform.display.cornerFrame();
    // Not shown, of a frame not told, it is placed by its frame: the window manager puts
    // the frame it draws there.
    if (!isVisible() && !m_frameTold) {
        move(corner);
        return;
    }
    // Otherwise a move is reckoned with the frame Qt knows, which it learns late and
    // keeps from the full-screen state meanwhile: the window's inside is placed instead,
    // inside its own frame, or the frame it was fitted on until that is known.
    const QMargins own = isVisible() ? m_platform.display.frameMargins(*this) : QMargins();
    const QMargins frame = own.isNull() ? m_fittedFrame : own;
    setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size()));
}

// The window manager frames the window only after it is shown, and frames it anew
// after the full-screen state: until then the window is fitted and placed on the frame
// expected, and worked out again as soon as its own frame is known. Placed before that,
// it is placed again even where the frame expected was right: the window system may
// take the position of a window it has not yet seen framed as its client's, and the
// frame then stands a title bar lower.
void brackmoor::followFrame() {
    if (m_platform.display.isGameMode() || (windowState() & Qt::WindowFullScreen))
        return;
    // Only its own frame, once known, is worth a change: a frame guessed meanwhile
    // (another window's, or the one told) is already what the window was fitted on.
    const QMargins own = m_platform.display.frameMargins(*this);
    const bool refit = !own.isNull() && own != m_fittedFrame;
    if (refit)
        fitWindow(own);
    if (m_cornered && (refit || own != m_corneredFrame))
        placeAtCorner();
}

void brackmoor::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCanvas();
    followFrame();
}

void brackmoor::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    followFrame();
}

// The layout keeps its proportions: scaled uniformly to fit, centred on black.
void brackmoor::placeCanvas() {
    double scale = m_fitScale;
    if (m_platform.display.isGameMode() && width() > 0 && height() > 0)
        scale = fullScreenScale(canvas->layoutSize(), size());
    if (scale != canvas->scale()) {
        canvas->preparePictures(scale);
        canvas->setScale(scale);
    }
    canvas->move((width() - canvas->width()) / 2, (height() - canvas->height()) / 2);
}
