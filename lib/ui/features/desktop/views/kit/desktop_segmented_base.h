#pragma once

#include <QVariant>
#include <QVariantList>

#include "widgets/action_item.h"

// The rules of DesktopSegmented: segments are {value, label} pairs in order;
// the one whose value equals value is selected. A tap on any segment, the
// selected one included, calls onChanged with its value; without an
// onChanged handler taps do nothing.
class DesktopSegmentedBase : public ActionItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList segments READ segments WRITE setSegments NOTIFY lookChanged)
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY lookChanged)
    Q_PROPERTY(bool interactive READ hasAction NOTIFY hasActionChanged)

public:
    using ActionItem::ActionItem;

    QVariantList segments() const { return m_segments; }
    void setSegments(const QVariantList &segments);
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value);

    // The segment's value; invalid for an index outside the list.
    Q_INVOKABLE QVariant valueAt(int index) const;
    Q_INVOKABLE QString labelAt(int index) const;
    Q_INVOKABLE bool isSelected(int index) const;
    Q_INVOKABLE void tap(int index);

signals:
    void changed(const QVariant &value);
    void lookChanged();

protected:
    QMetaMethod actionSignal() const override { return QMetaMethod::fromSignal(&DesktopSegmentedBase::changed); }

private:
    QVariantList m_segments;
    QVariant m_value;
};
