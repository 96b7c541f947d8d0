/*
 * Opens the three side windows from the main window's menu and keeps the last one of each kind.
 * Each click handler passes its gate, lets mayReplace delete the previous window of that kind,
 * disables the main window and only then builds the new one. The QPointer members become null once
 * Qt destroys a window, so only windows still alive are deleted.
 */
#include "sidewindows/sidewindows.h"

#include "gamecore/seam.h"
#include "sidewindows/aboutbrackmoor.h"
#include "sidewindows/brackmooroptions.h"
#include "sidewindows/brackmoorpays.h"

SideWindows::SideWindows(Seam& seam) : m_seam(seam) {}

// data() is null for a window already destroyed, and deleting null does nothing.
SideWindows::~SideWindows() {
    delete m_options.data();
    delete m_about.data();
    delete m_pays.data();
}

brackmooroptions* SideWindows::options() const {
    return m_options.data();
}

aboutbrackmoor* SideWindows::aboutWindow() const {
    return m_about.data();
}

brackmoorpays* SideWindows::payTable() const {
    return m_pays.data();
}

// Returns false while the old window's procedure runs, which abandons this opening; deleting it
// then would destroy it under its own running code.
template <typename W> bool SideWindows::mayReplace(const QPointer<W>& old) {
    if (!old)
        return true;
    if (old->isBusy())
        return false;
    delete old.data();
    return true;
}

void SideWindows::btnopenmenu_MouseMove() {
    // The about and pay-table clicks return on the same value.
    if (m_seam.state.freespinson == -1)
        return;
    m_seam.controls.menupic->show();
}

void SideWindows::Form_MouseMove() {
    m_seam.controls.menupic->hide();
}

void SideWindows::btnoptions_Click() {
    // 1, 2, and every other moment when credits are on their way to the slot in use:
    // a slot changed meanwhile would receive them.
    if (!m_seam.lock.mayOpenOptions(m_seam.state))
        return;
    // Checked after the lock, so a refused opening leaves the previous options window alive.
    if (!mayReplace(m_options))
        return;
    m_seam.sounds.play(Clip::clicksound);
    m_seam.controls.doublebutton->setEnabled(false);
    // Disabled before the new window exists: disabling the owner disables only the child windows
    // it already has, so the new one still takes input.
    window.setEnabled(false);
    m_options = new brackmooroptions(m_seam, window);
    m_options->Form_Load();
}

void SideWindows::about_Click() {
    if (m_seam.state.freespinson == -1)
        return;
    if (!mayReplace(m_about))
        return;
    m_seam.sounds.play(Clip::menuclicksound);
    window.setEnabled(false);
    m_about = new aboutbrackmoor(m_seam, window);
    m_about->Form_Load();
    m_about->show();
    m_about->activateWindow();
    m_about->cmdOK->setFocus();
    m_about->centreform(*m_about);
    m_seam.controls.menupic->hide();
}

void SideWindows::mnuviewpaytable_Click() {
    if (m_seam.state.freespinson == -1)
        return;
    if (!mayReplace(m_pays))
        return;
    m_seam.sounds.play(Clip::menuclicksound);
    m_seam.controls.pannomoney->hide();
    window.setEnabled(false);
    m_pays = new brackmoorpays(m_seam.platform, window);
    m_pays->show();
    m_pays->activateWindow();
    m_pays->btnunloadpays->setFocus();
    m_pays->CenterForm(*m_pays);
    m_seam.controls.menupic->hide();
}
