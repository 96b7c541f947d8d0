#include "gamble/gamble.h"

#include "gamble/cardholder.h"
#include "gamble/historyicon.h"
#include "gamecore/linedisplay.h"
#include "gamecore/seam.h"
#include "platform/clock.h"
#include "shared/random.h"
#include "shared/twips.h"

#include <utility>
#include <vector>

namespace {

using namespace gamble;

const QString atRisk = QStringLiteral("At Risk  ");
const QString blackRedWin = QStringLiteral("Black/Red Win = ");
const QString suitWin = QStringLiteral("Suit Win = ");
const QString lostCaption = QStringLiteral("    No Win  ");
const QString noWinMeter = QStringLiteral("         No Win");

const QColor darkBlue(0, 0, 192);   // &H00C00000&
const QColor darkPurple(64, 0, 64); // &H00400040&

constexpr int revealFramePause = 50;
constexpr int prepareDelay = 300;
// Between two pieces of the preparation the thread is left idle for input and paints.
// Longer than a piece takes full screen: a click that opens a window goes through the
// event loop several times, and with the pieces close together it would meet one at
// almost every turn. The whole still ends within two or three seconds.
constexpr int prepareStepPause = 50;
constexpr int lossPause = 3000;
// The banners slide from Top 10 to Top 4800 at Left 700. Moved a twip at a time, as
// the game's loop does, the slide would not be seen at all; sixteen painted steps of
// 20 ms show it as a slide of about a third of a second, still without a yield.
constexpr int slideLeft = 700;
constexpr int slideFirstTop = 10;
constexpr int slideLastTop = 4800;
constexpr int slideSteps = 16;
constexpr int slideStepPause = 20;

const char* const panelPictures[] = {"gamble/panel",   "gamble/red", "gamble/black",
                                     "gamble/takewin", "gamble/win", "gamble/lose"};

// The panel's pictures other than the cards at the layout scale, and the suit icons at
// the history strip's size too, warmed with the cards so the entry's first paint finds
// them rendered.
std::vector<std::pair<Picture, QSize>> panelPicturesToWarm(const PictureList& cards, double scale,
                                                           const QSize& historySize) {
    const auto atScale = [scale](const Picture& picture) {
        const QSize native = picture.nativeSize();
        return std::make_pair(picture, QSize(twips::roundEven(native.width() * scale),
                                             twips::roundEven(native.height() * scale)));
    };
    std::vector<std::pair<Picture, QSize>> pictures;
    for (const char* key : panelPictures)
        pictures.push_back(atScale(Picture(QLatin1String(key))));
    for (int card = 1; card <= cardCount; ++card) {
        const Picture icon = cards.ListImages(suitIcon(card));
        pictures.push_back(atScale(icon));
        pictures.emplace_back(icon, historySize);
    }
    return pictures;
}

FontSpec timesBold(double points) {
    return {QStringLiteral("Times New Roman"), points, true};
}

Label* caption(QWidget* panel, int left, int top, int width, int height, double points,
               const QColor& colour) {
    auto* label = new Label(panel);
    label->setFontSpec(timesBold(points));
    label->setForeColor(colour);
    label->Move(left, top, width, height);
    return label;
}

PictureButton* panelButton(QWidget* panel, const char* name, int left, int top, int width,
                           int height, const char* toolTip) {
    auto* button = new PictureButton(panel);
    button->setObjectName(QLatin1String(name));
    button->Move(left, top, width, height);
    if (toolTip)
        button->setToolTip(QLatin1String(toolTip));
    return button;
}

// Flags a running bet for as long as the bet's procedure runs.
class Running {
  public:
    explicit Running(bool& flag) : m_flag(flag) { m_flag = true; }
    ~Running() { m_flag = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

  private:
    bool& m_flag;
};

} // namespace

Gamble::Gamble(Seam& seam) : m_seam(seam) {
    buildPanel();

    // Rendering the faces and reveal frames takes longer than a whole reveal's pauses; do
    // it shortly after start-up, once the window stands painted and long before a win
    // can be gambled, and again after the display mode changes the scale. A piece per
    // tick: the whole would hold a click taken meanwhile for half a second full screen.
    m_prepareTimer = m_seam.platform.clock.createTimer(prepareDelay, [this] {
        // A bet's frames keep their pace: what its reveal does not show waits for its end.
        if (m_betRunning)
            return;
        if (prepareStep())
            m_prepareTimer->setInterval(prepareStepPause);
        else
            m_prepareTimer->setEnabled(false);
    });
    piccardholder->onResized = [this] {
        m_warmed = 0;
        m_prepareTimer->setInterval(prepareDelay);
        m_prepareTimer->setEnabled(true);
    };
    m_prepareTimer->setEnabled(true);

    // An open gamble's stake left the credit at its entry. A close with the panel open
    // books it as a collect would; a lost bet cleared `atrisk` and booked the loss at
    // its draw, so a close in its pause pays nothing back.
    m_seam.closeSettlements.push_back([this] {
        if (m_seam.lock.gamblePanelOpen())
            m_book.settleAtClose(m_seam.mod.bank, m_seam.state.atrisk, m_seam.mod.total);
    });
    // From the entry to the collect, the loss or the close the stake is the player's
    // money outside the credit; after a collect `atrisk` only shows what was paid.
    m_seam.mod.ledger.holds("gamble stake", m_seam.state.atrisk,
                            [this] { return m_book.isOpen(); });
}

Gamble::~Gamble() {
    m_seam.mod.ledger.forget(m_seam.state.atrisk);
}

void Gamble::buildPanel() {
    MainControls& c = m_seam.controls;
    PictureBox* panel = c.pandouble;
    panel->setBackColor(darkBlue);
    panel->setPicture(Picture(QStringLiteral("gamble/panel")));

    risklab = caption(panel, 480, 45, 2895, 540, 18, Qt::yellow);
    risklab->setObjectName(QStringLiteral("risklab"));
    risklab->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblsuit = caption(panel, 240, 525, 0, 285, 12, Qt::white);
    lblsuit->setObjectName(QStringLiteral("lblsuit"));
    lblsuit->setAutoSize(true);
    lblsuit->hide();
    lblblackred = caption(panel, 240, 750, 0, 285, 12, Qt::white);
    lblblackred->setObjectName(QStringLiteral("lblblackred"));
    lblblackred->setAutoSize(true);

    piccardholder = new CardHolder(panel, c.imagelistcards);
    piccardholder->setObjectName(QStringLiteral("piccardholder"));
    piccardholder->Move(1080, 1080, 1560, 2355);
    piccardholder->setPicture(c.imagelistcards.ListImages(cardBack));

    struct SuitButton {
        int left, top;
        const char* toolTip;
    };
    const SuitButton suits[] = {{240, 1080, "Bet on Hearts"},
                                {2680, 1080, "Bet on Clubs"},
                                {240, 2640, "Bet on Diamonds"},
                                {2680, 2640, "Bet on Spades"}};
    for (int i = 1; i <= cardCount; ++i) {
        const SuitButton& s = suits[i - 1];
        suitbet[std::size_t(i)] = panelButton(panel, "suitbet", s.left, s.top, 810, 810, s.toolTip);
        suitbet[std::size_t(i)]->onClick = [this, i] { suitbet_Click(int16_t(i)); };
    }
    betred = panelButton(panel, "betred", 60, 3480, 1020, 450, "Bet on Red");
    betred->setBackColor(Qt::red);
    betred->setPicture(Picture(QStringLiteral("gamble/red")));
    cancelbet = panelButton(panel, "cancelbet", 1100, 3480, 1560, 450, "Chicken out and take win");
    cancelbet->setPicture(Picture(QStringLiteral("gamble/takewin")));
    betblack = panelButton(panel, "betblack", 2680, 3480, 1020, 450, "Bet on Black");
    betblack->setBackColor(darkPurple);
    betblack->setPicture(Picture(QStringLiteral("gamble/black")));
    betred->onClick = [this] { betred_Click(); };
    cancelbet->onClick = [this] { cancelbet_Click(); };
    betblack->onClick = [this] { betblack_Click(); };

    // The strip's places never take a click.
    for (int p = 1; p <= historyPlaces; ++p) {
        auto* entry = new HistoryIcon(panel);
        entry->setObjectName(QStringLiteral("historypic"));
        entry->Move(historyPlaceLeft(p), historyTop, historySize, historySize);
        entry->setEnabled(false);
        entry->hide();
        historypic[std::size_t(p)] = entry;
    }

    Lblpasthistory = caption(panel, 600, 4395, 2535, 405, 15.75, darkBlue);
    Lblpasthistory->setObjectName(QStringLiteral("Lblpasthistory"));
    Lblpasthistory->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Lblpasthistory->setCaption(QStringLiteral("past history"));

    // Images paint on the panel itself, so the banners slide beneath the buttons.
    gamblewin = new Image(panel);
    gamblewin->setObjectName(QStringLiteral("gamblewin"));
    gamblewin->setPicture(Picture(QStringLiteral("gamble/win")));
    gamblewin->Move(705, 5000, 2250, 450);
    gamblewin->hide();
    gamblelose = new Image(panel);
    gamblelose->setObjectName(QStringLiteral("gamblelose"));
    gamblelose->setPicture(Picture(QStringLiteral("gamble/lose")));
    gamblelose->Move(720, 5000, 2250, 450);
    gamblelose->hide();
}

bool Gamble::prepareStep() {
    if (piccardholder->prepareStep())
        return true;
    const std::vector<std::pair<Picture, QSize>> pictures = panelPicturesToWarm(
        m_seam.controls.imagelistcards, piccardholder->layoutScale(), historypic[1]->size());
    if (m_warmed >= pictures.size())
        return false;
    const auto& [picture, size] = pictures[m_warmed++];
    picture.pixmap(size);
    return true;
}

// ---- entry and collect -----------------------------------------------------------------

void Gamble::doublebutton_MouseDown() {
    MainControls& c = m_seam.controls;
    const PlayLock& lock = m_seam.lock;
    // Only an enabled button is an offer; while the jackpot feature, a spin or the close
    // runs, the screen is theirs.
    if (!isOwnEnabled(c.doublebutton) || lock.jackpotRunning() || lock.spinRunning() ||
        lock.closing() || lock.gamblePanelOpen())
        return;

    c.doublebutton->hide();
    // One entry per offer: the button restorer shows the button again in the yield
    // below, and a second press there would take the stake twice. The keys are off
    // from here on too, so the space bar spins nothing in that yield.
    c.doublebutton->setEnabled(false);
    m_seam.flags.KeyPreview = false;
    const int32_t gamesBefore = m_seam.mod.games;
    m_seam.yield();
    // A spin started in that yield all the same (the start button, a key let through by
    // the idle clock) has replaced the offer with its own result, and a jackpot or the
    // close now owns the screen: the win stays in the credit, ungambled.
    if (lock.jackpotRunning() || lock.closing() || m_seam.mod.games != gamesBefore)
        return;

    m_seam.sounds.play(Clip::clicksound);
    piccardholder->setPicture(c.imagelistcards.ListImages(cardBack));
    for (int i = 1; i <= cardCount; ++i)
        suitbet[std::size_t(i)]->setPicture(c.imagelistcards.ListImages(suitIcon(i)));
    for (int cell = 1; cell <= 15; ++cell)
        c.flasher[std::size_t(cell)]->hide();
    endLineDisplay(m_seam);
    m_seam.timers.Timerscatters->setEnabled(false);
    m_seam.timers.Timer4->setEnabled(false);
    m_seam.timers.Timerwincounter->setEnabled(false);
    for (PictureButton* b :
         {c.doublebutton, c.autoplayon, c.coinsin, c.payline, c.btnspin, c.btnbet})
        b->setEnabled(false);
    for (PictureButton* b : {betred, betblack, cancelbet})
        b->setEnabled(true);
    c.pandouble->show();
    gamblewin->hide();
    gamblelose->hide();

    GameState& s = m_seam.state;
    s.atrisk = stakeFor(s.spinwin, s.carriedwin, m_seam.mod.bank);
    s.carriedwin = 0;
    m_seam.meters.writeWinMeters(s.atrisk);
    risklab->setCaption(atRisk + QString::number(s.atrisk));
    lblblackred->show();
    lblsuit->show();
    writePrizes();
    m_book.open(m_seam.mod.bank, s.atrisk);
    m_seam.meters.writeCreditMeters();
    m_seam.flags.KeyPreview = false;
    m_seam.yield();
}

void Gamble::doublebutton_MouseUp() {
    m_seam.controls.doublebutton->show();
}

void Gamble::cancelbet_Click() {
    // No collect while a bet is being decided: the amount at risk is the card's to settle.
    if (m_betRunning || !m_book.isOpen() || !m_seam.lock.gamblePanelOpen())
        return;
    MainControls& c = m_seam.controls;
    GameState& s = m_seam.state;
    // 3, 4 first: a collect the credit could not take leaves the gamble open, the stake
    // still at risk. A bet is taken only when its win could be paid, so it always fits.
    if (!m_book.collect(m_seam.mod.bank, s.atrisk, m_seam.mod.total))
        return;
    c.pandouble->hide();
    c.doublebutton->setEnabled(false);
    m_seam.sounds.play(Clip::winsound5);
    m_seam.meters.writeCreditMeters();
    m_seam.meters.writeWinMeters(s.atrisk);
    giveBackTheBar();
}

void Gamble::giveBackTheBar() {
    MainControls& c = m_seam.controls;
    for (PictureButton* b : {c.autoplayon, c.coinsin, c.payline, c.btnspin, c.btnbet})
        b->setEnabled(true);
    m_seam.flags.KeyPreview = true;
}

// ---- the bets --------------------------------------------------------------------------------

void Gamble::betblack_Click() {
    bet(Bet::black);
}

void Gamble::betred_Click() {
    bet(Bet::red);
}

void Gamble::suitbet_Click(int16_t Index) {
    if (Index < 1 || Index > cardCount)
        return;
    bet(suitBet(Index));
}

void Gamble::bet(Bet which) {
    const BetMember& m = member(which);
    GameState& s = m_seam.state;
    // One bet at a time, and only on an amount still at risk: a click taken in a
    // reveal's yields, or after a loss, must not act on this bet's money.
    if (m_betRunning || !m_book.isOpen() || !m_seam.lock.gamblePanelOpen())
        return;
    // A win the credit could not take back would leave a collect unbookable.
    if (!mayBet(m_seam.mod.bank, s.atrisk, m.multiplier))
        return;
    const Running running(m_betRunning);

    m_seam.sounds.play(Clip::clicksound);
    gamblewin->hide();
    // The history counter runs 1 .. 10, then 6 .. 10 again: the strip keeps the last five.
    historycount = nextHistoryCount(historycount);
    risklab->setCaption(atRisk + QString::number(s.atrisk));
    const int card = m_seam.platform.random.draw(cardCount);
    updateHistory(card);

    // Settled at the draw, before the reveal's first yield: a close during the reveal
    // or the loss's pause pays what the card decided, whatever has been seen of it.
    const bool won = wins(which, card);
    if (won)
        m_book.win(s.atrisk, m.multiplier);
    else
        m_book.lose(s.atrisk, m_seam.mod.total);

    if (!reveal(card))
        return;
    if (won)
        betWon(m);
    else
        betLost();
}

void Gamble::updateHistory(int card) {
    const HistoryStep step = historyStep(historycount);
    if (step.newCard == 0)
        return;
    for (int p = 1; p <= historyPlaces; ++p) {
        if (step.moves)
            historypic[std::size_t(step.atPlace[std::size_t(p)])]->Move(historyPlaceLeft(p),
                                                                        historyTop);
    }
    HistoryIcon* entry = historypic[std::size_t(step.newCard)];
    entry->setPicture(m_seam.controls.imagelistcards.ListImages(suitIcon(card)));
    entry->show();
}

// False when the close began in one of its yields.
bool Gamble::reveal(int card) {
    // What this card's reveal shows, if the preparation between events has not come to
    // it yet; the other faces wait for their turn there.
    piccardholder->prepareReveal(card);
    for (int frame = firstRevealFrame; frame <= lastRevealFrame; ++frame) {
        piccardholder->setRevealFrame(card, frame);
        if (!yieldToPlayer())
            return false;
        m_seam.pause(revealFramePause);
    }
    piccardholder->setPicture(m_seam.controls.imagelistcards.ListImages(card));
    return yieldToPlayer();
}

// Yields, and says whether the bet may go on. The card's outcome was booked at the draw
// and a close taken in the yield has saved it: the rest of the bet (frames, sounds,
// the banner's slide, the loss's pause) would only keep the ended game running.
bool Gamble::yieldToPlayer() {
    m_seam.yield();
    return !m_seam.lock.closing();
}

void Gamble::betWon(const BetMember& m) {
    // The stake was already multiplied when the card was drawn.
    m_seam.sounds.play(m.winSound);
    for (PictureButton* b : {betred, betblack, cancelbet})
        b->setEnabled(true);
    risklab->setCaption(atRisk + QString::number(m_seam.state.atrisk));
    writePrizes();
    slide(gamblewin);
}

void Gamble::betLost() {
    MainControls& c = m_seam.controls;
    c.doublebutton->setEnabled(false);
    m_seam.sounds.play(Clip::gamblelosesound);
    slide(gamblelose);
    lblblackred->hide();
    lblsuit->hide();
    risklab->setCaption(lostCaption);
    for (PictureButton* b : {betred, betblack, cancelbet})
        b->setEnabled(false);
    if (!yieldToPlayer())
        return;
    m_seam.pause(lossPause);
    c.pandouble->hide();
    m_seam.meters.writeCreditMeters();
    m_seam.meters.writeWinTexts(noWinMeter, QStringLiteral(" "));
    c.doublebutton->setEnabled(false);
    giveBackTheBar();
}

void Gamble::writePrizes() {
    // In 64 bits: a prize beyond the credit's range still reads as what it is.
    const qint64 atrisk = m_seam.state.atrisk;
    lblblackred->setCaption(blackRedWin + QString::number(atrisk * 2));
    lblsuit->setCaption(suitWin + QString::number(atrisk * 4));
}

void Gamble::slide(Image* banner) {
    for (int step = 0; step < slideSteps; ++step) {
        banner->show();
        banner->Move(slideLeft,
                     slideFirstTop + (slideLastTop - slideFirstTop) * step / (slideSteps - 1));
        m_seam.pause(slideStepPause);
    }
}
