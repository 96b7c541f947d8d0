/*
 * Tells whether an X11 window manager runs and what frame it will draw, by asking the game's own X
 * server. The rule functions turn the answers into decisions. WindowManagerWatch sends each
 * request through Server, polls its ticket with a growing pause until a shared deadline, and keeps
 * what it learned until an event says the window manager may have changed. XcbServer carries the
 * requests over Qt's xcb connection without blocking on a reply, and GameWatch filters Qt's native
 * events to feed the watch, which gameWatch ties to the current connection.
 */
#include "platform/x11windowmanager.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace x11 {

// ---- the rules ----

std::optional<bool> windowManagerRuns(CheckWindow check, Redirect redirect) {
    // Either proof is enough, even when the other answer came late.
    if (check == CheckWindow::pointsBack || redirect == Redirect::held)
        return true;
    // Without proof, any late answer leaves it unknown rather than false.
    if (check == CheckWindow::late || redirect == Redirect::late)
        return std::nullopt;
    // Both answered and neither proves one: a missing or stale check window with a free redirect.
    return false;
}

Placing placing(std::optional<bool> windowManagerRuns, std::optional<bool> reparented,
                FrameAnswer frame) {
    // Only a known absence counts as unframed, and only when the window is not known to be
    // reparented. An unknown runs, or reparented == true, goes on to a framed placing.
    if (windowManagerRuns == false && reparented != true)
        return Placing::unframed;
    return frame == FrameAnswer::told ? Placing::insideOnToldFrame : Placing::frameAtPlace;
}

// ---- the watch ----

namespace {

constexpr Atom noAtom = 0;
constexpr Window noWindow = 0;
// A reply on a local server comes within a fraction of a millisecond: looked for often
// at first, then less often, so a slow server does not keep the thread spinning.
constexpr std::chrono::microseconds firstPause{50};
constexpr std::chrono::microseconds longestPause{1000};
// More than any window manager lists in its _NET_SUPPORTED.
constexpr uint32_t supportedAtMost = 1024;
constexpr uint32_t atomType = 4;     // XCB_ATOM_ATOM
constexpr uint32_t windowType = 33;  // XCB_ATOM_WINDOW
constexpr uint32_t cardinalType = 6; // XCB_ATOM_CARDINAL
// The same bit as XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT in an event mask.
constexpr uint32_t substructureRedirect = 1u << 20;

} // namespace

Server::Reply WindowManagerWatch::answer(Ticket ticket, std::vector<uint32_t>& values,
                                         Clock::time_point deadline) {
    // Pauses go 50, 100, 200, 400, 800, then 1000 µs each time.
    std::chrono::microseconds pause = firstPause;
    for (;;) {
        const Server::Reply reply = m_server.poll(ticket, values);
        if (reply != Server::Reply::waiting)
            return reply;
        if (m_server.now() >= deadline) {
            // The ticket is dropped, so a reply that comes later is discarded along with its
            // bookkeeping; waiting is returned as late.
            m_server.forget(ticket);
            return Server::Reply::waiting;
        }
        m_server.pause(pause);
        pause = std::min(pause * 2, longestPause);
    }
}

// Only an atom the server named is cached. A failed, late or zero answer returns noAtom and is
// asked again the next time.
Atom WindowManagerWatch::atom(const char* name, Clock::time_point deadline) {
    if (const auto it = m_atoms.find(name); it != m_atoms.end())
        return it->second;
    std::vector<uint32_t> values;
    if (answer(m_server.internAtom(name), values, deadline) != Server::Reply::answered ||
        values.empty() || values.front() == noAtom)
        return noAtom;
    m_atoms.emplace(name, values.front());
    return values.front();
}

void WindowManagerWatch::learn() {
    // Every request below shares this one deadline, so learning waits about answerWait in all.
    const Clock::time_point deadline = m_server.now() + answerWait;
    const Window root = m_server.root();
    const Atom check = atom("_NET_SUPPORTING_WM_CHECK", deadline);
    const Atom supported = atom("_NET_SUPPORTED", deadline);
    const Atom request = atom("_NET_REQUEST_FRAME_EXTENTS", deadline);
    // Stored as known with runs unknown, so runs() asks again once unknownKept has passed.
    if (root == noWindow || check == noAtom || supported == noAtom || request == noAtom) {
        m_known = Known{};
        m_known->at = m_server.now();
        return;
    }
    // Asked together: one round trip, one deadline.
    const Ticket named = m_server.property(root, check, windowType, 1);
    const Ticket masks = m_server.eventMasksOf(root);
    const Ticket offered = m_server.property(root, supported, atomType, supportedAtMost);

    std::vector<uint32_t> values;
    Redirect redirect = Redirect::late;
    // The redirect stays late only when the masks are not answered in time; a failed request reads
    // as free.
    if (const Server::Reply r = answer(masks, values, deadline); r != Server::Reply::waiting)
        redirect = r == Server::Reply::answered && !values.empty() &&
                           (values.front() & substructureRedirect)
                       ? Redirect::held
                       : Redirect::free;
    CheckWindow checkWindow = CheckWindow::late;
    const Server::Reply r = answer(named, values, deadline);
    // A failed request or an absent property means no check window is named.
    if (r == Server::Reply::failed || (r == Server::Reply::answered && values.empty())) {
        checkWindow = CheckWindow::missing;
    } else if (r == Server::Reply::answered) {
        // A window that is gone answers with an error, which reads as no property.
        const Window window = values.front();
        const Server::Reply self =
            answer(m_server.property(window, check, windowType, 1), values, deadline);
        // When the second read is late, checkWindow stays late.
        if (self == Server::Reply::answered && !values.empty() && values.front() == window)
            checkWindow = CheckWindow::pointsBack;
        else if (self != Server::Reply::waiting)
            checkWindow = CheckWindow::stale;
    }
    Known known;
    known.runs = windowManagerRuns(checkWindow, redirect);
    // offersFrame stays false when the list fails or comes late.
    if (answer(offered, values, deadline) == Server::Reply::answered)
        known.offersFrame = std::find(values.begin(), values.end(), request) != values.end();
    known.at = m_server.now();
    m_known = known;
}

std::optional<bool> WindowManagerWatch::runs() {
    // Unknown is kept a while only: a stalled server costs a wait of its own at most once
    // in that time, and a server that recovers is asked again.
    if (!m_known || (!m_known->runs && m_server.now() - m_known->at >= unknownKept))
        learn();
    return m_known ? m_known->runs : std::nullopt;
}

// Not cached: each call is a fresh round trip, with the parent read from the query tree.
std::optional<bool> WindowManagerWatch::reparented(Window window) {
    const Clock::time_point deadline = m_server.now() + answerWait;
    const Window root = m_server.root();
    std::vector<uint32_t> values;
    if (root == noWindow ||
        answer(m_server.parentOf(window), values, deadline) != Server::Reply::answered ||
        values.empty())
        return std::nullopt;
    return values.front() != root && values.front() != noWindow;
}

std::optional<QMargins> WindowManagerWatch::frameBeforeShowing(Window window) {
    m_lastFrameAnswer = FrameAnswer::notOffered;
    // runs() comes first because it fills m_known when nothing is known yet.
    if (runs() == false || !m_known || !m_known->offersFrame || m_frameUnanswered)
        return std::nullopt;
    const Clock::time_point deadline = m_server.now() + answerWait;
    const Atom request = atom("_NET_REQUEST_FRAME_EXTENTS", deadline);
    const Atom extents = atom("_NET_FRAME_EXTENTS", deadline);
    if (request == noAtom || extents == noAtom)
        return std::nullopt;
    // An answer left from an earlier framing (the full-screen state's, of none) must not
    // pass for this one.
    m_server.deleteProperty(window, extents);
    m_server.askFrameExtents(window, request);
    std::vector<uint32_t> values;
    // The property is read again about every millisecond until the window manager sets it or the
    // deadline passes.
    while (m_server.now() < deadline) {
        const Server::Reply r =
            answer(m_server.property(window, extents, cardinalType, 4), values, deadline);
        if (r == Server::Reply::answered && values.size() == 4) {
            // QMargins takes left, top, right, bottom, hence the order of the indices: {2, 3, 20,
            // 4} gives QMargins(2, 20, 3, 4).
            m_lastFrameAnswer = FrameAnswer::told;
            // left, right, top, bottom
            return QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
        }
        // A broken connection ends the wait early, and it is then recorded as unanswered like a
        // timeout.
        if (r == Server::Reply::failed)
            break;
        m_server.pause(longestPause);
    }
    // A window manager that offers this and leaves it unanswered (fluxbox) would cost
    // every window the whole wait.
    m_frameUnanswered = true;
    m_lastFrameAnswer = FrameAnswer::late;
    return std::nullopt;
}

void WindowManagerWatch::changed() {
    m_known.reset();
    m_frameUnanswered = false;
}

void WindowManagerWatch::heard(Heard event) {
    if (event == Heard::checkProperty) {
        changed();
        return;
    }
    // A window manager without EWMH shows itself only by framing a window, so whether one
    // runs is asked afresh; what the one running said of frames stands.
    m_known.reset();
}

// Before the atom is interned, no event matches, so the check property is not heard until learn()
// has run.
bool WindowManagerWatch::isCheckProperty(Atom atom) const {
    const auto it = m_atoms.find("_NET_SUPPORTING_WM_CHECK");
    return it != m_atoms.end() && it->second == atom;
}

// ---- the game's X server ----

namespace {

// xcb replies are malloc'ed, so std::free releases them.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

class XcbServer : public Server {
  public:
    explicit XcbServer(xcb_connection_t* c) : m_c(c) {}

    Window root() override {
        const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_c));
        return screens.rem > 0 ? screens.data->root : noWindow;
    }
    // With only_if_exists 0, the server creates the atom if it does not exist yet.
    Ticket internAtom(const std::string& name) override {
        return sent(xcb_intern_atom(m_c, 0, uint16_t(name.size()), name.c_str()).sequence,
                    Kind::atom);
    }
    Ticket property(Window window, Atom name, Atom type, uint32_t count) override {
        // The count is kept so that poll copies no more values than were asked for.
        return sent(xcb_get_property(m_c, 0, window, name, type, 0, count).sequence, Kind::property,
                    count);
    }
    Ticket parentOf(Window window) override {
        return sent(xcb_query_tree(m_c, window).sequence, Kind::tree);
    }
    Ticket eventMasksOf(Window window) override {
        return sent(xcb_get_window_attributes(m_c, window).sequence, Kind::attributes);
    }
    void deleteProperty(Window window, Atom name) override {
        xcb_delete_property(m_c, window, name);
    }
    void askFrameExtents(Window window, Atom request) override {
        xcb_client_message_event_t message;
        std::memset(&message, 0, sizeof message);
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = request;
        // Sent to the root with the substructure masks, as the window manager listens there; it is
        // flushed at once so the request goes out before the property is polled.
        xcb_send_event(m_c, 0, root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_c);
    }

    Reply poll(Ticket ticket, std::vector<uint32_t>& values) override {
        values.clear();
        // The flush sends requests still queued in xcb; without it their replies could not come.
        xcb_flush(m_c);
        void* raw = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_connection_has_error(m_c))
            return Reply::failed;
        if (!xcb_poll_for_reply(m_c, ticket, &raw, &error))
            return Reply::waiting;
        std::free(error);
        const std::unique_ptr<void, FreeReply> reply(raw);
        const auto it = m_sent.find(ticket);
        const Sent sent = it == m_sent.end() ? Sent{} : it->second;
        if (it != m_sent.end())
            m_sent.erase(it);
        // No reply means the server answered with an error, for example a window that is gone.
        if (!reply)
            return Reply::failed;
        switch (sent.kind) {
        case Kind::atom:
            values.push_back(static_cast<xcb_intern_atom_reply_t*>(raw)->atom);
            break;
        case Kind::property: {
            const auto* p = static_cast<xcb_get_property_reply_t*>(raw);
            // A property of another format, or an empty one, is answered with no values.
            if (p->format == 32 && p->value_len > 0) {
                const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p));
                values.assign(v, v + std::min(p->value_len, sent.count));
            }
            break;
        }
        case Kind::tree:
            values.push_back(static_cast<xcb_query_tree_reply_t*>(raw)->parent);
            break;
        case Kind::attributes:
            values.push_back(static_cast<xcb_get_window_attributes_reply_t*>(raw)->all_event_masks);
            break;
        }
        return Reply::answered;
    }
    void forget(Ticket ticket) override {
        xcb_discard_reply(m_c, ticket);
        m_sent.erase(ticket);
    }
    Clock::time_point now() override { return Clock::now(); }
    void pause(std::chrono::microseconds length) override { std::this_thread::sleep_for(length); }

  private:
    enum class Kind { atom, property, tree, attributes };
    struct Sent {
        Kind kind = Kind::atom;
        uint32_t count = 0;
    };
    // The sequence number serves as the ticket, and the map records how to read its reply.
    Ticket sent(unsigned sequence, Kind kind, uint32_t count = 0) {
        m_sent[sequence] = Sent{kind, count};
        return sequence;
    }

    xcb_connection_t* m_c;
    std::map<Ticket, Sent> m_sent;
};

xcb_connection_t* connection() {
    const auto* app =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = app ? app->connection() : nullptr;
    // Null off X11, without a GUI application, or on a broken connection.
    return c && !xcb_connection_has_error(c) ? c : nullptr;
}

// The watch over the game's own connection. It hears the server's events through the
// toolkit: a new check window on the root (Qt selects the root's property changes), and
// a window of the game framed or unframed, which a window manager without EWMH shows
// only so.
class GameWatch : public QAbstractNativeEventFilter {
  public:
    explicit GameWatch(xcb_connection_t* c) : connection(c), server(c), watch(server) {
        qGuiApp->installNativeEventFilter(this);
    }
    ~GameWatch() override {
        if (qGuiApp)
            qGuiApp->removeNativeEventFilter(this);
    }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != QByteArrayLiteral("xcb_generic_event_t"))
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The high bit only marks a sent event, so it is masked off. The filter always returns
        // false, so Qt still handles every event.
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY:
            if (watch.isCheckProperty(
                    reinterpret_cast<const xcb_property_notify_event_t*>(event)->atom))
                watch.heard(WindowManagerWatch::Heard::checkProperty);
            break;
        case XCB_REPARENT_NOTIFY:
            watch.heard(WindowManagerWatch::Heard::reparenting);
            break;
        default:
            break;
        }
        return false;
    }

    xcb_connection_t* connection;
    XcbServer server;
    // Declared after server, so the server exists before the watch keeps a reference to it.
    WindowManagerWatch watch;
};

WindowManagerWatch* gameWatch() {
    static std::unique_ptr<GameWatch> watch;
    xcb_connection_t* c = connection();
    if (!c)
        return nullptr;
    // A new connection gets a new watch, and with it fresh atoms and knowledge.
    if (!watch || watch->connection != c)
        watch = std::make_unique<GameWatch>(c);
    return &watch->watch;
}

} // namespace

std::optional<bool> windowManagerRuns() {
    WindowManagerWatch* watch = gameWatch();
    return watch ? watch->runs() : std::nullopt;
}

std::optional<bool> reparented(const QWidget& window) {
    WindowManagerWatch* watch = gameWatch();
    // winId() would create a native window for a widget that has none, so only a created window is
    // asked.
    if (!watch || !window.testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    return watch->reparented(Window(window.winId()));
}

std::optional<QMargins> frameBeforeShowing(QWidget& window) {
    WindowManagerWatch* watch = gameWatch();
    // A shown window cannot be asked. winId() below gives a hidden window its native window if it
    // has none yet.
    if (!watch || window.isVisible())
        return std::nullopt;
    return watch->frameBeforeShowing(Window(window.winId()));
}

} // namespace x11
