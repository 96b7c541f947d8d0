// The side windows: options and statistics with the six player slots, about, and the
// pay table, and the main window's menu that opens them.
#pragma once

struct Seam;

class SideWindows {
  public:
    explicit SideWindows(Seam& seam);

  private:
    Seam& m_seam;
};
