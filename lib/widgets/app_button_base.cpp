/*
 * Turns a button's variant, size and interactivity into the colours, paddings, icon size and label
 * style it is drawn with. recomputeLook stores the result of AppButtonLook::of in m_look, which
 * the property getters read, and emits the change signal they share.
 */
#include "widgets/app_button_base.h"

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
        look.foreground = colors.onPrimary;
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
    // Scales the alpha instead of setting it: an opaque colour goes to 0.5, and the text variant's
    // transparent background stays at 0.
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

// Inside a constructor the virtual call reaches this class's version, so a subclass's override is
// not run here.
AppButtonBase::AppButtonBase(QQuickItem *parent) : ButtonBase(parent) { recomputeLook(); }

void AppButtonBase::recomputeLook()
{
    m_look = AppButtonLook::of(variant(), size(), isInteractive(), ThemeScope::colorsAt(this));
    // Sent on each call, even when the new look equals the old one.
    emit lookChanged();
}

#include "moc_app_button_base.cpp"
