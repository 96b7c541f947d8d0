// Pictures as the controls hold them: a key naming a piece of the game's art. The art
// itself is drawn by whoever installs the renderer (the assets library in the game,
// nothing in tests of the layer), at the device size a control needs.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>

class Picture {
  public:
    Picture() = default;
    explicit Picture(QString key) : m_key(std::move(key)) {}

    const QString& key() const { return m_key; }
    bool isNull() const { return m_key.isEmpty(); }
    // Size in layout pixels; empty for no picture or an unknown key.
    QSize nativeSize() const;
    // The picture at a device size; a null pixmap for no picture.
    QPixmap pixmap(const QSize& deviceSize) const;

    bool operator==(const Picture& other) const { return m_key == other.m_key; }
    bool operator!=(const Picture& other) const { return m_key != other.m_key; }

  private:
    QString m_key;
};

namespace pictures {
using Renderer = std::function<QPixmap(const QString& key, const QSize& size)>;
using Sizer = std::function<QSize(const QString& key)>;
void install(Renderer renderer, Sizer sizer);
} // namespace pictures

// A picture list: pictures by index, counted from 1.
class PictureList {
  public:
    PictureList(QString name, int count) : m_name(std::move(name)), m_count(count) {}

    // An index outside 1..count gives no picture.
    Picture ListImages(int index) const;
    int count() const { return m_count; }
    const QString& name() const { return m_name; }

  private:
    QString m_name;
    int m_count;
};
