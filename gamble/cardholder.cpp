/*
 * Paints the card holder from pixmaps rendered at its present size and cached: stretched pictures
 * keyed by the picture's key, and reveal overlays keyed by frame with near-white made transparent.
 * prepareStep fills both caches one piece at a time in piece order, prepareReveal fills them for
 * one card at once, and paintEvent renders anything still missing when it is needed. relayout
 * drops both caches whenever the size changes, so every cached pixmap matches size().
 */
#include "gamble/cardholder.h"

#include "gamble/gamblerules.h"

#include <QImage>
#include <QPainter>

namespace {

// The frames' uncovered part is pure white; drawn at a scale its edge is smoothed, so
// a near-white fringe counts as uncovered too. Back and flap hold no white.
constexpr int seeThroughFrom = 248;

// Each pixel whose red, green and blue are all at or above seeThroughFrom becomes fully
// transparent black; its alpha is not looked at, and every other pixel is kept as it was.
QPixmap withWhiteSeeThrough(const QPixmap& frame) {
    QImage image = frame.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (qRed(p) >= seeThroughFrom && qGreen(p) >= seeThroughFrom &&
                qBlue(p) >= seeThroughFrom)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return QPixmap::fromImage(std::move(image));
}

// Pieces 0 .. cardBack - 1 are card list images 1 .. cardBack, stretched; the pieces after them
// are the reveal frames from firstRevealFrame on.
constexpr int pieceCount = gamble::cardBack + gamble::revealFrameCount;

} // namespace

CardHolder::CardHolder(QWidget* parent, const PictureList& cards)
    : QWidget(parent), Control(this, true), m_cards(cards) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CardHolder::setPicture(const Picture& picture) {
    // Only a repeat of the shown picture with no frame skips the repaint; after a reveal frame,
    // the same face must still clear the overlay.
    if (picture == m_picture && m_frame == 0)
        return;
    m_picture = picture;
    m_frame = 0;
    update();
}

void CardHolder::setRevealFrame(int card, int frame) {
    m_picture = m_cards.ListImages(card);
    m_frame = frame;
    update();
}

bool CardHolder::prepareStep() {
    const int piece = missingPiece();
    if (piece < 0)
        return false;
    renderPiece(piece);
    return true;
}

void CardHolder::prepareReveal(int card) {
    // With no size there is nothing to render at; a later size change calls onResized, so the
    // owner can prepare again.
    if (size().isEmpty())
        return;
    stretched(m_cards.ListImages(card));
    for (int frame = gamble::firstRevealFrame; frame <= gamble::lastRevealFrame; ++frame)
        overlay(frame);
}

bool CardHolder::isPrepared() const {
    return !size().isEmpty() && missingPiece() < 0;
}

int CardHolder::missingPiece() const {
    // An empty box counts as nothing missing, so prepareStep stops while isPrepared still reports
    // false.
    if (size().isEmpty())
        return -1;
    for (int piece = 0; piece < pieceCount; ++piece) {
        if (!hasPiece(piece))
            return piece;
    }
    return -1;
}

bool CardHolder::hasPiece(int piece) const {
    if (piece < gamble::cardBack)
        return m_pictures.contains(m_cards.ListImages(piece + 1).key());
    return m_overlays.contains(gamble::firstRevealFrame + piece - gamble::cardBack);
}

void CardHolder::renderPiece(int piece) {
    if (piece < gamble::cardBack)
        stretched(m_cards.ListImages(piece + 1));
    else
        overlay(gamble::firstRevealFrame + piece - gamble::cardBack);
}

void CardHolder::relayout() {
    const QSize before = size();
    Control::relayout();
    if (size() != before) {
        // Whatever was rendered, even part way through a preparation, is of the old
        // size: a reveal must never stretch it.
        m_pictures.clear();
        m_overlays.clear();
        if (onResized)
            onResized();
    }
}

const QPixmap& CardHolder::stretched(const Picture& picture) {
    auto it = m_pictures.find(picture.key());
    if (it == m_pictures.end())
        it = m_pictures.insert(picture.key(), picture.pixmap(size()));
    return *it;
}

const QPixmap& CardHolder::overlay(int frame) {
    auto it = m_overlays.find(frame);
    if (it == m_overlays.end())
        it =
            m_overlays.insert(frame, withWhiteSeeThrough(m_cards.ListImages(frame).pixmap(size())));
    return *it;
}

void CardHolder::paintEvent(QPaintEvent*) {
    if (m_picture.isNull() || size().isEmpty())
        return;
    QPainter painter(this);
    // The face fills rect() first, then the overlay with its see-through white is drawn over it.
    painter.drawPixmap(rect(), stretched(m_picture));
    if (m_frame != 0)
        painter.drawPixmap(rect(), overlay(m_frame));
}
