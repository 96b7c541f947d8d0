// What the options, about and pay-table windows share: a window in front of the main
// window, its client laid out in twips at the main window's scale, placing on the main
// window's screen, and the rule that the player's input waits while one of the
// window's procedures runs.
#pragma once

#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class DisplayMode;
class Form;
class FrameWatch;
struct Platform;

class SideWindow : public QWidget {
    Q_OBJECT
  public:
    // Made anew at each opening, after the main window `owner` is disabled: disabling a
    // widget disables the child windows it already has, so one made before would take
    // no input.
    SideWindow(Platform& platform, QWidget* owner, int clientWidthTwips, int clientHeightTwips);
    ~SideWindow() override;

    Form* surface() const { return m_surface; }
    // Closed by the player or by its own procedures; its closing procedure has run.
    bool isUnloaded() const { return m_unloaded; }
    // One of its procedures is running (the window must not be destroyed now).
    bool isBusy() const { return m_depth > 0; }

    // Closes the window from its own code; the closing procedure runs now.
    void unload();

    // Moves the window so its frame stands centred on the main window's frame, kept
    // whole on the screen: each edge is half the difference of the main frame's size and
    // its own, in twips. Placed on the frame the window manager tells before it shows, or
    // else on the frame the game's windows were last framed with, and on its own frame
    // once framed.
    void centreOn(const QWidget* main);

  protected:
    // The window's closing procedure, run once on every kind of close.
    virtual void Form_QueryUnload() = 0;

    // Runs one of the window's procedures: its opening, or what the player's input
    // started. Input taken at one of its yields waits until the running procedure has
    // returned, so no procedure of this window runs inside another one.
    void runProcedure(std::function<void()> procedure);

    void closeEvent(QCloseEvent* event) override;

  private:
    void centre();

    DisplayMode& m_display;
    Form* m_surface;
    QPointer<const QWidget> m_centredOn; // the window this one is centred on
    std::optional<QMargins> m_frameTold; // the frame the window manager said it would draw
    std::unique_ptr<FrameWatch> m_frameWatch;
    int m_depth = 0;
    bool m_unloading = false;
    bool m_unloaded = false;
    std::deque<std::function<void()>> m_waiting;
};
