// What an X11 window manager tells of itself and of the frames it draws, asked of the
// X server directly: Qt learns of a window's frame only at a later configure of the
// window, and never asks whether a window manager runs at all. Off X11 (offscreen,
// Wayland) nothing is known.
//
// Every wait for the server is bounded: a server that stalls or dies costs the game a
// few tens of milliseconds at most, never a hang.
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace x11 {

// Whether a window manager runs: one names a check window of its own on the root
// window, and that window names itself (a window manager that died leaves a stale
// name behind). Unknown off X11, or when the server does not answer in time.
std::optional<bool> windowManagerRuns();

// Asks the window manager which frame it would draw around `window`, which must not be
// shown: its answer comes as a property on the window. Unknown off X11, or when no
// answer came in time (a window manager that does not offer this).
std::optional<QMargins> frameBeforeShowing(QWidget& window);

} // namespace x11
