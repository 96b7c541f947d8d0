/*
 * Builds every main-window control on a layout surface measured in twips, placing each at a fixed
 * box and hiding the ones the game's features show later. Small local helpers make the repeated
 * kinds: self-sizing meters, picture buttons named after their picture, picture commands and
 * hidden banners. Each control is created with its parent, so the strips and cell boxes sit inside
 * their reel windows, the bar's buttons inside panfreespin and the menu commands inside menupic.
 * reelWindow and reelStrip map a reel number to its member.
 */
#include "gamecore/maincontrols.h"

#include "gamecore/layout.h"

#include <algorithm>

namespace {

// Every font this file sets comes from here, so all of them are bold.
FontSpec boldFont(const char* family, double points) {
    return {QLatin1String(family), points, true};
}

// Sets a label's font and colours and moves it to its twip box; several callers leave out `back`
// and pass a default-constructed QColor.
Label* meter(QWidget* parent, int left, int top, int width, int height, const FontSpec& style,
             const QColor& fore, const QColor& back = QColor()) {
    auto* label = new Label(parent);
    label->setFontSpec(style);
    label->setForeColor(fore);
    label->setBackColor(back);
    // The meters' boxes are narrow; a longer text runs on to the right, unclipped.
    label->setAutoSize(true);
    label->Move(left, top, width, height);
    return label;
}

// The object name is also the picture's name under "button/", so a button's name and its image
// must stay in step. The tooltip is set only when one is given.
PictureButton* pictureButton(QWidget* parent, const char* name, int left, int top, int width,
                             int height, const QString& toolTip = QString()) {
    auto* button = new PictureButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setPicture(Picture(QStringLiteral("button/") + QLatin1String(name)));
    button->Move(left, top, width, height);
    if (!toolTip.isEmpty())
        button->setToolTip(toolTip);
    return button;
}

// Like pictureButton, but the picture path is given whole, with no object name and no tooltip.
PictureCommand* pictureCommand(QWidget* parent, const QString& picture, int left, int top,
                               int width, int height) {
    auto* button = new PictureCommand(parent);
    button->setPicture(Picture(picture));
    button->Move(left, top, width, height);
    return button;
}

// Every banner starts hidden and is shown by whoever needs it.
PictureBox* banner(QWidget* parent, const char* picture, int left, int top, int width, int height) {
    auto* box = new PictureBox(parent);
    box->setPicture(Picture(QLatin1String(picture)));
    box->Move(left, top, width, height);
    box->hide();
    return box;
}

} // namespace

void MainControls::buildControls(QWidget* owner) {
    // The form spans the 12000 x 9000 twip layout, and every Move below is measured in that space.
    canvas = new Form(owner, layout::windowWidth, layout::windowHeight);
    canvas->setPicture(Picture(QStringLiteral("background")));
    canvas->setBackColor(Qt::black);
    QWidget* window = canvas;

    // Reel windows with their strips; the cell boxes lie over the strips.
    PictureBox** windows[] = {&Picture1, &Picture2, &Picture3, &Picture4, &Picture5};
    Image** strips[] = {&reel1, &reel2, &reel3, &reel4, &reel5};
    // Reels are numbered 1 .. 5 while the arrays start at 0, hence r - 1.
    for (int r = 1; r <= 5; ++r) {
        auto* box = new PictureBox(window);
        box->setObjectName(QStringLiteral("Picture%1").arg(r));
        box->setBackColor(Qt::black);
        box->Move(layout::reelWindowLeft[r - 1], layout::reelWindowTop, layout::reelWindowWidth,
                  layout::reelWindowHeight);
        *windows[r - 1] = box;
        // The strip is a child of its window and as tall as the whole strip picture (54375 twips),
        // so the 5625-twip window shows only three 1875-twip cells of it at a time.
        auto* strip = new Image(box);
        strip->setObjectName(QStringLiteral("reel%1").arg(r));
        strip->setPicture(Picture(QStringLiteral("strip%1").arg(r)));
        strip->Move(0, 0, layout::reelWindowWidth, layout::stripHeight);
        *strips[r - 1] = strip;
    }
    // Cells run down reels 1, 3, 5 and up reels 2, 4.
    for (int cell = 1; cell <= 15; ++cell) {
        // Worked example: cell 4 gives reel 2, step 0, row 2 (bottom); cell 6 gives reel 2, step
        // 2, row 0 (top); cell 7 gives reel 3, step 0, row 0.
        const int reel = (cell - 1) / 3 + 1;
        const int step = (cell - 1) % 3;
        const int row = reel % 2 == 1 ? step : 2 - step;
        // The cell box is a child of its reel window, not of the form, so it covers the strip at
        // that row and moves with the window.
        auto* box = new PictureBox(reelWindow(reel));
        box->setObjectName(QStringLiteral("flasher%1").arg(cell));
        box->setBackColor(Qt::black);
        box->Move(0, row * layout::cellSize, layout::cellSize, layout::cellSize);
        box->hide();
        // flasher has 16 entries so the index equals the cell number; entry 0 stays null.
        flasher[cell] = box;
    }

    for (int row = 0; row < 13; ++row) {
        const int top = layout::markerRowTop[row];
        for (const auto& [left, line] :
             {std::pair{layout::markerLeftColumn, layout::markerLeftLines[row]},
              std::pair{layout::markerRightColumn, layout::markerRightLines[row]}}) {
            auto* marker = new Image(window);
            marker->setObjectName(QStringLiteral("lin%1").arg(line));
            marker->Move(left, top, layout::markerWidth, layout::markerHeight);
            lin[line] = marker;
        }
    }
    lin[20]->setEnabled(false);
    for (int i = 1; i <= 6; ++i) {
        auto* segment = new LineShape(window);
        segment->setObjectName(QStringLiteral("Lineflash%1").arg(i));
        // 10 px at 1:1, scaled with the layout; windowless, so beneath the reel windows,
        // and beneath the markers too, so a stroke ends at its marker's edge and never
        // covers a line number.
        segment->setBorderWidth(10);
        // markerLeftLines[0] names the first marker created, the lowest of the markers among the
        // form's children, so stacking under it puts each segment beneath all 26 markers.
        segment->stackUnder(lin[std::size_t(layout::markerLeftLines[0])]);
        segment->hide();
        Lineflash[i] = segment;
    }

    // The button bar: its own picture shows the flat copies the pressed buttons reveal.
    panfreespin = new PictureBox(window);
    panfreespin->setObjectName(QStringLiteral("panfreespin"));
    panfreespin->setPicture(Picture(QStringLiteral("panfreespin")));
    panfreespin->setToolTip(QStringLiteral("For ease  use SPACE BAR to spin reels"));
    panfreespin->Move(0, 7780, 12060, 1290);
    // These buttons are children of the bar, so their coordinates are relative to it: top 30 here
    // lies 30 twips below the bar's top at 7780.
    coinsin = pictureButton(panfreespin, "coinsin", 750, 30, 1635, 810);
    payline = pictureButton(panfreespin, "payline", 2520, 30, 1545, 810,
                            QStringLiteral("CLICK to select LINES 1 to 25"));
    btnbet = pictureButton(panfreespin, "btnbet", 4220, 30, 1590, 810,
                           QStringLiteral("CLICK to choose how many coins to bet per LINE"));
    btnspin = pictureButton(panfreespin, "btnspin", 5910, 30, 1590, 810);
    doublebutton = pictureButton(panfreespin, "doublebutton", 7455, 30, 1560, 810);
    doublebutton->setEnabled(false);
    autoplayon = pictureButton(panfreespin, "autoplayon", 9200, 30, 1740, 810,
                               QStringLiteral("CLICK to turn AUTOPLAY ON or OFF"));

    btnstartall = new CommandButton(window, QStringLiteral("Command1"));
    btnstartall->setObjectName(QStringLiteral("btnstartall"));
    btnstartall->Move(105, 7035, 435, 540);
    btnstartall->hide();

    btnoptions = pictureButton(window, "btnoptions", 9135, 6990, 1155, 705,
                               QStringLiteral("Options, CLICK to VIEW"));
    btnopenmenu = pictureButton(window, "btnopenmenu", 10322, 6980, 1155, 705);

    // The menu panel is hidden at build time; its four commands are its children, stacked 600
    // twips apart from top 120.
    menupic = new PictureBox(window);
    menupic->setObjectName(QStringLiteral("menupic"));
    menupic->setPicture(Picture(QStringLiteral("menupic")));
    menupic->Move(10185, 4320, 1815, 2655);
    menupic->hide();
    about = pictureCommand(menupic, QStringLiteral("menu/about"), 120, 120, 1560, 510);
    mnuviewpaytable =
        pictureCommand(menupic, QStringLiteral("menu/mnuviewpaytable"), 120, 720, 1560, 510);
    viewpaylines =
        pictureCommand(menupic, QStringLiteral("menu/viewpaylines"), 120, 1320, 1560, 510);
    xit = pictureCommand(menupic, QStringLiteral("menu/xit"), 120, 1920, 1560, 510);

    // takewin and Btnreturn2game are made hidden and placed over the button bar's area.
    takewin = pictureCommand(window, QStringLiteral("takewin"), 4725, 7980, 1710, 510);
    takewin->hide();
    Btnreturn2game =
        pictureCommand(window, QStringLiteral("Btnreturn2game"), 369, 7850, 11235, 870);
    Btnreturn2game->hide();

    // The no-credit warning is a hidden red panel with white bold text, shown by whoever detects
    // the shortfall.
    pannomoney = new Panel(window);
    pannomoney->setObjectName(QStringLiteral("pannomoney"));
    pannomoney->setBackColor(QColor(200, 0, 0));
    pannomoney->setForeColor(Qt::white);
    pannomoney->setFontSpec(boldFont("Comic Sans MS", 20.25));
    pannomoney->setCaption(
        QStringLiteral("Not enough credit for this bet !, reduce your bet or click the \"Coins  or "
                       "Notes Button \" for more credit."));
    pannomoney->Move(1440, 2880, 9405, 2220);
    pannomoney->hide();

    ctlfrees1 = banner(window, "ctlfrees", 1600, 7840, 7095, 975);
    ctrlfreesleft1 = banner(window, "ctrlfreesleft", 1906, 7950, 8535, 1200);
    freespinscompleted1 = banner(window, "freespinscompleted", 495, 5100, 8655, 1095);

    // The count of free spins left stands over the top edge of the remaining-spins
    // banner; a windowless label would be drawn beneath the banner and unreadable.
    spinsleft = new Label(window, Label::Stacking::windowed);
    spinsleft->setObjectName(QStringLiteral("spinsleft"));
    spinsleft->setFontSpec(boldFont("Comic Sans MS", 27.75));
    spinsleft->setForeColor(Qt::red);
    spinsleft->setAutoSize(true);
    spinsleft->Move(9000, 7800, 240, 765);
    spinsleft->hide();

    // Two font specs are shared by all the meters below.
    const FontSpec times975 = boldFont("Times New Roman", 9.75);
    const FontSpec times825 = boldFont("Times New Roman", 8.25);
    panelbank = meter(window, 779, 7335, 945, 225, times975, Qt::yellow, Qt::black);
    Lblcredit = meter(window, 1794, 7350, 900, 195, times825, Qt::white);
    lbllines = meter(window, 3330, 7335, 225, 225, times975, Qt::yellow, Qt::black);
    lblbet = meter(window, 4545, 7335, 60, 195, times825, Qt::yellow, Qt::black);
    lbllast = meter(window, 5625, 7335, 75, 225, times975, Qt::yellow, Qt::black);
    lbltotallast = meter(window, 5985, 7335, 750, 225, times825, Qt::white);
    // The width comes from the layout: 8025 - 45 - 7021 = 959 twips, ending just short of the
    // divider.
    LABWIN = meter(window, layout::winCreditsLeft, 7350, layout::winCreditsWidth, 225, times975,
                   Qt::yellow);
    lblwin = meter(window, 8295, 7335, 630, 225, times975, Qt::white);
    const FontSpec arial12 = boldFont("Arial", 12);
    lblgrand = meter(window, 2870, 6600, 1230, 315, arial12, QColor(0, 0, 255));
    lblmajor = meter(window, 6405, 6600, 1410, 315, arial12, QColor(128, 0, 0));
    lblminor = meter(window, 9789, 6600, 1020, 315, arial12, Qt::black);
    // Only the three jackpot meters are centred; the others keep the label's default alignment.
    for (Label* jackpot : {lblgrand, lblmajor, lblminor})
        jackpot->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    // pandouble and jackpotframe are built empty and hidden; they get no picture here and serve as
    // the gamble panel and the jackpot board.
    pandouble = new PictureBox(window);
    pandouble->setObjectName(QStringLiteral("pandouble"));
    pandouble->Move(3360, 630, 4080, 5880);
    pandouble->hide();
    jackpotframe = new PictureBox(window);
    jackpotframe->setObjectName(QStringLiteral("jackpotframe"));
    jackpotframe->Move(945, 735, 10155, 5730);
    jackpotframe->hide();
}

PictureBox* MainControls::reelWindow(int reel) const {
    PictureBox* const windows[] = {Picture1, Picture2, Picture3, Picture4, Picture5};
    // Clamping sends 0 or less to Picture1 and 6 or more to Picture5 (reel 7 gives Picture5), so
    // the index never leaves the array.
    return windows[std::clamp(reel, 1, 5) - 1];
}

Image* MainControls::reelStrip(int reel) const {
    Image* const strips[] = {reel1, reel2, reel3, reel4, reel5};
    // Clamped the same way as reelWindow: an out-of-range reel gives reel1 or reel5.
    return strips[std::clamp(reel, 1, 5) - 1];
}
