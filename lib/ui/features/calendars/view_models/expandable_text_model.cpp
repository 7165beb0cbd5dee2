/*
 * Keeps a text and its expanded flag, and derives the link's wording from both; a new text leaves
 * the flag unchanged.
 */
#include "ui/features/calendars/view_models/expandable_text_model.h"

void ExpandableTextModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

QString ExpandableTextModel::linkText() const
{
    // 80 characters give no link, 81 give one.
    if (!hasLink())
        return {};
    return m_expanded ? QStringLiteral("Show Less") : QStringLiteral("Read More");
}

void ExpandableTextModel::toggle()
{
    m_expanded = !m_expanded;
    emit changed();
}

#include "moc_expandable_text_model.cpp"
