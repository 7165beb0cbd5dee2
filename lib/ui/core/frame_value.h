#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// A number that takes its source's value only as the window gets its next
// frame ready, once every binding has settled. While a page is built or
// resized its items' sizes arrive one by one, and a value worked out from
// them passes through values that are never drawn; what follows this one
// (a text's size, whose every size sets a typeface up anew) sees only the
// values a frame shows. Until the first frame it has no value.
class FrameValue : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY valueChanged)

public:
    explicit FrameValue(QQuickItem *parent = nullptr) : QQuickItem(parent) {}

    double source() const { return m_source; }
    void setSource(double source);
    double value() const { return m_value; }
    bool ready() const { return m_ready; }

signals:
    void sourceChanged();
    void valueChanged();

protected:
    void updatePolish() override;

private:
    double m_source = 0;
    double m_value = 0;
    bool m_ready = false;
};
