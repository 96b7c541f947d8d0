/*
 * Shows the pay schedule as one picture filling the window's surface, with a close button over it.
 * The button click goes through runProcedure; both it and the title-bar close re-enable the main
 * window, the button by itself and again through the close's Form_QueryUnload.
 */
#include "sidewindows/brackmoorpays.h"

#include "gamecore/windowservices.h"
#include "shared/controls.h"

brackmoorpays::brackmoorpays(Platform& platform, WindowServices& mainWindow)
    : SideWindow(platform, mainWindow.owner ? mainWindow.owner() : nullptr, 7770, 7785),
      m_main(mainWindow) {
    setWindowTitle(QStringLiteral("BRACKMOOR PAYTABLE"));
    // The strip right of and below the picture shows the window's own colour.
    surface()->setBackColor(palette().color(QPalette::Window));
    surface()->setPicture(Picture(QStringLiteral("side/paytable")));

    btnunloadpays = new CommandButton(surface(), QStringLiteral("CLOSE PAYTABLE"));
    btnunloadpays->font = FontSpec{QStringLiteral("Times New Roman"), 15.75, true};
    QPalette blue = btnunloadpays->palette();
    blue.setColor(QPalette::ButtonText, Qt::blue);
    btnunloadpays->setPalette(blue);
    btnunloadpays->Move(4515, 6930, 2940, 450);
    btnunloadpays->setFocusPolicy(Qt::StrongFocus);
    // A click while another procedure of this window runs waits for that one to end.
    btnunloadpays->onClick = [this] { runProcedure([this] { btnunloadpays_Click(); }); };
}

void brackmoorpays::btnunloadpays_Click() {
    m_main.setEnabled(true);
    unload();
}

void brackmoorpays::Form_QueryUnload() {
    m_main.setEnabled(true);
}

void brackmoorpays::CenterForm(SideWindow& frm) {
    // The state checked is that of frm itself, not of the main window it is centred on.
    if (frm.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        return;
    frm.centreOn(m_main.owner ? m_main.owner() : nullptr);
}
