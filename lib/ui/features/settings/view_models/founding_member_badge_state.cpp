/*
 * Switching the form hides the words in the compact one and shows them in the full one; setting an
 * equal value returns early and emits nothing.
 */
#include "ui/features/settings/view_models/founding_member_badge_state.h"

void FoundingMemberBadgeState::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    m_expanded = !compact;
    emit changed();
}

void FoundingMemberBadgeState::setFontSize(qreal size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    emit changed();
}

void FoundingMemberBadgeState::tap()
{
    if (!m_compact)
        return;
    m_expanded = !m_expanded;
    emit changed();
}

#include "moc_founding_member_badge_state.cpp"
