#pragma once

#include <QString>
#include <QtQml/qqmlregistration.h>

#include "widgets/action_item.h"
#include "widgets/app_kit_enums.h"

// What both kits' buttons share: a label, a variant and a size, a loading
// state, and a tap that emits pressed. A button without an onPressed handler,
// or one that is loading, is disabled and a tap does nothing. Each kit works
// out its look from these and the theme in force where the button stands.
class ButtonBase : public ActionItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY lookChanged)
    Q_PROPERTY(AppButtonVariant::Value variant READ variant WRITE setVariant NOTIFY lookChanged)
    Q_PROPERTY(AppButtonSize::Value size READ size WRITE setSize NOTIFY lookChanged)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY lookChanged)
    Q_PROPERTY(bool interactive READ isInteractive NOTIFY lookChanged)

public:
    explicit ButtonBase(QQuickItem *parent = nullptr);
    ~ButtonBase() override;

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    AppButtonVariant::Value variant() const { return m_variant; }
    void setVariant(AppButtonVariant::Value variant);
    AppButtonSize::Value size() const { return m_size; }
    void setSize(AppButtonSize::Value size);
    bool loading() const { return m_loading; }
    void setLoading(bool loading);

    bool isInteractive() const { return hasAction() && !m_loading; }

    // A tap on the button: emits pressed only when the button is enabled.
    Q_INVOKABLE void tap();

signals:
    void pressed();
    void lookChanged();

protected:
    QMetaMethod actionSignal() const override { return QMetaMethod::fromSignal(&ButtonBase::pressed); }
    void componentComplete() override;
    // Works the look out again and announces it.
    virtual void recomputeLook() = 0;
    // Sets a field that only changes what is shown, not the look's colours.
    template <typename T>
    void setShown(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        emit lookChanged();
    }
    // Sets a field the look is worked out from.
    template <typename T>
    void setLookInput(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        recomputeLook();
    }

private:
    // The item's own destruction still announces changes of its parent and
    // theme, when the kit's part of it is gone.
    QMetaObject::Connection m_actionConnection;
    QMetaObject::Connection m_themeConnection;
    QString m_label;
    AppButtonVariant::Value m_variant = AppButtonVariant::Primary;
    AppButtonSize::Value m_size = AppButtonSize::Medium;
    bool m_loading = false;
};
