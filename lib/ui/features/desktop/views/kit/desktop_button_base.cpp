/*
 * Works out a desktop button's colours, padding, font size and opacity from its state, and handles
 * its keyboard use. recomputeLook() feeds the current state and the palette in force at the item
 * to DesktopButtonLook::of(), stores the result and announces it; the property getters read from
 * that stored look.
 */
#include "desktop_button_base.h"

#include "ui/core/color_math.h"
#include "ui/core/theme_scope.h"
#include "widgets/key_activation.h"

DesktopButtonLook DesktopButtonLook::of(AppButtonVariant::Value variant, AppButtonSize::Value size, bool highlighted,
                                        bool enabled, bool loading, const DesktopPalette &palette)
{
    DesktopButtonLook look;
    const QColor none = Qt::transparent;
    // Highlighting overrides the variant's three colours, while the padding and font size below
    // still follow the size.
    if (highlighted) {
        look.background = palette.highlight;
        look.foreground = palette.onHighlight;
        look.border = none;
    } else {
        switch (variant) {
        case AppButtonVariant::Primary:
            look.background = palette.positive;
            look.foreground = Qt::white;
            look.border = none;
            break;
        case AppButtonVariant::Secondary:
            look.background = palette.fill;
            look.foreground = palette.text;
            look.border = palette.line;
            break;
        case AppButtonVariant::Text:
            look.background = none;
            look.foreground = palette.text2;
            look.border = none;
            break;
        }
    }
    switch (size) {
    case AppButtonSize::Small:
        look.horizontalPadding = 14;
        look.verticalPadding = 8;
        look.fontSize = 12;
        break;
    case AppButtonSize::Medium:
        look.horizontalPadding = 18;
        look.verticalPadding = 11;
        look.fontSize = 13;
        break;
    case AppButtonSize::Large:
        look.horizontalPadding = 22;
        look.verticalPadding = 14;
        look.fontSize = 14;
        break;
    }
    // A transparent text button has nothing to darken; it takes the fill.
    look.hoverBackground = variant == AppButtonVariant::Text && !highlighted
                               ? palette.fill
                               : ColorMath::lerp(look.background, palette.dark ? Qt::white : Qt::black, 0.08);
    // A loading button stays at full opacity even when it is not enabled.
    look.opacity = enabled || loading ? 1.0 : 0.5;
    return look;
}

// The look is computed here because a virtual call made while the base class is being constructed
// would not reach this override.
DesktopButtonBase::DesktopButtonBase(QQuickItem *parent) : ButtonBase(parent) { recomputeLook(); }

void DesktopButtonBase::recomputeLook()
{
    m_look = DesktopButtonLook::of(variant(), size(), m_highlighted, isInteractive(), loading(),
                                   ThemeScope::desktopPaletteAt(this));
    // Tab reaches an enabled button only.
    setTabStop(*this, isInteractive());
    emit lookChanged();
}

// The base handles the loss of focus first, so the tab stop set afterwards, from the current
// interactive state, is the one that holds.
void DesktopButtonBase::focusOutEvent(QFocusEvent *event)
{
    ButtonBase::focusOutEvent(event);
    setTabStop(*this, isInteractive());
}

void DesktopButtonBase::keyPressEvent(QKeyEvent *event)
{
    // Keys that do not activate the button go to the base class; an activating key is accepted
    // after the tap, so it does not travel on to the parent items.
    if (!activatesControl(*event)) {
        ButtonBase::keyPressEvent(event);
        return;
    }
    tap();
    event->accept();
}

#include "moc_desktop_button_base.cpp"
