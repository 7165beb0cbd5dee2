#include "desktop_segmented_base.h"

#include <QJSValue>

namespace {

QVariantMap segmentAt(const QVariantList &segments, int index)
{
    if (index < 0 || index >= segments.size())
        return {};
    QVariant segment = segments.at(index);
    if (segment.canConvert<QJSValue>())
        segment = segment.value<QJSValue>().toVariant();
    return segment.toMap();
}

} // namespace

void DesktopSegmentedBase::setSegments(const QVariantList &segments)
{
    if (segments == m_segments)
        return;
    m_segments = segments;
    emit lookChanged();
}

void DesktopSegmentedBase::setValue(const QVariant &value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit lookChanged();
}

QVariant DesktopSegmentedBase::valueAt(int index) const
{
    return segmentAt(m_segments, index).value(QStringLiteral("value"));
}

QString DesktopSegmentedBase::labelAt(int index) const
{
    return segmentAt(m_segments, index).value(QStringLiteral("label")).toString();
}

bool DesktopSegmentedBase::isSelected(int index) const
{
    const QVariant v = valueAt(index);
    return v.isValid() && v == m_value;
}

void DesktopSegmentedBase::tap(int index)
{
    const QVariant v = valueAt(index);
    if (hasAction() && v.isValid())
        emit changed(v);
}

#include "moc_desktop_segmented_base.cpp"
