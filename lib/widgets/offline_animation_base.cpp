/*
 * Stores the placeholder's texts and colours and announces real changes only. Title and message
 * share textChanged and the two colours share colorChanged, so a binding to one is also evaluated
 * again when its partner changes.
 */
#include "widgets/offline_animation_base.h"

void OfflineAnimationBase::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit textChanged();
}

void OfflineAnimationBase::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit textChanged();
}

void OfflineAnimationBase::setPrimaryColor(const QColor &color)
{
    if (color == m_primary)
        return;
    m_primary = color;
    emit colorChanged();
}

void OfflineAnimationBase::setAccentColor(const QColor &color)
{
    if (color == m_accent)
        return;
    m_accent = color;
    emit colorChanged();
}

#include "moc_offline_animation_base.cpp"
