// What an X11 window manager tells of itself and of the frames it draws, asked of the
// X server directly: Qt learns of a window's frame only at a later configure of the
// window, and never asks whether a window manager runs at all. Off X11 (offscreen,
// Wayland) nothing is known.
//
// Every wait for the server is bounded: a server that stalls or dies costs the game a
// few tens of milliseconds at most, never a hang. A server that did not answer in time
// has told nothing: that is "unknown", never "no window manager".
#pragma once

#include <QMargins>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace x11 {

// ---- the rules, apart from the server ----

// The root window's check window, as EWMH window managers name it.
enum class CheckWindow {
    pointsBack, // it names itself: the window manager that made it runs
    stale,      // it is gone or names another: left by a window manager that died
    missing,    // none named (twm and other window managers before EWMH, or none)
    late,       // no answer in time
};
// The root's substructure redirect, which only a window manager holds (every one does,
// EWMH or not: it is what makes a client's map a request to the window manager).
enum class Redirect { held, free, late };

// Whether a window manager runs; unknown when the server has not said in time.
std::optional<bool> windowManagerRuns(CheckWindow check, Redirect redirect);

// What came of asking the frame a window will have before it is shown.
enum class FrameAnswer {
    told,       // the window manager answered in time
    late,       // it offers to answer but did not in time: not asked again
    notOffered, // it does not offer this (not in its _NET_SUPPORTED, or no EWMH at all)
};

// How a window that is about to show is placed.
enum class Placing {
    insideOnToldFrame, // the frame is known: the inside goes exactly inside it
    frameAtPlace,      // framed, frame unknown: the window manager puts its frame where
                       // the window asks, so the title bar cannot end off the screen
    unframed,          // nothing frames it: the inside goes where the frame would
};
// `reparented`: the window already stands in a window manager's frame (its parent is
// not the root), which settles that it is framed whatever the hints say.
Placing placing(std::optional<bool> windowManagerRuns, std::optional<bool> reparented,
                FrameAnswer frame);

// ---- the server, behind a seam a test can fake ----

using Clock = std::chrono::steady_clock;
using Ticket = uint32_t;
using Window = uint32_t;
using Atom = uint32_t;

// The few requests asked here, each sent at once and looked for later: Qt's own reader
// thread may be the one taking replies off the socket, so none is waited on.
class Server {
  public:
    virtual ~Server() = default;
    virtual Window root() = 0;
    virtual Ticket internAtom(const std::string& name) = 0;
    // Up to `count` 32-bit values of a property.
    virtual Ticket property(Window window, Atom name, Atom type, uint32_t count) = 0;
    virtual Ticket parentOf(Window window) = 0;
    // The union of every client's event mask on `window`.
    virtual Ticket eventMasksOf(Window window) = 0;
    virtual void deleteProperty(Window window, Atom name) = 0;
    virtual void askFrameExtents(Window window, Atom request) = 0;

    enum class Reply { waiting, answered, failed };
    // An interned atom's number; a property's values (none where it is missing or of
    // another kind); a window's parent; the event masks.
    virtual Reply poll(Ticket ticket, std::vector<uint32_t>& values) = 0;
    virtual void forget(Ticket ticket) = 0;

    virtual Clock::time_point now() = 0;
    // Lets a little time pass between two looks for a reply.
    virtual void pause(std::chrono::microseconds length) = 0;
};

// The window manager as one X server tells of it. What it says of itself is kept until
// it may have changed: a new window manager announces itself on the root window, and a
// window's reparenting shows one that does not.
class WindowManagerWatch {
  public:
    // What the server told of, among the events the game hears.
    enum class Heard {
        checkProperty, // the root's check window was named anew: another window manager
        reparenting,   // a window of the game was framed or unframed
    };

    // Long enough for a busy window manager on a loaded machine to answer, short enough
    // that a player never notices a server that does not.
    static constexpr std::chrono::milliseconds answerWait{50};

    static constexpr std::chrono::milliseconds unknownKept{1000};

    explicit WindowManagerWatch(Server& server) : m_server(server) {}

    std::optional<bool> runs();
    // Whether `window` stands in a frame now; unknown when not told in time.
    std::optional<bool> reparented(Window window);
    // Asks the window manager which frame it would draw around `window`, which must not
    // be shown; unknown when it does not offer this or did not answer in time (then it
    // is not asked again until the window manager changes).
    std::optional<QMargins> frameBeforeShowing(Window window);
    FrameAnswer lastFrameAnswer() const { return m_lastFrameAnswer; }

    // The window manager may have changed: asked afresh at the next question.
    void changed();
    // The property that means so, for a caller that hears the server's events.
    bool isCheckProperty(Atom atom) const;
    // Another window manager has everything asked afresh; a reparenting only whether one
    // runs, for a frame request left unanswered is not answered at the next window either.
    void heard(Heard event);

  private:
    struct Known {
        std::optional<bool> runs;
        bool offersFrame = false;
        Clock::time_point at; // when it was asked
    };
    Atom atom(const char* name, Clock::time_point deadline);
    Server::Reply answer(Ticket ticket, std::vector<uint32_t>& values, Clock::time_point deadline);
    void learn();

    Server& m_server;
    std::map<std::string, Atom> m_atoms;
    std::optional<Known> m_known;
    // The window manager let a frame request go unanswered. Kept over reparentings, which
    // every window shown brings: only another window manager may answer.
    bool m_frameUnanswered = false;
    FrameAnswer m_lastFrameAnswer = FrameAnswer::notOffered;
};

// ---- the game's X server ----

// Whether a window manager runs: unknown off X11, or when the server does not answer
// in time.
std::optional<bool> windowManagerRuns();

// Whether the window manager has put `window` in a frame of its own; unknown off X11,
// for a window the window system does not have yet, or when not told in time.
std::optional<bool> reparented(const QWidget& window);

// Asks the window manager which frame it would draw around `window`, which must not be
// shown: its answer comes as a property on the window. Unknown off X11, or when no
// answer came in time (a window manager that does not offer this).
std::optional<QMargins> frameBeforeShowing(QWidget& window);

} // namespace x11
