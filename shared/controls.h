// The control kinds of the game's windows, placed in twips on a layout that may be
// shown scaled.
//
// Each control keeps its own shown and enabled flags, and those are what the game
// reads: isHidden() and isOwnEnabled(), never Qt's effective visibility, so a button
// inside a hidden bar still reads as shown.
//
// Labels, images and lines are windowless: they paint on their container beneath
// every windowed control (picture boxes, buttons, panels), whatever order they were
// made in. Nothing changes the stacking while the game runs.
#pragma once

#include "shared/fonts.h"
#include "shared/pictures.h"

#include <QColor>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <functional>

// The 800 x 600 layout surface of a window. Every control below it is placed at
// twips x scale.
class Form : public QWidget {
    Q_OBJECT
  public:
    explicit Form(QWidget* parent = nullptr, int widthTwips = 12000, int heightTwips = 9000);

    double scale() const { return m_scale; }
    // Re-places every control, so pictures and texts are drawn anew at the new size.
    void setScale(double scale);
    QSize layoutSize() const { return m_layoutSize; }
    // Renders every picture the shown controls paint at `scale` now, so that a paint at
    // that scale only copies pictures: rendered in the paint itself, the art kept a new
    // window black, or a switched one stale, for a large part of a second.
    void preparePictures(double scale) const;
    // Runs `then` once, after the surface's next paint has gone to the screen.
    void afterNextPaint(std::function<void()> then);

    void setPicture(const Picture& picture);
    const Picture& picture() const { return m_picture; }
    void setBackColor(const QColor& color);

    // Pointer over bare window area.
    std::function<void()> onMouseMove;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QSize m_layoutSize;
    double m_scale = 1.0;
    Picture m_picture;
    QColor m_backColor;
    std::function<void()> m_afterPaint;
};

// True when the widget itself is enabled, whatever its containers are.
bool isOwnEnabled(const QWidget* widget);

// The caption, typeface and text colour of a control that draws its own text.
class Captioned {
  public:
    virtual ~Captioned() = default;

    void setCaption(const QString& caption);
    const QString& caption() const { return m_caption; }
    void setFontSpec(const FontSpec& font);
    const FontSpec& fontSpec() const { return m_font; }
    void setForeColor(const QColor& color);
    QColor foreColor() const { return m_foreColor; }

  protected:
    explicit Captioned(QWidget* self) : m_text(self) {}
    // What changed needs drawing again; a control whose size follows its text also
    // places itself anew.
    virtual void textChanged() { m_text->update(); }

    QString m_caption;
    FontSpec m_font;
    QColor m_foreColor = Qt::black;

  private:
    QWidget* m_text;
};

class Control {
  public:
    virtual ~Control() = default;

    void Move(int left, int top);
    void Move(int left, int top, int width, int height);
    void setLeft(int left) { Move(left, m_top); }
    void setTop(int top) { Move(m_left, top); }
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    double layoutScale() const;
    // The picture the control's paint draws as it stands; none when it draws none.
    virtual Picture paintedPicture() const { return {}; }
    // Recomputes the device geometry from the twips (after a change of scale).
    virtual void relayout();

  protected:
    Control(QWidget* self, bool windowless);
    // Device size of a picture drawn at its natural size on this layout.
    QSize scaledSize(const QSize& layoutSize) const;

    QWidget* m_self;

  private:
    void stackOnCreation(bool windowless);
    int m_left = 0, m_top = 0, m_width = 0, m_height = 0;
};

// Picture box: a windowed container with an optional back colour and a picture drawn
// at its natural size from the top-left corner.
class PictureBox : public QWidget, public Control {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent);

    void setPicture(const Picture& picture);
    const Picture& picture() const { return m_picture; }
    void setBackColor(const QColor& color);
    QColor backColor() const { return m_backColor; }
    Picture paintedPicture() const override { return paintsContent() ? m_picture : Picture(); }

    std::function<void(Qt::MouseButton)> onMouseDown;
    std::function<void(Qt::MouseButton)> onMouseUp;
    std::function<void()> onClick;
    std::function<void()> onMouseMove;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    virtual bool paintsContent() const { return true; }

  private:
    Picture m_picture;
    QColor m_backColor;
    bool m_pressedInside = false;
};

// Picture button: a borderless picture box that acts on the mouse press with any
// button. It hides itself on the press so the flat copy painted beneath shows, and its
// release shows it again. Qt forgets the press of a widget that is hidden inside its
// own press handler, and the release would then be lost and the button stay hidden
// for good; so a hidden picture button stays mapped, paints nothing and lets the mouse
// through, and still receives the release of its own press.
class PictureButton final : public PictureBox {
    Q_OBJECT
  public:
    explicit PictureButton(QWidget* parent);

    void setVisible(bool visible) override;
    bool isHidden() const { return !m_shown; }
    bool isVisible() const { return m_shown && QWidget::isVisible(); }
    // The look the last paint drew: raised (true) or the flat copy beneath (false).
    bool paintedShown() const { return m_paintedShown; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool paintsContent() const override { return m_shown; }

  private:
    bool m_shown = true;
    bool m_paintedShown = true;
};

// Image: windowless picture at its natural size. A disabled image paints normally (the
// line markers are disabled during play) and takes no mouse input.
class Image final : public QWidget, public Control {
    Q_OBJECT
  public:
    explicit Image(QWidget* parent);

    void setPicture(const Picture& picture);
    const Picture& picture() const { return m_picture; }
    Picture paintedPicture() const override { return m_picture; }

    std::function<void()> onMouseMove;
    std::function<void(Qt::MouseButton)> onMouseDown;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void updateMouseTransparency();
    Picture m_picture;
};

// Label: windowless text. An auto-sized label grows to the right to fit its caption,
// as the meters do. A label made `windowed` stacks with the windowed controls instead,
// above those made before it.
class Label final : public QWidget, public Control, public Captioned {
    Q_OBJECT
  public:
    enum class Stacking { windowless, windowed };
    explicit Label(QWidget* parent, Stacking stacking = Stacking::windowless);

    // An invalid colour paints no background.
    void setBackColor(const QColor& color);
    void setAlignment(Qt::Alignment alignment);
    void setWordWrap(bool wrap);
    void setAutoSize(bool autoSize);

    void relayout() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void textChanged() override;

  private:
    // The caption as drawn in a box `width` wide: leading blanks give way to the words.
    QString shownCaption(const QFontMetrics& metrics, int width) const;

    QColor m_backColor;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
    bool m_wordWrap = false;
    bool m_autoSize = false;
};

// Line shape: windowless straight line between two points of its container, in twips.
class LineShape final : public QWidget, public Control {
    Q_OBJECT
  public:
    explicit LineShape(QWidget* parent);

    void setPoints(double x1, double y1, double x2, double y2);
    double X1() const { return m_x1; }
    double Y1() const { return m_y1; }
    double X2() const { return m_x2; }
    double Y2() const { return m_y2; }
    void setBorderColor(const QColor& color);
    QColor borderColor() const { return m_color; }
    void setBorderWidth(int pixels);
    int borderWidth() const { return m_width; }

    void relayout() override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The ends in device pixels of the layout surface.
    QPointF lineStart() const;
    QPointF lineEnd() const;

    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    QColor m_color = Qt::black;
    int m_width = 1;
};

// Command button. Setting its value from code runs its click at once, inside the
// caller, before setValue returns. With the focus it takes Enter as well as Space,
// as command buttons do on the desktop the game's windows were drawn for.
class CommandButton final : public QPushButton, public Control {
    Q_OBJECT
  public:
    explicit CommandButton(QWidget* parent, const QString& caption = QString());
    void setValue(bool pressed);
    std::function<void()> onClick;
    void relayout() override;

    FontSpec font;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Three-dimensional picture button: shows its picture, looks pressed while held and
// clicks on the release over it. Setting its value from code clicks it at once.
class PictureCommand final : public QWidget, public Control {
    Q_OBJECT
  public:
    explicit PictureCommand(QWidget* parent);
    void setPicture(const Picture& picture);
    const Picture& picture() const { return m_picture; }
    Picture paintedPicture() const override { return m_picture; }
    void setValue(bool pressed);
    std::function<void()> onClick;
    std::function<void()> onMouseMove;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    Picture m_picture;
    bool m_held = false;
};

// Panel: a raised, coloured plate with a centred, wrapped caption.
class Panel final : public QWidget, public Control, public Captioned {
    Q_OBJECT
  public:
    explicit Panel(QWidget* parent);
    void setBackColor(const QColor& color);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QColor m_backColor = QColor(192, 192, 192);
};

// Frame: a captioned border grouping other controls.
class Frame final : public QWidget, public Control, public Captioned {
    Q_OBJECT
  public:
    explicit Frame(QWidget* parent, const QString& caption = QString());

  protected:
    void paintEvent(QPaintEvent* event) override;
};

// Option button of a group. Setting its value from code runs its click at once.
class OptionButton final : public QRadioButton, public Control {
    Q_OBJECT
  public:
    explicit OptionButton(QWidget* parent, const QString& caption = QString());
    void setValue(bool on);
    std::function<void()> onClick;
    void relayout() override;

    FontSpec font;
};

// Text box. The key-press handler sees every character key first and may swallow it
// by setting the code to 0.
class TextBox final : public QLineEdit, public Control {
    Q_OBJECT
  public:
    explicit TextBox(QWidget* parent);
    std::function<void(int& keyAscii)> onKeyPress;
    void relayout() override;

    FontSpec font;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
