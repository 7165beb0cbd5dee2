/*
 * Funnels what a button's look depends on into the kit's recomputeLook(): variant, size and
 * loading come through their setters, the handler through hasActionChanged, the theme through
 * ThemeScope::changed. A new label is only announced.
 */
#include "widgets/button_base.h"

#include <QtQml/qqml.h>

#include "ui/core/theme_scope.h"

ButtonBase::ButtonBase(QQuickItem *parent) : ActionItem(parent)
{
    m_actionConnection = connect(this, &ActionItem::hasActionChanged, this, [this] { recomputeLook(); });
}

ButtonBase::~ButtonBase()
{
    // recomputeLook() is pure virtual in this class, so neither lambda may run once the derived
    // part is destroyed.
    disconnect(m_actionConnection);
    disconnect(m_themeConnection);
}

void ButtonBase::setLabel(const QString &label) { setShown(m_label, label); }

void ButtonBase::setVariant(AppButtonVariant::Value variant) { setLookInput(m_variant, variant); }

void ButtonBase::setSize(AppButtonSize::Value size) { setLookInput(m_size, size); }

void ButtonBase::setLoading(bool loading) { setLookInput(m_loading, loading); }

void ButtonBase::tap()
{
    if (isInteractive())
        emit pressed();
}

void ButtonBase::componentComplete()
{
    ActionItem::componentComplete();
    // The theme in force here can change (theme, mode, a scope above), and
    // the button follows it.
    auto *scope = qobject_cast<ThemeScope *>(qmlAttachedPropertiesObject<ThemeScope>(this, true));
    // The theme is followed only from completion on, so the look is worked out once more right
    // after.
    m_themeConnection = connect(scope, &ThemeScope::changed, this, [this] { recomputeLook(); });
    recomputeLook();
}

#include "moc_button_base.cpp"
