/*
 * Keeps the installed renderer and sizer as function-local statics, which Picture asks by key;
 * until install runs, both calls answer empty.
 */
#include "shared/pictures.h"

namespace {
pictures::Renderer& renderer() {
    static pictures::Renderer r;
    return r;
}
pictures::Sizer& sizer() {
    static pictures::Sizer s;
    return s;
}
} // namespace

void pictures::install(Renderer render, Sizer size) {
    renderer() = std::move(render);
    sizer() = std::move(size);
}

QSize Picture::nativeSize() const {
    if (isNull() || !sizer())
        return {};
    return sizer()(m_key);
}

QPixmap Picture::pixmap(const QSize& deviceSize) const {
    if (isNull() || !renderer() || deviceSize.isEmpty())
        return {};
    return renderer()(m_key, deviceSize);
}

Picture PictureList::ListImages(int index) const {
    if (index < 1 || index > m_count)
        return {};
    // A list picture's key is the list's name, a slash and the index: list "reels" at index 3
    // gives "reels/3".
    return Picture(m_name + QLatin1Char('/') + QString::number(index));
}
