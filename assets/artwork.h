// The one place that provides every picture, wave clip and font of the game.
//
// Pictures are addressed by key ("background", "symbol/cannon", "ImageList2/19", ...;
// the full list is in pictures/README.md). They are drawn from vector sources at the
// size asked for and cached, so the scaled full-screen layout stays sharp.
#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace artwork {

// Native size of a picture in layout pixels; an invalid size for an unknown key.
QSize nativeSize(const QString& key);

// The picture rendered at `size` device pixels (its native size when `size` is empty).
// An unknown key gives a visible placeholder, never a crash.
QPixmap render(const QString& key, const QSize& size = QSize());

// Every key that render() knows.
QStringList keys();

// The whole RIFF WAVE image of clip "RESOURCE_ID_<number>"; empty when there is none.
QByteArray waveResource(int number);

// Registers the typefaces compiled into the executable; call once after QGuiApplication.
void registerFonts();

} // namespace artwork
