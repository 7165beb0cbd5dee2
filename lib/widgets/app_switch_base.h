#pragma once

#include <QColor>

#include "ui/core/app_theme_colors.h"
#include "widgets/action_item.h"

// The rules of AppSwitch (AppSwitch.qml draws it). The switch never changes
// by itself: a tap asks onChanged for the opposite value, and the owner
// sets value. Without an onChanged handler it is disabled.
class AppSwitchBase : public ActionItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY lookChanged)
    Q_PROPERTY(bool interactive READ isInteractive NOTIFY lookChanged)
    Q_PROPERTY(QColor trackColor READ trackColor NOTIFY lookChanged)
    // The whole switch is drawn fainter when disabled.
    Q_PROPERTY(qreal contentOpacity READ contentOpacity NOTIFY lookChanged)

public:
    explicit AppSwitchBase(QQuickItem *parent = nullptr);

    bool value() const { return m_value; }
    void setValue(bool value);
    bool isInteractive() const { return hasAction(); }
    QColor trackColor() const { return m_trackColor; }
    qreal contentOpacity() const { return hasAction() ? 1.0 : 0.6; }

    static QColor trackColorOf(bool value, bool enabled, const AppThemeColors &colors);

    Q_INVOKABLE void tap();

signals:
    void changed(bool value);
    void lookChanged();

protected:
    QMetaMethod actionSignal() const override { return QMetaMethod::fromSignal(&AppSwitchBase::changed); }
    void componentComplete() override;
    // Return, Enter or Space flip a focused switch as a tap does.
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void recompute();

    bool m_value = false;
    QColor m_trackColor;
};
