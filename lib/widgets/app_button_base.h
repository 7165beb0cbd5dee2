#pragma once

#include <QColor>
#include <QString>

#include "ui/core/app_text_style.h"
#include "ui/core/app_theme_colors.h"
#include "widgets/action_item.h"
#include "widgets/app_kit_enums.h"

// What a button looks like in one state.
struct AppButtonLook {
    QColor background;
    QColor foreground;
    qreal horizontalPadding = 0;
    qreal verticalPadding = 0;
    // Of the icon and of the spinner.
    qreal iconSize = 0;
    AppTextStyle labelStyle;

    static AppButtonLook of(AppButtonVariant::Value variant, AppButtonSize::Value size, bool enabled,
                            const AppThemeColors &colors);
};

// The rules of AppButton (AppButton.qml draws it). A button without an
// onPressed handler, or one that is loading, is disabled: it is drawn at half
// strength and a tap does nothing.
class AppButtonBase : public ActionItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY lookChanged)
    Q_PROPERTY(AppButtonVariant::Value variant READ variant WRITE setVariant NOTIFY lookChanged)
    Q_PROPERTY(AppButtonSize::Value size READ size WRITE setSize NOTIFY lookChanged)
    // An icon of the icon font, by name ("refresh"); empty for none.
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY lookChanged)
    Q_PROPERTY(bool fullWidth READ fullWidth WRITE setFullWidth NOTIFY lookChanged)
    Q_PROPERTY(bool loading READ loading WRITE setLoading NOTIFY lookChanged)
    Q_PROPERTY(bool interactive READ isInteractive NOTIFY lookChanged)
    Q_PROPERTY(QColor background READ background NOTIFY lookChanged)
    Q_PROPERTY(QColor foreground READ foreground NOTIFY lookChanged)
    Q_PROPERTY(qreal horizontalPadding READ horizontalPadding NOTIFY lookChanged)
    Q_PROPERTY(qreal verticalPadding READ verticalPadding NOTIFY lookChanged)
    Q_PROPERTY(qreal iconSize READ iconSize NOTIFY lookChanged)
    Q_PROPERTY(AppTextStyle labelStyle READ labelStyle NOTIFY lookChanged)

public:
    explicit AppButtonBase(QQuickItem *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    AppButtonVariant::Value variant() const { return m_variant; }
    void setVariant(AppButtonVariant::Value variant);
    AppButtonSize::Value size() const { return m_size; }
    void setSize(AppButtonSize::Value size);
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon);
    bool fullWidth() const { return m_fullWidth; }
    void setFullWidth(bool fullWidth);
    bool loading() const { return m_loading; }
    void setLoading(bool loading);

    bool isInteractive() const { return hasAction() && !m_loading; }
    QColor background() const { return m_look.background; }
    QColor foreground() const { return m_look.foreground; }
    qreal horizontalPadding() const { return m_look.horizontalPadding; }
    qreal verticalPadding() const { return m_look.verticalPadding; }
    qreal iconSize() const { return m_look.iconSize; }
    AppTextStyle labelStyle() const { return m_look.labelStyle; }

    // A tap on the button: emits pressed only when the button is enabled.
    Q_INVOKABLE void tap();

signals:
    void pressed();
    void lookChanged();

protected:
    QMetaMethod actionSignal() const override { return QMetaMethod::fromSignal(&AppButtonBase::pressed); }
    void componentComplete() override;

private:
    void recompute();

    QString m_label;
    AppButtonVariant::Value m_variant = AppButtonVariant::Primary;
    AppButtonSize::Value m_size = AppButtonSize::Medium;
    QString m_icon;
    bool m_fullWidth = false;
    bool m_loading = false;
    AppButtonLook m_look;
};
