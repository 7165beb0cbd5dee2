#include "desktop_button_base.h"

#include <QtQml/qqml.h>

#include "ui/core/color_math.h"
#include "ui/core/theme_scope.h"

DesktopButtonLook DesktopButtonLook::of(AppButtonVariant::Value variant, AppButtonSize::Value size, bool highlighted,
                                        bool enabled, bool loading, const DesktopPalette &palette)
{
    DesktopButtonLook look;
    const QColor none = Qt::transparent;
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
    look.opacity = enabled || loading ? 1.0 : 0.5;
    return look;
}

DesktopButtonBase::DesktopButtonBase(QQuickItem *parent) : ActionItem(parent)
{
    connect(this, &ActionItem::hasActionChanged, this, &DesktopButtonBase::recompute);
    recompute();
}

void DesktopButtonBase::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    emit lookChanged();
}

void DesktopButtonBase::setVariant(AppButtonVariant::Value variant)
{
    if (variant == m_variant)
        return;
    m_variant = variant;
    recompute();
}

void DesktopButtonBase::setSize(AppButtonSize::Value size)
{
    if (size == m_size)
        return;
    m_size = size;
    recompute();
}

void DesktopButtonBase::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    recompute();
}

void DesktopButtonBase::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    recompute();
}

void DesktopButtonBase::setExpand(bool expand)
{
    if (expand == m_expand)
        return;
    m_expand = expand;
    emit lookChanged();
}

void DesktopButtonBase::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    emit lookChanged();
}

void DesktopButtonBase::tap()
{
    if (isInteractive())
        emit pressed();
}

void DesktopButtonBase::componentComplete()
{
    ActionItem::componentComplete();
    auto *scope = qobject_cast<ThemeScope *>(qmlAttachedPropertiesObject<ThemeScope>(this, true));
    connect(scope, &ThemeScope::changed, this, &DesktopButtonBase::recompute);
    recompute();
}

void DesktopButtonBase::recompute()
{
    m_look = DesktopButtonLook::of(m_variant, m_size, m_highlighted, isInteractive(), m_loading,
                                   ThemeScope::desktopPaletteAt(this));
    emit lookChanged();
}
