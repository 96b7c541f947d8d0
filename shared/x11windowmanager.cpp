#include "shared/x11windowmanager.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace x11 {

namespace {

using Deadline = std::chrono::steady_clock::time_point;

// Long enough for a busy window manager on a loaded machine to answer, short enough
// that a player never notices a server that does not.
constexpr std::chrono::milliseconds answerWait(50);
constexpr std::chrono::milliseconds pollPause(1);
constexpr xcb_window_t noWindow = XCB_WINDOW_NONE;
constexpr xcb_atom_t noAtom = XCB_ATOM_NONE;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply> using Owned = std::unique_ptr<Reply, FreeReply>;

xcb_connection_t* connection() {
    const auto* app =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = app ? app->connection() : nullptr;
    return c && !xcb_connection_has_error(c) ? c : nullptr;
}

// The reply to request `sequence`, or none once `deadline` has passed: Qt's own reader
// thread may be the one taking it off the socket, so it is looked for, not waited on.
void* replyBy(xcb_connection_t* c, unsigned sequence, Deadline deadline) {
    xcb_flush(c);
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(c, sequence, &reply, &error)) {
            std::free(error);
            return reply;
        }
        if (xcb_connection_has_error(c) || std::chrono::steady_clock::now() >= deadline) {
            xcb_discard_reply(c, sequence);
            return nullptr;
        }
        std::this_thread::sleep_for(pollPause);
    }
}

// An atom keeps its number for as long as the server runs, so each is asked of a
// connection once: the frame and window-manager queries come at every move and resize.
xcb_atom_t atom(xcb_connection_t* c, const char* name, Deadline deadline) {
    static xcb_connection_t* known = nullptr;
    static std::map<std::string, xcb_atom_t> atoms;
    if (known != c) {
        known = c;
        atoms.clear();
    }
    if (const auto it = atoms.find(name); it != atoms.end())
        return it->second;
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name);
    const Owned<xcb_intern_atom_reply_t> reply(
        static_cast<xcb_intern_atom_reply_t*>(replyBy(c, cookie.sequence, deadline)));
    if (!reply || reply->atom == noAtom)
        return noAtom;
    atoms.emplace(name, reply->atom);
    return reply->atom;
}

// The first `count` 32-bit values of a property, or none where it is missing or shorter.
std::optional<std::vector<uint32_t>> property(xcb_connection_t* c, xcb_window_t window,
                                              xcb_atom_t name, xcb_atom_t type, uint32_t count,
                                              Deadline deadline) {
    const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, name, type, 0, count);
    const Owned<xcb_get_property_reply_t> reply(
        static_cast<xcb_get_property_reply_t*>(replyBy(c, cookie.sequence, deadline)));
    if (!reply || reply->format != 32 || reply->value_len < count)
        return std::nullopt;
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + count);
}

xcb_window_t rootOf(xcb_connection_t* c) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem > 0 ? screens.data->root : noWindow;
}

} // namespace

std::optional<bool> windowManagerRuns() {
    xcb_connection_t* c = connection();
    const xcb_window_t root = c ? rootOf(c) : noWindow;
    if (root == noWindow)
        return std::nullopt;
    const Deadline deadline = std::chrono::steady_clock::now() + answerWait;
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK", deadline);
    if (check == noAtom)
        return std::nullopt;
    const auto named = property(c, root, check, XCB_ATOM_WINDOW, 1, deadline);
    if (!named)
        return false;
    // A window that is gone answers with an error, which reads as no property.
    const auto self = property(c, named->front(), check, XCB_ATOM_WINDOW, 1, deadline);
    return self && self->front() == named->front();
}

std::optional<QMargins> frameBeforeShowing(QWidget& window) {
    xcb_connection_t* c = connection();
    const xcb_window_t root = c ? rootOf(c) : noWindow;
    if (root == noWindow || window.isVisible())
        return std::nullopt;
    const auto client = xcb_window_t(window.winId());
    const Deadline deadline = std::chrono::steady_clock::now() + answerWait;
    const xcb_atom_t request = atom(c, "_NET_REQUEST_FRAME_EXTENTS", deadline);
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS", deadline);
    if (request == noAtom || extents == noAtom)
        return std::nullopt;

    // An answer left from an earlier framing (the full-screen state's, of none) must not
    // pass for this one.
    xcb_delete_property(c, client, extents);
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = client;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);

    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto told = property(c, client, extents, XCB_ATOM_CARDINAL, 4, deadline)) {
            const std::vector<uint32_t>& v = *told; // left, right, top, bottom
            return QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        }
        std::this_thread::sleep_for(pollPause);
    }
    return std::nullopt;
}

} // namespace x11
