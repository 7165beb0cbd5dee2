#include "widgets/app_button_base.h"

#include <QMetaMethod>
#include <QtQml/qqml.h>

#include "ui/core/app_typography.h"
#include "ui/core/color_math.h"
#include "ui/core/theme_scope.h"

AppButtonLook AppButtonLook::of(AppButtonVariant::Value variant, AppButtonSize::Value size, bool enabled,
                                const AppThemeColors &colors)
{
    AppButtonLook look;
    switch (variant) {
    case AppButtonVariant::Primary:
        look.background = colors.primary;
        look.foreground = Qt::white;
        break;
    case AppButtonVariant::Secondary:
        look.background = ColorMath::withOpacity(colors.primary, 0.12);
        look.foreground = colors.primary;
        break;
    case AppButtonVariant::Text:
        look.background = Qt::transparent;
        look.foreground = colors.primary;
        break;
    }
    if (!enabled) {
        look.background.setAlphaF(look.background.alphaF() * 0.5f);
        look.foreground.setAlphaF(look.foreground.alphaF() * 0.5f);
    }
    switch (size) {
    case AppButtonSize::Small:
        look.horizontalPadding = 12;
        look.verticalPadding = 8;
        look.iconSize = 16;
        look.labelStyle = AppTypography::labelMedium();
        break;
    case AppButtonSize::Medium:
        look.horizontalPadding = 20;
        look.verticalPadding = 12;
        look.iconSize = 18;
        look.labelStyle = AppTypography::labelLarge();
        break;
    case AppButtonSize::Large:
        look.horizontalPadding = 24;
        look.verticalPadding = 16;
        look.iconSize = 20;
        look.labelStyle = AppTypography::titleMedium();
        break;
    }
    return look;
}

AppButtonBase::AppButtonBase(QQuickItem *parent) : ActionItem(parent)
{
    connect(this, &ActionItem::hasActionChanged, this, &AppButtonBase::recompute);
    recompute();
}

void AppButtonBase::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    emit lookChanged();
}

void AppButtonBase::setVariant(AppButtonVariant::Value variant)
{
    if (variant == m_variant)
        return;
    m_variant = variant;
    recompute();
}

void AppButtonBase::setSize(AppButtonSize::Value size)
{
    if (size == m_size)
        return;
    m_size = size;
    recompute();
}

void AppButtonBase::setIcon(const QString &icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    emit lookChanged();
}

void AppButtonBase::setFullWidth(bool fullWidth)
{
    if (fullWidth == m_fullWidth)
        return;
    m_fullWidth = fullWidth;
    emit lookChanged();
}

void AppButtonBase::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    recompute();
}

void AppButtonBase::tap()
{
    if (isInteractive())
        emit pressed();
}

void AppButtonBase::componentComplete()
{
    ActionItem::componentComplete();
    // The theme in force here can change (theme, mode, a scope above), and
    // the button follows it.
    auto *scope = qobject_cast<ThemeScope *>(qmlAttachedPropertiesObject<ThemeScope>(this, true));
    connect(scope, &ThemeScope::changed, this, &AppButtonBase::recompute);
    recompute();
}

void AppButtonBase::recompute()
{
    m_look = AppButtonLook::of(m_variant, m_size, isInteractive(), ThemeScope::colorsAt(this));
    emit lookChanged();
}
