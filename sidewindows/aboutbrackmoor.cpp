/*
 * Builds the about window on a SideWindow surface: the icon, a title and version label, an OK
 * button, and a button captioned with the home page's host that opens that page. Every button
 * click and key goes through runProcedure, so it waits while the window is already running a
 * procedure. Both OK and the title-bar close re-enable the main window, OK by itself and through
 * the close's Form_QueryUnload.
 */
#include "sidewindows/aboutbrackmoor.h"

#include "gamecore/seam.h"
#include "gamecore/windowservices.h"
#include "shared/controls.h"
#include "sidewindows/url.h"

#include <QKeyEvent>
#include <QUrl>

namespace {

// The title the program knows itself by, as the about window names it.
const QString applicationTitle = QStringLiteral("slots_brackmoor");

// Both text roles are set, so the colour shows whether the widget paints its text as a button or
// as window text.
void colour(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::ButtonText, color);
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

} // namespace

// The client is 5730 twips wide; the window's 1845 twips of height leave 1380 for it.
aboutbrackmoor::aboutbrackmoor(Seam& seam, WindowServices& mainWindow)
    : SideWindow(seam.platform, mainWindow.owner ? mainWindow.owner() : nullptr, 5730, 1380),
      m_seam(seam), m_main(mainWindow) {
    QWidget* window = surface();
    const FontSpec plain{QStringLiteral("MS Sans Serif"), 8.25, false};
    const FontSpec times12{QStringLiteral("Times New Roman"), 12, true};

    // Positions and sizes below are in the same units as the client size given to SideWindow.
    picIcon = new PictureBox(window);
    picIcon->setPicture(Picture(QStringLiteral("icon")));
    picIcon->Move(60, 120, 480, 480);

    lblTitle = new Label(window);
    lblTitle->setFontSpec(plain);
    lblTitle->setWordWrap(true);
    lblTitle->setCaption(QStringLiteral("Slots_Brackmoor\nVersion 1.0"));
    lblTitle->Move(840, 120, 2982, 825);

    cmdOK = new CommandButton(window, QStringLiteral("OK"));
    cmdOK->font = plain;
    cmdOK->Move(4080, 360, 1260, 345);
    cmdOK->setFocusPolicy(Qt::StrongFocus);
    // A click while another procedure of this window is still running is queued and runs when that
    // one ends.
    cmdOK->onClick = [this] { runProcedure([this] { cmdOK_Click(); }); };

    Label2 = new Label(window);
    Label2->setFontSpec(times12);
    Label2->setForeColor(Qt::blue);
    Label2->setCaption(QStringLiteral("See More Games At  :-"));
    Label2->Move(180, 960, 2595, 375);

    // Only the host part of url::homePage is shown; the whole address is what the click opens.
    cmdwombara = new CommandButton(window, QUrl(url::homePage).host());
    cmdwombara->font = times12;
    colour(cmdwombara, Qt::red);
    cmdwombara->Move(2835, 945, 2715, 330);
    cmdwombara->setFocusPolicy(Qt::StrongFocus);
    cmdwombara->onClick = [this] { runProcedure([this] { cmdwombara_Click(); }); };
}

void aboutbrackmoor::Form_Load() {
    setWindowTitle(QStringLiteral("About ") + applicationTitle);
}

void aboutbrackmoor::cmdOK_Click() {
    // unload closes the window, and the close runs Form_QueryUnload, so the main window is enabled
    // there as well as here.
    unload();
    m_main.setEnabled(true);
}

void aboutbrackmoor::Form_QueryUnload() {
    m_main.setEnabled(true);
}

void aboutbrackmoor::cmdwombara_Click() {
    ExecuteLink(m_seam.platform, url::homePage);
}

void aboutbrackmoor::centreform(SideWindow& frm) {
    // Without an owner callback there is no main window to centre on, and the form stays where it
    // is.
    const QWidget* main = m_main.owner ? m_main.owner() : nullptr;
    if (!main || (main->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    frm.centreOn(main);
}

// OK is the default and the cancel button: Enter and Esc press it.
void aboutbrackmoor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        runProcedure([this] { cmdOK_Click(); });
        return;
    default:
        // Any other key keeps SideWindow's own handling.
        SideWindow::keyPressEvent(event);
    }
}
