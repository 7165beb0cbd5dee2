#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The keyboard side of a control the desktop pages draw themselves (a
// sidebar entry, a round icon button, a tile, a row of a list): it is a stop
// of the Tab order while it can act, and Return, Enter or Space on it act as
// a click does. DesktopPressable.qml adds the pointer and the focus ring.
class DesktopPressableBase : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool actionEnabled READ actionEnabled WRITE setActionEnabled NOTIFY actionEnabledChanged)
    // The list the control is a row of: the arrow keys (Up and Down, or Left
    // and Right when `arrowsAcross`) move the focus to the list's previous or
    // next control in Tab order, and stop at its ends. None: arrows pass on.
    Q_PROPERTY(QQuickItem *arrowGroup READ arrowGroup WRITE setArrowGroup NOTIFY arrowGroupChanged)
    Q_PROPERTY(bool arrowsAcross MEMBER m_arrowsAcross NOTIFY arrowGroupChanged)
    // The pointer's shape over the control: a hand while it can act. Given
    // from here (like the arrows' direction, a flag rather than one of Qt's
    // orientations), the views name none of Qt's values: the first such name
    // a view evaluates makes the engine list all of them, some milliseconds
    // that the first frame would wait for.
    Q_PROPERTY(Qt::CursorShape cursorShape READ cursorShape NOTIFY actionEnabledChanged)

public:
    explicit DesktopPressableBase(QQuickItem *parent = nullptr);

    bool actionEnabled() const { return m_actionEnabled; }
    Qt::CursorShape cursorShape() const { return m_actionEnabled ? Qt::PointingHandCursor : Qt::ArrowCursor; }
    void setActionEnabled(bool enabled);
    QQuickItem *arrowGroup() const { return m_arrowGroup; }
    void setArrowGroup(QQuickItem *group);

    // A click, a key or an assistive technology's press: emits activated
    // only while the control can act.
    Q_INVOKABLE void activate();

signals:
    void activated();
    void actionEnabledChanged();
    void arrowGroupChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Moves the focus along the arrow group; false when the key is no arrow of it.
    bool moveInGroup(const QKeyEvent &event);

    bool m_actionEnabled = true;
    QPointer<QQuickItem> m_arrowGroup;
    bool m_arrowsAcross = false;
};
