/*
 * Holds the selection and key rules of a segmented control. Every lookup goes through segmentAt(),
 * and the selection is not stored as an index but found by comparing each segment's value with
 * m_value. Keys work out a target index and hand it to tap(), as a caller from QML can. tap() only
 * emits changed: the selection moves when the owner answers by setting the value.
 */
#include "desktop_segmented_base.h"

#include <QJSValue>
#include <algorithm>
#include <QKeyEvent>

#include "widgets/key_activation.h"

namespace {

QVariantMap segmentAt(const QVariantList &segments, int index)
{
    // An index outside the list, such as the -1 of no selection, gives an empty map, hence an
    // invalid value and an empty label.
    if (index < 0 || index >= segments.size())
        return {};
    QVariant segment = segments.at(index);
    // An object written in JavaScript can arrive wrapped in a QJSValue, so it is unwrapped before
    // it is read as a map.
    if (segment.canConvert<QJSValue>())
        segment = segment.value<QJSValue>().toVariant();
    return segment.toMap();
}

} // namespace

DesktopSegmentedBase::DesktopSegmentedBase(QQuickItem *parent) : ActionItem(parent)
{
    // One stop of the Tab order while it can act.
    connect(this, &ActionItem::hasActionChanged, this, [this] { setTabStop(*this, hasAction()); });
}

void DesktopSegmentedBase::focusOutEvent(QFocusEvent *event)
{
    ActionItem::focusOutEvent(event);
    setTabStop(*this, hasAction());
}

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

QString DesktopSegmentedBase::spokenAt(int index) const
{
    const QString spoken = segmentAt(m_segments, index).value(QStringLiteral("spoken")).toString();
    return spoken.isEmpty() ? labelAt(index) : spoken;
}

bool DesktopSegmentedBase::isSelected(int index) const
{
    const QVariant v = valueAt(index);
    // Without the validity check a segment lacking a value would match an unset m_value.
    return v.isValid() && v == m_value;
}

void DesktopSegmentedBase::tap(int index)
{
    const QVariant v = valueAt(index);
    if (hasAction() && v.isValid())
        emit changed(v);
}

int DesktopSegmentedBase::selectedIndex() const
{
    for (int i = 0; i < m_segments.size(); ++i) {
        if (isSelected(i))
            return i;
    }
    return -1;
}

void DesktopSegmentedBase::keyPressEvent(QKeyEvent *event)
{
    const int selected = selectedIndex();
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    int target = -1;
    if (plain && event->key() == Qt::Key_Left)
        target = selected < 0 ? 0 : selected - 1;
    else if (plain && event->key() == Qt::Key_Right)
        target = selected < 0 ? 0 : selected + 1;
    else if (activatesControl(*event))
        target = std::max(selected, 0);
    else {
        ActionItem::keyPressEvent(event);
        return;
    }
    // Of three segments with the last selected, Right gives 3, which is dropped here; the event is
    // still accepted below.
    if (target >= 0 && target < m_segments.size() && (target != selected || activatesControl(*event)))
        tap(target);
    event->accept();
}

#include "moc_desktop_segmented_base.cpp"
