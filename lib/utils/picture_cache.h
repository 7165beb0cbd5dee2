#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>

// Pictures made lately, by what they are made of: a look that comes back (a
// countdown's digit, a screen shown again) is not drawn again. Bounded: when
// full it starts afresh. Windows may paint on render threads of their own, so
// each lookup holds a lock while it draws what is missing.
template <typename Look>
class PictureCache {
public:
    explicit PictureCache(qsizetype limit) : m_limit(limit) {}

    template <typename Draw>
    QImage obtain(const Look &look, Draw &&draw)
    {
        QMutexLocker locker(&m_lock);
        if (const auto found = m_images.constFind(look); found != m_images.cend())
            return *found;
        QImage image = draw();
        if (m_images.size() >= m_limit)
            m_images.clear();
        m_images.insert(look, image);
        return image;
    }

    bool contains(const Look &look)
    {
        QMutexLocker locker(&m_lock);
        return m_images.contains(look);
    }

private:
    QMutex m_lock;
    QHash<Look, QImage> m_images;
    const qsizetype m_limit;
};
