// The window manager as the X server tells of it: the rules that turn what the server
// said (or did not say in time) into whether a window manager runs and how a window is
// placed, and the watch that asks a server, here a fake one on its own virtual time.
#include "platform/x11windowmanager.h"

#include "platform/displaymode.h"

#include <QWidget>
#include <QtTest>

#include <map>

using namespace std::chrono_literals;
using x11::CheckWindow;
using x11::FrameAnswer;
using x11::Placing;
using x11::Redirect;

Q_DECLARE_METATYPE(x11::CheckWindow)
Q_DECLARE_METATYPE(x11::Redirect)
Q_DECLARE_METATYPE(x11::FrameAnswer)
Q_DECLARE_METATYPE(x11::Placing)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<std::chrono::microseconds>)

namespace {

constexpr x11::Window root = 1;
constexpr x11::Window checkWindow = 2;
constexpr x11::Window gameWindow = 10;
constexpr uint32_t substructureRedirect = 1u << 20;
// Long enough for a busy window manager to answer, short enough that a player never
// notices a server that does not.
constexpr auto enoughForABusyServer = 20ms;
constexpr auto unnoticed = 60ms;

// An X server on virtual time: each reply comes `delay` after its request, or never
// while it is stalled. A window manager's state is set by the test.
class FakeServer : public x11::Server {
  public:
    FakeServer() {
        for (const char* name : {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED",
                                 "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"})
            atoms.emplace(name, x11::Atom(100 + atoms.size()));
    }

    // An EWMH window manager that names its check window and offers to tell frames.
    void ewmhWindowManager() {
        rootMasks = substructureRedirect;
        properties[{::root, atoms["_NET_SUPPORTING_WM_CHECK"]}] = {checkWindow};
        properties[{checkWindow, atoms["_NET_SUPPORTING_WM_CHECK"]}] = {checkWindow};
        properties[{::root, atoms["_NET_SUPPORTED"]}] = {atoms["_NET_SUPPORTING_WM_CHECK"],
                                                         atoms["_NET_REQUEST_FRAME_EXTENTS"]};
    }

    x11::Window root() override { return ::root; }
    x11::Ticket internAtom(const std::string& name) override {
        const auto it = atoms.find(name);
        return reply({it == atoms.end() ? 0u : it->second});
    }
    x11::Ticket property(x11::Window window, x11::Atom name, x11::Atom, uint32_t) override {
        ++propertyReads;
        if (name == atoms["_NET_FRAME_EXTENTS"] && extentsAsked && extentsAfter &&
            now() >= *extentsAsked + *extentsAfter)
            return reply(extents);
        const auto it = properties.find({window, name});
        return reply(it == properties.end() ? std::vector<uint32_t>{} : it->second);
    }
    x11::Ticket parentOf(x11::Window window) override {
        const auto it = parents.find(window);
        return reply({it == parents.end() ? ::root : it->second});
    }
    x11::Ticket eventMasksOf(x11::Window) override { return reply({rootMasks}); }
    void deleteProperty(x11::Window, x11::Atom) override {}
    void askFrameExtents(x11::Window window, x11::Atom request) override {
        QCOMPARE(request, atoms["_NET_REQUEST_FRAME_EXTENTS"]);
        framesAsked.push_back(window);
        extentsAsked = now();
    }
    Reply poll(x11::Ticket ticket, std::vector<uint32_t>& values) override {
        const auto it = pending.find(ticket);
        if (it == pending.end())
            return Reply::failed;
        if (stalled || now() < it->second.first)
            return Reply::waiting;
        values = it->second.second;
        pending.erase(it);
        return Reply::answered;
    }
    void forget(x11::Ticket ticket) override { pending.erase(ticket); }
    x11::Clock::time_point now() override { return time; }
    void pause(std::chrono::microseconds length) override {
        time += length;
        ++pauses;
    }

    std::map<std::string, x11::Atom> atoms;
    std::map<std::pair<x11::Window, x11::Atom>, std::vector<uint32_t>> properties;
    std::map<x11::Window, x11::Window> parents;
    uint32_t rootMasks = 0;
    std::chrono::microseconds delay = 200us;
    bool stalled = false;
    // How long after the request the window manager sets the frame extents; never where
    // unset.
    std::optional<std::chrono::microseconds> extentsAfter;
    std::vector<uint32_t> extents; // left, right, top, bottom
    std::optional<x11::Clock::time_point> extentsAsked;
    std::vector<x11::Window> framesAsked;
    int propertyReads = 0;
    int pauses = 0;
    x11::Clock::time_point time;

  private:
    x11::Ticket reply(std::vector<uint32_t> values) {
        pending[++m_last] = {now() + delay, std::move(values)};
        return m_last;
    }
    std::map<x11::Ticket, std::pair<x11::Clock::time_point, std::vector<uint32_t>>> pending;
    x11::Ticket m_last = 0;
};

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT

  private slots:
    void rules_data();
    void rules();
    void unframedIsOneRuleForEveryWindow_data();
    void unframedIsOneRuleForEveryWindow();
    void aStalledServerIsUnknownWithinTheDeadline();
    void theFrameIsAskedAndTheAnswerWaitedForOnlyUntilTheDeadline_data();
    void theFrameIsAskedAndTheAnswerWaitedForOnlyUntilTheDeadline();
    void askedOncePerChange();
    void aWindowManagerThatNeverAnswersIsAskedOncePerSession();
    void aWindowManagerWithoutEwmhRunsAndIsNotAskedForFrames();
};

// What the server said, or did not say in time, and what the game makes of it.
void TestWindowManager::rules_data() {
    QTest::addColumn<CheckWindow>("check");
    QTest::addColumn<Redirect>("redirect");
    QTest::addColumn<std::optional<bool>>("reparented");
    QTest::addColumn<FrameAnswer>("frame");
    QTest::addColumn<std::optional<bool>>("runs");
    QTest::addColumn<Placing>("placing");
    const std::optional<bool> unknown;
    const std::optional<bool> yes(true);
    const std::optional<bool> no(false);
    QTest::newRow("no check window, nobody redirects: a bare X server")
        << CheckWindow::missing << Redirect::free << no << FrameAnswer::notOffered << no
        << Placing::unframed;
    QTest::newRow("no check window, redirect held: twm")
        << CheckWindow::missing << Redirect::held << no << FrameAnswer::notOffered << yes
        << Placing::frameAtPlace;
    QTest::newRow("a check window that does not point back, nobody redirects")
        << CheckWindow::stale << Redirect::free << no << FrameAnswer::notOffered << no
        << Placing::unframed;
    QTest::newRow("a check window that does not point back, redirect held")
        << CheckWindow::stale << Redirect::held << no << FrameAnswer::notOffered << yes
        << Placing::frameAtPlace;
    QTest::newRow("check window past the deadline")
        << CheckWindow::late << Redirect::free << unknown << FrameAnswer::notOffered << unknown
        << Placing::frameAtPlace;
    QTest::newRow("redirect past the deadline")
        << CheckWindow::missing << Redirect::late << unknown << FrameAnswer::notOffered << unknown
        << Placing::frameAtPlace;
    QTest::newRow("everything past the deadline, the window in a frame already")
        << CheckWindow::late << Redirect::late << yes << FrameAnswer::notOffered << unknown
        << Placing::frameAtPlace;
    QTest::newRow("no window manager said, the window reparented all the same")
        << CheckWindow::missing << Redirect::free << yes << FrameAnswer::notOffered << no
        << Placing::frameAtPlace;
    QTest::newRow("frame extents answered")
        << CheckWindow::pointsBack << Redirect::held << no << FrameAnswer::told << yes
        << Placing::insideOnToldFrame;
    QTest::newRow("frame extents late: fluxbox")
        << CheckWindow::pointsBack << Redirect::held << no << FrameAnswer::late << yes
        << Placing::frameAtPlace;
    QTest::newRow("frame extents never offered")
        << CheckWindow::pointsBack << Redirect::held << no << FrameAnswer::notOffered << yes
        << Placing::frameAtPlace;
    QTest::newRow("frame extents answered, the check past the deadline")
        << CheckWindow::late << Redirect::late << no << FrameAnswer::told << unknown
        << Placing::insideOnToldFrame;
}

void TestWindowManager::rules() {
    QFETCH(CheckWindow, check);
    QFETCH(Redirect, redirect);
    QFETCH(std::optional<bool>, reparented);
    QFETCH(FrameAnswer, frame);
    QFETCH(std::optional<bool>, runs);
    QFETCH(Placing, placing);
    QCOMPARE(x11::windowManagerRuns(check, redirect), runs);
    QCOMPARE(x11::placing(runs, reparented, frame), placing);
}

// Whether the game's windows stand unframed, asked of the display with a window at hand
// or without: the same answer, for a window manager the root's hints did not show frames
// them all the same.
void TestWindowManager::unframedIsOneRuleForEveryWindow_data() {
    QTest::addColumn<std::optional<bool>>("runs");
    QTest::addColumn<std::optional<bool>>("windowFramed");
    QTest::addColumn<std::optional<bool>>("otherFramed");
    QTest::addColumn<bool>("unframed");
    const std::optional<bool> unknown;
    const std::optional<bool> yes(true);
    const std::optional<bool> no(false);
    QTest::newRow("a bare X server") << no << no << no << true;
    QTest::newRow("none said, the window framed") << no << yes << no << false;
    QTest::newRow("none said, another shown window framed") << no << no << yes << false;
    QTest::newRow("none said, framing not told") << no << unknown << unknown << true;
    QTest::newRow("one runs") << yes << no << no << false;
    QTest::newRow("not told whether one runs") << unknown << no << no << false;
}

void TestWindowManager::unframedIsOneRuleForEveryWindow() {
    QFETCH(std::optional<bool>, runs);
    QFETCH(std::optional<bool>, windowFramed);
    QFETCH(std::optional<bool>, otherFramed);
    QFETCH(bool, unframed);
    QWidget window;
    QWidget other;
    window.show();
    other.show();
    DisplayMode display([] { return ScreenArea::allFree({1920, 1080}); });
    display.setWindowManager({[runs] { return runs; },
                              {},
                              [&](const QWidget& shown) {
                                  return &shown == &window  ? windowFramed
                                         : &shown == &other ? otherFramed
                                                            : std::optional<bool>(false);
                              }});
    QCOMPARE(display.unframed(window), unframed);
    QCOMPARE(display.unframed(), unframed);
}

// A server that does not answer costs the deadline and no more, and has told nothing:
// unknown, not "no window manager".
void TestWindowManager::aStalledServerIsUnknownWithinTheDeadline() {
    for (const bool atomsKnown : {false, true}) {
        FakeServer server;
        server.ewmhWindowManager();
        x11::WindowManagerWatch watch(server);
        if (atomsKnown) {
            QCOMPARE(watch.runs(), std::optional<bool>(true));
            watch.changed();
        }
        server.stalled = true;
        const x11::Clock::time_point start = server.now();
        QCOMPARE(watch.runs(), std::optional<bool>());
        const auto spent = server.now() - start;
        QVERIFY(spent >= enoughForABusyServer);
        QVERIFY2(spent <= unnoticed,
                 qPrintable(QString::number(
                     std::chrono::duration_cast<std::chrono::microseconds>(spent).count())));
        QVERIFY(!watch.frameBeforeShowing(gameWindow));
        QCOMPARE(server.now() - start, spent);
    }
}

void TestWindowManager::theFrameIsAskedAndTheAnswerWaitedForOnlyUntilTheDeadline_data() {
    QTest::addColumn<std::optional<std::chrono::microseconds>>("after");
    QTest::addColumn<bool>("told");
    QTest::newRow("answered at once") << std::optional<std::chrono::microseconds>(0us) << true;
    QTest::newRow("answered after 30 ms") << std::optional<std::chrono::microseconds>(30ms) << true;
    QTest::newRow("answered after the deadline")
        << std::optional<std::chrono::microseconds>(80ms) << false;
    QTest::newRow("never answered") << std::optional<std::chrono::microseconds>() << false;
}

void TestWindowManager::theFrameIsAskedAndTheAnswerWaitedForOnlyUntilTheDeadline() {
    QFETCH(std::optional<std::chrono::microseconds>, after);
    QFETCH(bool, told);
    FakeServer server;
    server.ewmhWindowManager();
    server.extentsAfter = after;
    server.extents = {1, 2, 20, 3};
    x11::WindowManagerWatch watch(server);
    QCOMPARE(watch.runs(), std::optional<bool>(true));

    const x11::Clock::time_point start = server.now();
    const std::optional<QMargins> frame = watch.frameBeforeShowing(gameWindow);
    const auto spent = server.now() - start;
    QCOMPARE(server.framesAsked, std::vector<x11::Window>{gameWindow});
    QVERIFY(spent <= unnoticed);
    if (told) {
        QCOMPARE(frame, std::optional<QMargins>(QMargins(1, 20, 2, 3)));
        QCOMPARE(watch.lastFrameAnswer(), FrameAnswer::told);
        QVERIFY(spent < *after + 2ms);
        return;
    }
    QVERIFY(!frame);
    QCOMPARE(watch.lastFrameAnswer(), FrameAnswer::late);
    QVERIFY(spent >= enoughForABusyServer);
    // A window manager that let one request go unanswered is not waited for again.
    const x11::Clock::time_point again = server.now();
    QVERIFY(!watch.frameBeforeShowing(gameWindow));
    QCOMPARE(server.framesAsked.size(), size_t(1));
    QCOMPARE(server.now(), again);
    // A new window manager is.
    watch.changed();
    QVERIFY(!watch.frameBeforeShowing(gameWindow));
    QCOMPARE(server.framesAsked.size(), size_t(2));
}

void TestWindowManager::askedOncePerChange() {
    FakeServer server;
    server.ewmhWindowManager();
    x11::WindowManagerWatch watch(server);
    QCOMPARE(watch.runs(), std::optional<bool>(true));
    const int reads = server.propertyReads;
    const x11::Clock::time_point asked = server.now();
    for (int move = 0; move < 21; ++move)
        QCOMPARE(watch.runs(), std::optional<bool>(true));
    QCOMPARE(server.propertyReads, reads);
    QCOMPARE(server.now(), asked);

    // The window manager quits: asked again once told of the change.
    server.rootMasks = 0;
    server.properties.clear();
    QCOMPARE(watch.runs(), std::optional<bool>(true));
    watch.changed();
    QCOMPARE(watch.runs(), std::optional<bool>(false));

    // An unknown answer is asked again only after a while, so a stalled server costs
    // one deadline now and then, not one per move.
    watch.changed();
    server.stalled = true;
    QCOMPARE(watch.runs(), std::optional<bool>());
    const x11::Clock::time_point unknownAt = server.now();
    for (int move = 0; move < 21; ++move)
        QCOMPARE(watch.runs(), std::optional<bool>());
    QCOMPARE(server.now(), unknownAt);
    server.stalled = false;
    server.ewmhWindowManager();
    server.time += x11::WindowManagerWatch::unknownKept;
    QCOMPARE(watch.runs(), std::optional<bool>(true));
}

// fluxbox offers to tell frames and never does, and frames every window the game shows:
// each reparenting has whether a window manager runs asked afresh, yet the request that
// went unanswered is not sent again, nor waited for, until another window manager names
// its check window.
void TestWindowManager::aWindowManagerThatNeverAnswersIsAskedOncePerSession() {
    FakeServer server;
    server.ewmhWindowManager();
    x11::WindowManagerWatch watch(server);
    QVERIFY(!watch.frameBeforeShowing(gameWindow));
    QCOMPARE(watch.lastFrameAnswer(), FrameAnswer::late);
    for (x11::Window shown = gameWindow + 1; shown <= gameWindow + 6; ++shown) {
        watch.heard(x11::WindowManagerWatch::Heard::reparenting);
        const x11::Clock::time_point asked = server.now();
        QVERIFY(!watch.frameBeforeShowing(shown));
        QVERIFY(server.now() - asked < enoughForABusyServer);
        QCOMPARE(watch.runs(), std::optional<bool>(true));
    }
    QCOMPARE(server.framesAsked, std::vector<x11::Window>{gameWindow});

    watch.heard(x11::WindowManagerWatch::Heard::checkProperty);
    QVERIFY(!watch.frameBeforeShowing(gameWindow + 7));
    QCOMPARE(server.framesAsked.size(), size_t(2));
}

// twm: no check window, no _NET_SUPPORTED, but it holds the root's redirect.
void TestWindowManager::aWindowManagerWithoutEwmhRunsAndIsNotAskedForFrames() {
    FakeServer server;
    server.rootMasks = substructureRedirect | 1u;
    x11::WindowManagerWatch watch(server);
    QCOMPARE(watch.runs(), std::optional<bool>(true));
    const x11::Clock::time_point start = server.now();
    QVERIFY(!watch.frameBeforeShowing(gameWindow));
    QVERIFY(server.framesAsked.empty());
    QCOMPARE(server.now(), start);

    QCOMPARE(watch.reparented(gameWindow), std::optional<bool>(false));
    server.parents[gameWindow] = 55;
    QCOMPARE(watch.reparented(gameWindow), std::optional<bool>(true));
    server.stalled = true;
    QCOMPARE(watch.reparented(gameWindow), std::optional<bool>());
}

QTEST_MAIN(TestWindowManager)
#include "test_windowmanager.moc"
