// The gamble's card holder: a windowless image whose picture is stretched to its box,
// and which can lay a reveal frame over a card's face with the frame's white
// see-through. What a reveal shows is rendered ahead at the box's device size, so a
// reveal frame costs two pixmap draws and every frame keeps its 50 ms. Rendered whole,
// that set would hold the interface thread for a fifth of a second at 1:1 and half a
// second full screen; it is rendered a piece at a time instead, between events.
#pragma once

#include "shared/controls.h"

#include <QHash>
#include <QPixmap>

#include <functional>

class CardHolder final : public QWidget, public Control {
    Q_OBJECT
  public:
    CardHolder(QWidget* parent, const PictureList& cards);

    // The picture alone: the card back, or a face after its reveal.
    void setPicture(const Picture& picture);
    // The face of `card` with reveal frame `frame` of the card list laid over it.
    void setRevealFrame(int card, int frame);

    // The picture shown, or the face beneath a reveal frame.
    const Picture& picture() const { return m_picture; }
    // The reveal frame over the face; 0 for none.
    int revealFrame() const { return m_frame; }

    // Renders the next of the card back, the four faces and the fifteen reveal frames
    // not yet rendered at the box's present device size; false when none was left.
    bool prepareStep();
    // What the reveal of `card` shows: its face and the fifteen frames.
    void prepareReveal(int card);
    bool isPrepared() const;
    // The device size changed (the display mode switched): what was prepared no longer
    // fits and is dropped, and the owner may prepare again at a quiet moment.
    std::function<void()> onResized;

    void relayout() override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The pictures at the box's device size, from what was prepared or rendered now.
    const QPixmap& stretched(const Picture& picture);
    const QPixmap& overlay(int frame);
    // Pieces counted from 0: the back and faces by their card, then the frames.
    bool hasPiece(int piece) const;
    // The first piece not yet rendered at the present size; -1 when there is none.
    int missingPiece() const;
    void renderPiece(int piece);

    const PictureList& m_cards;
    Picture m_picture;
    int m_frame = 0;
    QHash<QString, QPixmap> m_pictures;
    QHash<int, QPixmap> m_overlays;
};
