// The about window: the game's icon, title and version, and a link to its web page.
#pragma once

#include "sidewindows/sidewindow.h"

struct Seam;
struct WindowServices;
class PictureBox;
class Label;
class CommandButton;

class aboutbrackmoor final : public SideWindow {
    Q_OBJECT
  public:
    aboutbrackmoor(Seam& seam, WindowServices& mainWindow);

    void Form_Load();
    void cmdOK_Click();
    void cmdwombara_Click();
    // Centres `frm` on the main window's screen while the main window is neither
    // minimised nor maximised (full screen counts as normal).
    void centreform(SideWindow& frm);

    PictureBox* picIcon = nullptr;
    Label* lblTitle = nullptr;
    CommandButton* cmdOK = nullptr;
    Label* Label2 = nullptr;
    CommandButton* cmdwombara = nullptr;

  protected:
    void Form_QueryUnload() override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Seam& m_seam;
    WindowServices& m_main;
};
