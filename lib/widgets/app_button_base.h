#pragma once

#include <QColor>
#include <QString>

#include "ui/core/app_text_style.h"
#include "ui/core/app_theme_colors.h"
#include "widgets/app_kit_enums.h"
#include "widgets/button_base.h"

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

// The rules of AppButton (AppButton.qml draws it): a disabled button is
// drawn at half strength.
class AppButtonBase : public ButtonBase {
    Q_OBJECT
    QML_ELEMENT
    // An icon of the icon font, by name ("refresh"); empty for none.
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY lookChanged)
    Q_PROPERTY(bool fullWidth READ fullWidth WRITE setFullWidth NOTIFY lookChanged)
    Q_PROPERTY(QColor background READ background NOTIFY lookChanged)
    Q_PROPERTY(QColor foreground READ foreground NOTIFY lookChanged)
    Q_PROPERTY(qreal horizontalPadding READ horizontalPadding NOTIFY lookChanged)
    Q_PROPERTY(qreal verticalPadding READ verticalPadding NOTIFY lookChanged)
    Q_PROPERTY(qreal iconSize READ iconSize NOTIFY lookChanged)
    Q_PROPERTY(AppTextStyle labelStyle READ labelStyle NOTIFY lookChanged)

public:
    explicit AppButtonBase(QQuickItem *parent = nullptr);

    QString icon() const { return m_icon; }
    void setIcon(const QString &icon) { setShown(m_icon, icon); }
    bool fullWidth() const { return m_fullWidth; }
    void setFullWidth(bool fullWidth) { setShown(m_fullWidth, fullWidth); }

    QColor background() const { return m_look.background; }
    QColor foreground() const { return m_look.foreground; }
    qreal horizontalPadding() const { return m_look.horizontalPadding; }
    qreal verticalPadding() const { return m_look.verticalPadding; }
    qreal iconSize() const { return m_look.iconSize; }
    AppTextStyle labelStyle() const { return m_look.labelStyle; }

protected:
    void recomputeLook() override;

private:
    QString m_icon;
    bool m_fullWidth = false;
    AppButtonLook m_look;
};
