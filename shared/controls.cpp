#include "shared/controls.h"

#include "shared/twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace {

// Device size of a picture drawn at its natural size on a layout at `scale`.
QSize deviceSize(const QSize& layoutSize, double scale) {
    return {twips::roundEven(layoutSize.width() * scale),
            twips::roundEven(layoutSize.height() * scale)};
}

} // namespace

// ---- form ------------------------------------------------------------------------

Form::Form(QWidget* parent, int widthTwips, int heightTwips)
    : QWidget(parent), m_layoutSize(widthTwips / twips::perPixel, heightTwips / twips::perPixel) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    resize(m_layoutSize);
}

void Form::setScale(double scale) {
    m_scale = scale;
    resize(twips::roundEven(m_layoutSize.width() * scale),
           twips::roundEven(m_layoutSize.height() * scale));
    for (QWidget* child : findChildren<QWidget*>()) {
        if (auto* control = dynamic_cast<Control*>(child))
            control->relayout();
    }
    update();
}

void Form::preparePictures(double scale) const {
    const auto prepare = [scale](const Picture& picture) {
        if (!picture.isNull())
            picture.pixmap(deviceSize(picture.nativeSize(), scale));
    };
    prepare(m_picture);
    for (const QWidget* child : findChildren<const QWidget*>()) {
        const auto* control = dynamic_cast<const Control*>(child);
        if (control && child->isVisibleTo(this))
            prepare(control->paintedPicture());
    }
}

void Form::afterNextPaint(std::function<void()> then) {
    m_afterPaint = std::move(then);
    update();
}

void Form::setPicture(const Picture& picture) {
    m_picture = picture;
    update();
}

void Form::setBackColor(const QColor& color) {
    m_backColor = color;
    update();
}

void Form::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_backColor.isValid())
        painter.fillRect(rect(), m_backColor);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture.pixmap(deviceSize(m_picture.nativeSize(), m_scale)));
    // Queued: the controls above the surface are painted, and the whole frame goes to the
    // screen, before the event loop comes back.
    if (m_afterPaint)
        QMetaObject::invokeMethod(this, std::exchange(m_afterPaint, {}), Qt::QueuedConnection);
}

// Labels (the meters) let the pointer through, and an image passes on a move it has no
// use for: such moves reach the surface too, yet only a move over bare area counts.
// Lines, disabled images and a pressed picture button cover nothing.
void Form::mouseMoveEvent(QMouseEvent* event) {
    if (!onMouseMove)
        return;
    const QPoint at = event->position().toPoint();
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isHidden() || !child->geometry().contains(at))
            continue;
        if (qobject_cast<Label*>(child))
            return;
        if (!child->testAttribute(Qt::WA_TransparentForMouseEvents))
            return;
    }
    onMouseMove();
}

bool isOwnEnabled(const QWidget* widget) {
    return !widget->testAttribute(Qt::WA_ForceDisabled);
}

void Captioned::setCaption(const QString& caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    textChanged();
}

void Captioned::setFontSpec(const FontSpec& font) {
    m_font = font;
    textChanged();
}

void Captioned::setForeColor(const QColor& color) {
    m_foreColor = color;
    m_text->update();
}

// ---- control ---------------------------------------------------------------------

Control::Control(QWidget* self, bool windowless) : m_self(self) {
    m_self->setFocusPolicy(Qt::NoFocus);
    stackOnCreation(windowless);
}

// Windowless controls go just beneath the lowest windowed sibling, so they stay under
// every windowed control while keeping their own creation order among themselves.
void Control::stackOnCreation(bool windowless) {
    QWidget* parent = m_self->parentWidget();
    if (!parent)
        return;
    if (!windowless) {
        m_self->raise();
        return;
    }
    for (QObject* object : parent->children()) {
        auto* sibling = qobject_cast<QWidget*>(object);
        if (!sibling || sibling == m_self)
            continue;
        if (sibling->property("windowed").toBool()) {
            m_self->stackUnder(sibling);
            return;
        }
    }
    m_self->raise();
}

double Control::layoutScale() const {
    for (const QWidget* w = m_self->parentWidget(); w; w = w->parentWidget()) {
        if (const auto* form = qobject_cast<const Form*>(w))
            return form->scale();
    }
    return 1.0;
}

void Control::Move(int left, int top) {
    Move(left, top, m_width, m_height);
}

void Control::Move(int left, int top, int width, int height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    relayout();
}

void Control::relayout() {
    const double s = layoutScale();
    const int x0 = twips::toPixels(m_left, s);
    const int y0 = twips::toPixels(m_top, s);
    const int x1 = twips::toPixels(double(m_left) + m_width, s);
    const int y1 = twips::toPixels(double(m_top) + m_height, s);
    m_self->setGeometry(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    m_self->update();
}

QSize Control::scaledSize(const QSize& layoutSize) const {
    return deviceSize(layoutSize, layoutScale());
}

namespace {

void drawNatural(QPainter& painter, const Picture& picture, QSize device) {
    if (picture.isNull() || device.isEmpty())
        return;
    painter.drawPixmap(0, 0, picture.pixmap(device));
}

} // namespace

// ---- picture box and picture button -----------------------------------------------

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), Control(this, false) {
    setProperty("windowed", true);
}

void PictureBox::setPicture(const Picture& picture) {
    if (picture == m_picture)
        return;
    m_picture = picture;
    update();
}

void PictureBox::setBackColor(const QColor& color) {
    m_backColor = color;
    // A box that fills itself spares Qt drawing what lies beneath it first: most of a
    // reel frame's cost would otherwise be the background under the reel windows.
    setAttribute(Qt::WA_OpaquePaintEvent, color.isValid() && color.alpha() == 255);
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (!paintsContent())
        return;
    QPainter painter(this);
    if (m_backColor.isValid())
        painter.fillRect(rect(), m_backColor);
    drawNatural(painter, m_picture, scaledSize(m_picture.nativeSize()));
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    m_pressedInside = true;
    if (onMouseDown)
        onMouseDown(event->button());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressedInside && rect().contains(event->position().toPoint());
    m_pressedInside = false;
    if (onMouseUp)
        onMouseUp(event->button());
    if (click && onClick)
        onClick();
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove)
        onMouseMove();
    else
        event->ignore();
}

PictureButton::PictureButton(QWidget* parent) : PictureBox(parent) {}

void PictureButton::setVisible(bool visible) {
    // Stay mapped either way, so the release of a press that hid the button arrives.
    // Shown explicitly, too: Qt shows a child that was never shown or hidden through
    // this very call when its window appears, and without passing it on the button
    // would never be mapped and never paint a look of its own.
    if (testAttribute(Qt::WA_WState_Hidden) || !testAttribute(Qt::WA_WState_ExplicitShowHide))
        QWidget::setVisible(true);
    // The button restorer shows these buttons five times a second: repaint only when
    // the look on screen differs from the state, so an idle game costs next to nothing.
    // The look is what the last paint drew, not the last change: a repaint lost on the
    // way (a modal box, a busy spin) is made good by the next call.
    if (m_shown == visible && m_paintedShown == visible)
        return;
    m_shown = visible;
    setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    update();
}

void PictureButton::paintEvent(QPaintEvent* event) {
    m_paintedShown = m_shown;
    PictureBox::paintEvent(event);
}

// ---- image -------------------------------------------------------------------------

Image::Image(QWidget* parent) : QWidget(parent), Control(this, true) {
    updateMouseTransparency();
}

void Image::setPicture(const Picture& picture) {
    if (picture == m_picture)
        return;
    m_picture = picture;
    update();
}

void Image::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawNatural(painter, m_picture, scaledSize(m_picture.nativeSize()));
}

void Image::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove)
        onMouseMove();
    else
        event->ignore();
}

void Image::mousePressEvent(QMouseEvent* event) {
    if (onMouseDown)
        onMouseDown(event->button());
    else
        event->ignore();
}

void Image::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        updateMouseTransparency();
    QWidget::changeEvent(event);
}

// A disabled image lets the pointer through to what lies beneath it.
void Image::updateMouseTransparency() {
    setAttribute(Qt::WA_TransparentForMouseEvents, !isOwnEnabled(this));
    setMouseTracking(isOwnEnabled(this));
}

// ---- label -------------------------------------------------------------------------

Label::Label(QWidget* parent, Stacking stacking)
    : QWidget(parent), Control(this, stacking == Stacking::windowless), Captioned(this) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (stacking == Stacking::windowed)
        setProperty("windowed", true);
}

void Label::textChanged() {
    if (m_autoSize)
        relayout();
    update();
}

void Label::setBackColor(const QColor& color) {
    m_backColor = color;
    update();
}

void Label::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void Label::setWordWrap(bool wrap) {
    m_wordWrap = wrap;
    update();
}

void Label::setAutoSize(bool autoSize) {
    m_autoSize = autoSize;
    relayout();
}

void Label::relayout() {
    Control::relayout();
    if (!m_autoSize)
        return;
    const QFontMetrics metrics(gameFont(m_font, layoutScale()));
    const int needed = metrics.horizontalAdvance(shownCaption(metrics, 0)) + 2;
    const int neededHeight = metrics.height();
    if (needed > width() || neededHeight > height())
        resize(std::max(width(), needed), std::max(height(), neededHeight));
}

void Label::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_backColor.isValid())
        painter.fillRect(rect(), m_backColor);
    painter.setFont(gameFont(m_font, layoutScale()));
    painter.setPen(m_foreColor);
    int flags = static_cast<int>(m_alignment);
    if (m_wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(rect(), flags, shownCaption(painter.fontMetrics(), width()));
}

// Blanks before a left-aligned caption's words only move the words along: where the
// whole caption would run past the box, as many blanks give way as the words need to
// end inside it, so the words never cross what lies beside the box.
QString Label::shownCaption(const QFontMetrics& metrics, int width) const {
    qsizetype blanks = 0;
    if (!m_wordWrap && (m_alignment & Qt::AlignLeft))
        while (blanks < m_caption.size() && m_caption[blanks] == QLatin1Char(' ') &&
               metrics.horizontalAdvance(m_caption.mid(blanks)) + 2 > width)
            ++blanks;
    return m_caption.mid(blanks);
}

// ---- line shape ----------------------------------------------------------------------

LineShape::LineShape(QWidget* parent) : QWidget(parent), Control(this, true) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineShape::setPoints(double x1, double y1, double x2, double y2) {
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    relayout();
}

void LineShape::setBorderColor(const QColor& color) {
    m_color = color;
    update();
}

void LineShape::setBorderWidth(int pixels) {
    m_width = std::max(1, pixels);
    relayout();
}

void LineShape::relayout() {
    const double s = layoutScale();
    const int margin = static_cast<int>(std::ceil(m_width * s / 2.0)) + 1;
    const int left = std::min(twips::toPixels(m_x1, s), twips::toPixels(m_x2, s)) - margin;
    const int top = std::min(twips::toPixels(m_y1, s), twips::toPixels(m_y2, s)) - margin;
    const int right = std::max(twips::toPixels(m_x1, s), twips::toPixels(m_x2, s)) + margin;
    const int bottom = std::max(twips::toPixels(m_y1, s), twips::toPixels(m_y2, s)) + margin;
    setGeometry(left, top, right - left + 1, bottom - top + 1);
    // Only the stroke itself is the shape: a long diagonal's box would otherwise make
    // every show and hide repaint a large part of the window beneath and around it.
    QPainterPath path(lineStart() - QPointF(left, top));
    path.lineTo(lineEnd() - QPointF(left, top));
    QPainterPathStroker stroker;
    stroker.setWidth(m_width * s + 2); // room for the antialiased edge
    stroker.setCapStyle(Qt::RoundCap);
    setMask(QRegion(stroker.createStroke(path).toFillPolygon().toPolygon()));
    update();
}

QPointF LineShape::lineStart() const {
    const double s = layoutScale();
    return {m_x1 * s / twips::perPixel, m_y1 * s / twips::perPixel};
}

QPointF LineShape::lineEnd() const {
    const double s = layoutScale();
    return {m_x2 * s / twips::perPixel, m_y2 * s / twips::perPixel};
}

void LineShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = layoutScale();
    QPen pen(m_color, m_width * s, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QPointF origin = pos();
    painter.drawLine(lineStart() - origin, lineEnd() - origin);
}

// ---- command buttons ----------------------------------------------------------------

CommandButton::CommandButton(QWidget* parent, const QString& caption)
    : QPushButton(caption, parent), Control(this, false) {
    setProperty("windowed", true);
    connect(this, &QPushButton::clicked, this, [this] {
        if (onClick)
            onClick();
    });
}

void CommandButton::setValue(bool pressed) {
    if (pressed && onClick)
        onClick();
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
    // Outside a dialog Qt's push button leaves Enter to its window.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void CommandButton::relayout() {
    Control::relayout();
    setFont(gameFont(font, layoutScale()));
}

PictureCommand::PictureCommand(QWidget* parent) : QWidget(parent), Control(this, false) {
    setProperty("windowed", true);
}

void PictureCommand::setPicture(const Picture& picture) {
    m_picture = picture;
    update();
}

void PictureCommand::setValue(bool pressed) {
    if (pressed && onClick)
        onClick();
}

void PictureCommand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSize device = scaledSize(m_picture.nativeSize());
    if (m_held)
        painter.translate(1, 1);
    drawNatural(painter, m_picture, device);
    if (m_held)
        painter.fillRect(rect(), QColor(0, 0, 0, 60));
    if (!isEnabled())
        painter.fillRect(rect(), QColor(64, 64, 64, 110));
}

void PictureCommand::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_held = true;
    update();
}

void PictureCommand::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_held && rect().contains(event->position().toPoint());
    m_held = false;
    update();
    if (click && onClick)
        onClick();
}

void PictureCommand::mouseMoveEvent(QMouseEvent* event) {
    if (onMouseMove)
        onMouseMove();
    else
        event->ignore();
}

// ---- panel and frame -----------------------------------------------------------------

Panel::Panel(QWidget* parent) : QWidget(parent), Control(this, false), Captioned(this) {
    setProperty("windowed", true);
}

void Panel::setBackColor(const QColor& color) {
    m_backColor = color;
    update();
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_backColor);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(m_backColor.lighter(150));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(m_backColor.darker(170));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setFont(gameFont(m_font, layoutScale()));
    painter.setPen(m_foreColor);
    const int pad = twips::roundEven(4 * layoutScale());
    painter.drawText(rect().adjusted(pad, pad, -pad, -pad), Qt::AlignCenter | Qt::TextWordWrap,
                     m_caption);
}

Frame::Frame(QWidget* parent, const QString& caption)
    : QWidget(parent), Control(this, false), Captioned(this) {
    setProperty("windowed", true);
    m_caption = caption;
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFont font = gameFont(m_font, layoutScale());
    const QFontMetrics metrics(font);
    const int top = metrics.height() / 2;
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(rect().adjusted(0, top, -1, -1));
    if (!m_caption.isEmpty()) {
        painter.setFont(font);
        const QRect captionRect(8, 0, metrics.horizontalAdvance(m_caption) + 6, metrics.height());
        painter.fillRect(captionRect, palette().window());
        painter.setPen(m_foreColor);
        painter.drawText(captionRect, Qt::AlignCenter, m_caption);
    }
}

// ---- option button and text box --------------------------------------------------------

OptionButton::OptionButton(QWidget* parent, const QString& caption)
    : QRadioButton(caption, parent), Control(this, false) {
    setProperty("windowed", true);
    connect(this, &QRadioButton::clicked, this, [this] {
        if (onClick)
            onClick();
    });
}

void OptionButton::setValue(bool on) {
    setChecked(on);
    if (on && onClick)
        onClick();
}

void OptionButton::relayout() {
    Control::relayout();
    setFont(gameFont(font, layoutScale()));
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent), Control(this, false) {
    setProperty("windowed", true);
    setFocusPolicy(Qt::StrongFocus);
}

void TextBox::relayout() {
    Control::relayout();
    setFont(gameFont(font, layoutScale()));
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    int keyAscii = 0;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        keyAscii = 13;
    else if (text.size() == 1)
        keyAscii = text.at(0).unicode();
    if (keyAscii != 0 && onKeyPress) {
        onKeyPress(keyAscii);
        if (keyAscii == 0)
            return;
    }
    QLineEdit::keyPressEvent(event);
}
