#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether the founding-member pill shows its words. The full form always
// does; the compact form starts as the star alone and a tap shows or hides
// the words. Switching the form starts it over; setting the same form again
// (a screen rebuilding it) keeps what the user opened.
class FoundingMemberBadgeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    Q_PROPERTY(qreal fontSize READ fontSize WRITE setFontSize NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(qreal starSize READ starSize NOTIFY changed)
    Q_PROPERTY(bool tappable READ compact NOTIFY changed)

public:
    using QObject::QObject;

    bool compact() const { return m_compact; }
    void setCompact(bool compact);
    qreal fontSize() const { return m_fontSize; }
    void setFontSize(qreal size);
    bool expanded() const { return m_expanded; }
    // The star stands a little taller than the words.
    qreal starSize() const { return m_fontSize + 3; }

    // Only the compact form answers a tap.
    Q_INVOKABLE void tap();

signals:
    void changed();

private:
    bool m_compact = false;
    bool m_expanded = true;
    qreal m_fontSize = 10;
};
