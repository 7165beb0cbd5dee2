#pragma once

#include <QVariant>
#include <QVariantList>

#include "widgets/action_item.h"

// The rules of DesktopSegmented: segments are {value, label} pairs in order,
// each with an optional `spoken` name for a label a screen reader cannot say
// as it is meant (a letter drawn at a size);
// the one whose value equals value is selected. A tap on any segment, the
// selected one included, calls onChanged with its value; without an
// onChanged handler taps do nothing.
class DesktopSegmentedBase : public ActionItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList segments READ segments WRITE setSegments NOTIFY lookChanged)
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY lookChanged)
    Q_PROPERTY(bool interactive READ hasAction NOTIFY hasActionChanged)
    // What a screen reader says of the focused control: the selected segment.
    Q_PROPERTY(QString selectedLabel READ selectedLabel NOTIFY lookChanged)

public:
    explicit DesktopSegmentedBase(QQuickItem *parent = nullptr);

    QVariantList segments() const { return m_segments; }
    void setSegments(const QVariantList &segments);
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value);

    // The segment's value; invalid for an index outside the list.
    Q_INVOKABLE QVariant valueAt(int index) const;
    Q_INVOKABLE QString labelAt(int index) const;
    // What a screen reader says for the segment: its spoken name, else its label.
    Q_INVOKABLE QString spokenAt(int index) const;
    Q_INVOKABLE bool isSelected(int index) const;
    QString selectedLabel() const { return spokenAt(selectedIndex()); }
    Q_INVOKABLE void tap(int index);

signals:
    void changed(const QVariant &value);
    void lookChanged();

protected:
    QMetaMethod actionSignal() const override { return QMetaMethod::fromSignal(&DesktopSegmentedBase::changed); }
    // The control is one stop of the Tab order, as a group of radio buttons
    // is: Left and Right choose the segment before or after the selected one
    // (none past either end), Return, Enter or Space choose the selected one again.
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The selected segment's index, -1 when none is.
    int selectedIndex() const;

    QVariantList m_segments;
    QVariant m_value;
};
