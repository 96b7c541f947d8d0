/*
 * Draws the suit icon scaled to fill the whole box.
 */
#include "gamble/historyicon.h"

#include <QPainter>

void HistoryIcon::paintEvent(QPaintEvent*) {
    if (picture().isNull() || size().isEmpty())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), picture().pixmap(size()));
}
