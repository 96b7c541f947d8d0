#include "jackpot/jackpotfeature.h"

#include "gamecore/seam.h"
#include "shared/checked.h"
#include "shared/random.h"
#include "spinoutcome/moneypath.h"
#include "spinoutcome/paytable.h"

namespace {

using jackpotboard::Prize;

constexpr int16_t lastMorphFrame = 10; // morphing 2 .. 10; the counter restarts from 1
constexpr int16_t flagPhaseBellticks = 50;
constexpr int runInterval = 100;     // ms per field at the steady pace
constexpr int16_t slowingStep = 100; // ms more per field of the slowing lap
constexpr int16_t showLength = 60;   // ticks of the prize show
constexpr int16_t ballLooks = 4;     // looks 1, 2, 3 and 1 again

// The ball looks, in twips: the token is 120 pixels square, the first and last looks
// cropped to 113 pixels across.
constexpr int ball1Width = 1695, ball2Width = 1815, ballHeight = 1815;

Image* ballLook(QWidget* board, const char* picture, int width) {
    auto* look = new Image(board);
    look->setObjectName(QLatin1String(picture));
    look->setPicture(Picture(QLatin1String(picture)));
    look->Move(0, 0, width, ballHeight);
    look->hide();
    return look;
}

} // namespace

JackpotFeature::JackpotFeature(Seam& seam) : m_seam(seam) {
    PictureBox* board = m_seam.controls.jackpotframe;
    board->setPicture(Picture(QStringLiteral("jackpot/board")));
    // Filled edge to edge (the board's wood round the picture's last two pixels), so a
    // tick repaints the board alone and not the cabinet and reels beneath it too.
    board->setBackColor(QColor(93, 67, 35));
    jackpotball11 = ballLook(board, "jackpot/ball1", ball1Width);
    jackpotball21 = ballLook(board, "jackpot/ball2", ball2Width);
    jackpotball31 = ballLook(board, "jackpot/ball3", ball1Width);

    jackpotpicture = new Image(board);
    jackpotpicture->setObjectName(QStringLiteral("jackpotpicture"));
    jackpotpicture->Move(1800, 2600, 6645, 855);
    jackpotpicture->hide();

    lbljackpotwon = new Label(board);
    lbljackpotwon->setObjectName(QStringLiteral("lbljackpotwon"));
    FontSpec face;
    face.family = QStringLiteral("Comic Sans MS");
    face.points = 27.75;
    face.bold = true;
    face.italic = true;
    lbljackpotwon->setFontSpec(face);
    lbljackpotwon->setForeColor(QColor(0, 0, 192));
    lbljackpotwon->setBackColor(QColor());
    lbljackpotwon->setAlignment(Qt::AlignCenter);
    lbljackpotwon->Move(1920, 2520, 6255, 855);
    lbljackpotwon->hide();

    m_seam.closeSettlements.push_back([this] { settleForClose(); });
}

bool JackpotFeature::running() const {
    return m_seam.lock.jackpotRunning() && !m_seam.lock.closing();
}

// ---- the flag phase ----------------------------------------------------------------

void JackpotFeature::tmrbell_Timer() {
    GameTimers& timers = m_seam.timers;
    if (!running()) {
        timers.tmrbell->setEnabled(false);
        return;
    }
    MainControls& c = m_seam.controls;
    if (m_phase != Phase::flags) {
        m_phase = Phase::flags;
        flagframe = 0;
        m_lastBellticks = 0;
    }
    c.panfreespin->hide();
    if (flagframe < 1 || flagframe >= lastMorphFrame) {
        flagframe = 1;
        m_seam.sounds.play(Clip::bellsound);
        m_seam.yield();
        if (!running())
            return;
    }
    checked::add(flagframe, 1);
    for (int reel = 1; reel <= 3; ++reel) {
        const int cell = m_seam.records.flagcell[std::size_t(reel)];
        if (cell < 3 * reel - 2 || cell > 3 * reel)
            continue;
        c.flasher[std::size_t(cell)]->setPicture(c.morphing.ListImages(flagframe));
        c.flasher[std::size_t(cell)]->show();
    }
    // The idle clock holds 50 for one of its ticks only, then starts again from 1; a
    // tick of ours that came late, behind a pause of the line display, finds the count
    // already gone back, and must end the phase all the same.
    const int16_t bellticks = m_seam.state.bellticks;
    const bool reached = bellticks >= flagPhaseBellticks || bellticks < m_lastBellticks;
    m_lastBellticks = bellticks;
    if (!reached)
        return;
    c.jackpotframe->show();
    m_seam.state.bellticks = 0;
    timers.tmrdecidejackpot->setEnabled(true);
    timers.tmrdecidejackpot->setInterval(runInterval);
    timers.tmrbell->setEnabled(false);
    m_phase = Phase::run;
}

// ---- the ball run --------------------------------------------------------------------

void JackpotFeature::placeBall(int field) {
    spinoutcome::JackpotRun& run = m_seam.flags.jackpotrun;
    if (jackpotboard::isField(field)) {
        run.ballleft = jackpotboard::fields[std::size_t(field)].Left;
        run.balltop = jackpotboard::fields[std::size_t(field)].Top;
    }
    jackpotball11->Move(run.ballleft, run.balltop);
}

void JackpotFeature::tmrdecidejackpot_Timer() {
    GameTimers& timers = m_seam.timers;
    if (!running()) {
        timers.tmrdecidejackpot->setEnabled(false);
        return;
    }
    spinoutcome::JackpotRun& run = m_seam.flags.jackpotrun;
    m_seam.sounds.playLooped(Clip::winsound10);
    if (run.jackpotslowing != 1) {
        jackpotpicture->hide();
        jackpotball11->show();
        for (;;) {
            checked::add(run.jackpotfield, 1);
            placeBall(run.jackpotfield);
            if (run.jackpotfield <= jackpotboard::fieldCount)
                return;
            if (run.jackpotlaps < 1) {
                checked::add(run.jackpotlaps, 1);
                run.jackpotfield = 0;
                continue;
            }
            run.jackpotfield = 0;
            run.jackpotslowing = 1;
            run.jackpottarget =
                static_cast<int16_t>(m_seam.platform.random.draw(jackpotboard::fieldCount));
            break;
        }
    }
    checked::add(run.jackpotinterval, slowingStep);
    timers.tmrdecidejackpot->setInterval(run.jackpotinterval);
    checked::add(run.jackpotfield, 1);
    if (!jackpotboard::isField(run.jackpotfield))
        return;
    placeBall(run.jackpotfield);
    if (run.jackpottarget != run.jackpotfield)
        return;
    lbljackpotwon->hide();
    m_seam.sounds.stop();
    decidePrize();
    m_seam.sounds.play(Clip::prizesound);
    timers.tmrshowjackpot->setEnabled(true);
    timers.tmrdecidejackpot->setEnabled(false);
    m_phase = Phase::show;
}

void JackpotFeature::decidePrize() {
    const spinoutcome::JackpotRun& run = m_seam.flags.jackpotrun;
    Modbrackmoor& mod = m_seam.mod;
    const long long bet =
        static_cast<long long>(m_seam.state.coinsperline) * m_seam.state.linesplayed;
    checked::assign(betx10, bet * 10);
    checked::assign(betx20, bet * 20);
    checked::assign(betx30, bet * 30);
    m_prize = jackpotboard::isField(run.jackpottarget)
                  ? jackpotboard::fields[std::size_t(run.jackpottarget)].prize
                  : Prize::betx10;
    switch (m_prize) {
    case Prize::betx10:
        mod.jackpotprize = betx10;
        break;
    case Prize::betx20:
        mod.jackpotprize = betx20;
        break;
    case Prize::betx30:
        mod.jackpotprize = betx30;
        break;
    case Prize::minor:
        mod.jackpotprize = mod.minor;
        checked::add(mod.minorwon, 1);
        break;
    case Prize::major:
        mod.jackpotprize = mod.major;
        checked::add(mod.majorwon, 1);
        break;
    case Prize::grand:
        mod.jackpotprize = mod.grand;
        checked::add(mod.grandwon, 1);
        break;
    }
    m_prizeDue = true;
}

// ---- the prize show ------------------------------------------------------------------

void JackpotFeature::tmrshowjackpot_Timer() {
    if (!running()) {
        m_seam.timers.tmrshowjackpot->setEnabled(false);
        return;
    }
    const spinoutcome::JackpotRun& run = m_seam.flags.jackpotrun;
    checked::add(showticks, 1);
    checked::add(ballframe, 1);
    checked::add(jackpotpicframe, 1);
    if (ballframe > ballLooks || ballframe < 1)
        ballframe = 1;

    Image* const looks[] = {jackpotball11, jackpotball21, jackpotball31};
    Image* const shown = looks[ballframe == ballLooks ? 0 : ballframe - 1];
    if (shown->Left() != run.ballleft || shown->Top() != run.balltop) // a move repaints
        shown->Move(run.ballleft, run.balltop);
    shown->show();
    for (Image* look : looks)
        if (look != shown)
            look->hide();

    const auto banner = [this](int16_t first) {
        if (jackpotpicframe < first || jackpotpicframe > first + 3)
            jackpotpicframe = first;
        jackpotpicture->show();
        jackpotpicture->setPicture(m_seam.controls.jackpotwin.ListImages(jackpotpicframe));
    };
    const auto label = [this](const char* text, int32_t amount) {
        lbljackpotwon->show();
        lbljackpotwon->setCaption(QLatin1String(text) + QString::number(amount));
    };
    switch (m_prize) {
    case Prize::minor:
        banner(1);
        break;
    case Prize::major:
        banner(5);
        break;
    case Prize::grand:
        banner(9);
        break;
    case Prize::betx10:
        label("BET X 10  = ", betx10);
        break;
    case Prize::betx20:
        label("BET X 20  = ", betx20);
        break;
    case Prize::betx30:
        label("BET X 30  = ", betx30);
        break;
    }

    m_seam.meters.writeWinMeters(m_seam.mod.jackpotprize);
    if (showticks >= showLength)
        endShow();
}

void JackpotFeature::endShow() {
    MainControls& c = m_seam.controls;
    jackpotball11->hide();
    jackpotball21->hide();
    jackpotball31->hide();
    m_seam.timers.tmrshowjackpot->setEnabled(false);
    c.jackpotframe->hide();
    jackpotpicture->hide();
    lbljackpotwon->hide();
    m_seam.records.flagcount = 0;
    // Paid before the buttons come back and before anything can run at a yield: an
    // options window opened there would otherwise save the slot without the prize.
    payPrize();
    c.btnopenmenu->setEnabled(true);
    c.btnoptions->setEnabled(true);
    m_seam.yield();
    if (!running())
        return;
    showticks = 0;
    c.panfreespin->show();
    // The trigger spin's own win was not offered while the feature ran; it is now.
    const GameState& s = m_seam.state;
    if (s.spinwin > 0 && s.freespinsawarded < 1 && s.autoplay == 0)
        c.doublebutton->setEnabled(true);
    if (s.autoplay > 0)
        m_seam.timers.tmrautospin->setEnabled(true);
    m_phase = Phase::idle;
    m_seam.lock.hold(PlayLock::Hold::jackpot, false);
    m_seam.yield();
}

void JackpotFeature::payPrize() {
    if (!m_prizeDue)
        return;
    m_prizeDue = false;
    Modbrackmoor& mod = m_seam.mod;
    // A payment beyond the credit's range is refused whole; the rest of the end runs.
    {
        const money::BookAs prize(money::Kind::jackpotPrize);
        money::payIn(mod.bank, mod.jackpotprize);
    }
    if (jackpotboard::isJackpot(m_prize))
        checked::add(mod.jackpotbank, mod.jackpotprize);
    m_seam.meters.writeCreditMeters();
    switch (m_prize) {
    case Prize::grand:
        mod.grand = spinoutcome::grandMeter.floor;
        break;
    case Prize::major:
        mod.major = spinoutcome::majorMeter.floor;
        break;
    case Prize::minor:
        mod.minor = spinoutcome::minorMeter.floor;
        break;
    default:
        return;
    }
    m_seam.meters.writeJackpotMeters();
}

// ---- the close -----------------------------------------------------------------------

// A close during the feature: a prize not yet decided is decided now (the target drawn
// as the slowing lap would draw it), and the prize is paid before the slot is saved.
void JackpotFeature::settleForClose() {
    if (!m_seam.lock.jackpotRunning())
        return;
    if (m_phase != Phase::show) {
        spinoutcome::JackpotRun& run = m_seam.flags.jackpotrun;
        if (!jackpotboard::isField(run.jackpottarget))
            run.jackpottarget =
                static_cast<int16_t>(m_seam.platform.random.draw(jackpotboard::fieldCount));
        decidePrize();
    }
    payPrize();
    m_phase = Phase::idle;
    m_seam.lock.hold(PlayLock::Hold::jackpot, false);
}
