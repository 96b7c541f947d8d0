#include "sidewindows/sidewindows.h"

#include "gamecore/seam.h"

SideWindows::SideWindows(Seam& seam) : m_seam(seam) {}
