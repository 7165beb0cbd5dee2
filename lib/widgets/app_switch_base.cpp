/*
 * Holds a switch's value and works out its track colour and whether Tab reaches it. A tap or an
 * activating key only emits changed with the opposite value; the drawn state follows once setValue
 * is called. Value, action and theme changes meet in recompute.
 */
#include "widgets/app_switch_base.h"

#include <QMetaMethod>
#include <QtQml/qqml.h>

#include "ui/core/color_math.h"
#include "ui/core/theme_scope.h"
#include "widgets/key_activation.h"

AppSwitchBase::AppSwitchBase(QQuickItem *parent) : ActionItem(parent)
{
    connect(this, &ActionItem::hasActionChanged, this, &AppSwitchBase::recompute);
    recompute();
}

QColor AppSwitchBase::trackColorOf(bool value, bool enabled, const AppThemeColors &colors)
{
    if (value)
        return enabled ? colors.primary : ColorMath::withOpacity(colors.primary, 0.4);
    return ColorMath::withOpacity(colors.textTertiary, enabled ? 0.28 : 0.14);
}

void AppSwitchBase::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    recompute();
}

void AppSwitchBase::tap()
{
    if (hasAction())
        emit changed(!m_value);
}

void AppSwitchBase::keyPressEvent(QKeyEvent *event)
{
    if (!activatesControl(*event)) {
        ActionItem::keyPressEvent(event);
        return;
    }
    tap();
    event->accept();
}

void AppSwitchBase::componentComplete()
{
    ActionItem::componentComplete();
    auto *scope = qobject_cast<ThemeScope *>(qmlAttachedPropertiesObject<ThemeScope>(this, true));
    connect(scope, &ThemeScope::changed, this, &AppSwitchBase::recompute);
    // The constructor's colours may predate the item's place in the item tree, so they are worked
    // out again here.
    recompute();
}

void AppSwitchBase::recompute()
{
    m_trackColor = trackColorOf(m_value, hasAction(), ThemeScope::colorsAt(this));
    // Tab reaches an enabled switch only.
    setTabStop(*this, hasAction());
    // interactive and contentOpacity are read live from hasAction, so this signal is what makes
    // QML bindings read them again.
    emit lookChanged();
}

void AppSwitchBase::focusOutEvent(QFocusEvent *event)
{
    ActionItem::focusOutEvent(event);
    setTabStop(*this, hasAction());
}

#include "moc_app_switch_base.cpp"
