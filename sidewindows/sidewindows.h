// The side windows: options and statistics with the six player slots, about, and the
// pay table, and the main window's menu that opens them.
#pragma once

#include "gamecore/windowservices.h"

#include <QPointer>

struct Seam;
class SideWindow;
class brackmooroptions;
class aboutbrackmoor;
class brackmoorpays;

class SideWindows {
  public:
    explicit SideWindows(Seam& seam);
    ~SideWindows();
    SideWindows(const SideWindows&) = delete;
    SideWindows& operator=(const SideWindows&) = delete;

    // The main window's own services; the main window fills them when it wires us.
    WindowServices window;

    // The menu opens on the pointer over MENU and closes over the bare window.
    void btnopenmenu_MouseMove();
    void Form_MouseMove();
    void btnoptions_Click();
    void about_Click();
    void mnuviewpaytable_Click();

    // The window last opened of each kind, until the next opening replaces it; null
    // before the first.
    brackmooroptions* options() const;
    aboutbrackmoor* aboutWindow() const;
    brackmoorpays* payTable() const;

  private:
    // Every side window is made anew at each opening; the one closed before goes now,
    // unless one of its procedures still runs.
    template <typename W> bool mayReplace(const QPointer<W>& old);

    Seam& m_seam;
    QPointer<brackmooroptions> m_options;
    QPointer<aboutbrackmoor> m_about;
    QPointer<brackmoorpays> m_pays;
};
