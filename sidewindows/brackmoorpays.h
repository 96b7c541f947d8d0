// The pay-table window: the pay schedule as one picture and a button to close it.
#pragma once

#include "sidewindows/sidewindow.h"

struct Platform;
struct WindowServices;
class CommandButton;

class brackmoorpays final : public SideWindow {
    Q_OBJECT
  public:
    brackmoorpays(Platform& platform, WindowServices& mainWindow);

    void btnunloadpays_Click();
    // Centres `frm` on the main window's screen unless `frm` itself is minimised or
    // maximised.
    void CenterForm(SideWindow& frm);

    CommandButton* btnunloadpays = nullptr;

  protected:
    void Form_QueryUnload() override;

  private:
    WindowServices& m_main;
};
