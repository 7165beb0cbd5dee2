/*
 * Keeps an avatar's initial and picture source in step with its name, address and size. A new
 * address or size goes through reload(), which drops the old picture at once and, when the item is
 * complete and the address loadable, starts loadPicture(); its answer is taken only if no later
 * reload has begun.
 */
#include "desktop_avatar_base.h"

#include <QPointer>
#include <QQuickWindow>

#include <cmath>

#include "avatar_picture_loader.h"
#include "utils/guarded.h"

DesktopAvatarBase::DesktopAvatarBase(QQuickItem *parent) : QQuickItem(parent) {}

QString DesktopAvatarBase::initialOf(const QString &displayName)
{
    const QString trimmed = displayName.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("·");
    // One whole character, also when it lies outside the basic plane.
    const int length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length).toUpper();
}

void DesktopAvatarBase::setDisplayName(const QString &name)
{
    if (name == m_displayName)
        return;
    m_displayName = name;
    emit changed();
}

void DesktopAvatarBase::setPictureUrl(const QString &url)
{
    if (url == m_pictureUrl)
        return;
    m_pictureUrl = url;
    reload();
}

void DesktopAvatarBase::setSize(qreal size)
{
    if (size == m_size)
        return;
    m_size = size;
    reload();
}

void DesktopAvatarBase::componentComplete()
{
    QQuickItem::componentComplete();
    reload();
}

void DesktopAvatarBase::reload()
{
    // Counting up before the early return also makes a running load stale when the new address
    // cannot be loaded.
    const int generation = ++m_generation;
    m_pictureSource.clear();
    emit changed();
    // Until QML has set the initial properties nothing is fetched; componentComplete() then starts
    // a single load with the final values.
    if (!isComponentComplete() || !AvatarPictureLoader::isLoadable(m_pictureUrl) || !(m_size > 0))
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up to whole device pixels: size 33 at a ratio of 1.5 gives 49.5, so 50.
    const int side = int(std::ceil(m_size * dpr));
    spawnGuarded(QStringLiteral("Could not load the profile picture"),
                 loadPicture(QPointer<DesktopAvatarBase>(this), generation, m_pictureUrl, QSize(side, side)));
}

QCoro::Task<> DesktopAvatarBase::loadPicture(QPointer<DesktopAvatarBase> self, int generation, QString address,
                                             QSize pixels)
{
    auto loading = AvatarPictureLoader::instance().load(address, pixels);
    const std::optional<QString> id = co_await loading;
    // The item may have been destroyed during the wait, so self is tested before its generation is
    // read.
    if (!self || self->m_generation != generation || !id)
        co_return;
    self->m_pictureSource = QStringLiteral("image://avatar/") + *id;
    emit self->changed();
}

#include "moc_desktop_avatar_base.cpp"
