/*
 * Finds the brightness and palette in force at an object by climbing to the nearest explicit mode,
 * then asking the root theme provider, then falling back to the default theme in light. A scope
 * stores its own mode but no resolved colours, so each read climbs again. The changed signal tells
 * bindings when to read anew: after a provider change, a new visual parent, or a mode set here or
 * further up.
 */
#include "ui/core/theme_scope.h"

#include <QQuickItem>
#include <QSet>
#include <QtQml/qqml.h>

#include "providers/desktop_theme_provider.h"
#include "ui/core/app_theme.h"
#include "ui/core/root_providers.h"

namespace {

ThemeScope *existingScope(QObject *object)
{
    // Passing false stops the lookup from creating a scope, so null means that nothing attached a
    // theme to this object.
    return qobject_cast<ThemeScope *>(qmlAttachedPropertiesObject<ThemeScope>(object, false));
}

// The next object up the tree whose theme applies. A popup's item hangs under
// the window's overlay, but it belongs where the popup was declared.
QObject *nextUp(QObject *object)
{
    if (auto *item = qobject_cast<QQuickItem *>(object)) {
        QObject *owner = item->parent();
        if (owner && owner->inherits("QQuickPopup"))
            return owner;
        // The visual parent goes before the QObject parent, as the two can differ. The QObject
        // parent serves plain objects and items without a visual parent.
        if (item->parentItem())
            return item->parentItem();
    }
    return object->parent();
}

// The explicit mode nearest to the object (itself included), or Inherit.
ThemeScope::Mode explicitModeAt(QObject *object)
{
    // A null object skips the loop and gives Inherit.
    for (QObject *current = object; current; current = nextUp(current)) {
        if (ThemeScope *scope = existingScope(current); scope && scope->mode() != ThemeScope::Inherit)
            return scope->mode();
    }
    return ThemeScope::Inherit;
}

} // namespace

ThemeScope::ThemeScope(QObject *owner) : QObject(owner), m_owner(owner), m_provider(rootProvider())
{
    // The connection is tried only here, so the provider must exist before the scope does for its
    // changes to be followed.
    if (m_provider)
        connect(m_provider, &ThemeProvider::changed, this, &ThemeScope::changed);
    if (auto *item = qobject_cast<QQuickItem *>(owner))
        connect(item, &QQuickItem::parentChanged, this, &ThemeScope::changed);
}

ThemeProvider *ThemeScope::rootProvider()
{
    RootProviders *providers = RootProviders::current();
    return providers ? providers->themeProvider() : nullptr;
}

void ThemeScope::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    // Stored before the signals go out, so that handlers reading the scope see the new mode.
    m_mode = mode;
    emit modeChanged();
    emit changed();
    notifyDescendants();
}

bool ThemeScope::isDark() const { return isDarkAt(m_owner); }

AppThemeColors ThemeScope::colors() const { return colorsAt(m_owner); }

bool ThemeScope::isDarkAt(QObject *context)
{
    switch (explicitModeAt(context)) {
    case Dark:
        return true;
    case Light:
        return false;
    case Inherit:
        break;
    }
    ThemeProvider *provider = rootProvider();
    return provider && provider->isDarkMode();
}

AppThemeColors ThemeScope::colorsAt(QObject *context)
{
    const bool dark = isDarkAt(context);
    if (ThemeProvider *provider = rootProvider())
        return provider->colorsFor(dark);
    const AppTheme &theme = AppThemes::defaultTheme();
    return dark ? theme.dark : theme.light;
}

DesktopPalette ThemeScope::desktopPaletteAt(QObject *context)
{
    const bool dark = isDarkAt(context);
    if (ThemeProvider *provider = rootProvider())
        return provider->desktopPaletteFor(dark);
    const AppTheme &theme = AppThemes::defaultTheme();
    return DesktopPalette::resolve(dark, dark ? theme.dark : theme.light, theme.id);
}

void ThemeScope::notifyDescendants()
{
    // Scopes below this one were resolved before this mode was set (QML
    // creates children before it finishes their parent), so they are told.
    QSet<QObject *> visited;
    QList<QObject *> pending{m_owner};
    while (!pending.isEmpty()) {
        QObject *object = pending.takeLast();
        // An item is often both a QObject child and a visual child. Both lists are walked because
        // neither need contain the other, and this set keeps a scope from being told twice.
        if (visited.contains(object))
            continue;
        visited.insert(object);
        // The owner is left out because setMode has already emitted its signal.
        if (object != m_owner) {
            if (ThemeScope *scope = existingScope(object))
                emit scope->changed();
        }
        for (QObject *child : object->children())
            pending.append(child);
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            for (QQuickItem *child : item->childItems())
                pending.append(child);
        }
    }
}

#include "moc_theme_scope.cpp"
