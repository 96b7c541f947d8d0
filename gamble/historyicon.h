// One place of the gamble's history strip: a windowed box showing a suit icon shrunk to
// fit it. The icons are drawn for the suit buttons, half as large again as a place of
// the strip; drawn at their own size there, only a corner of each would show.
#pragma once

#include "shared/controls.h"

class HistoryIcon final : public PictureBox {
    Q_OBJECT
  public:
    explicit HistoryIcon(QWidget* parent) : PictureBox(parent) {}

  protected:
    void paintEvent(QPaintEvent* event) override;
};
