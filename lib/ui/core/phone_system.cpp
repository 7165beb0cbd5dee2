/*
 * Passes QML's requests for insets, haptics and status bar icons on to services looked up in the
 * locator. The lookup is made anew on each call, so a service registered later is picked up by the
 * next one.
 */
#include "ui/core/phone_system.h"

#include <QHash>

#include "data/services/phone/haptics.h"
#include "ui/core/safe_area.h"
#include "data/services/phone/system_chrome.h"
#include "utils/qml_singleton.h"
#include "utils/service_locator.h"

namespace {

SafeAreaInsets insets()
{
    // Without a registered service both insets are zero, so layouts need no special case.
    return sl.isRegistered<SafeArea>() ? sl.get<SafeArea>()->insets() : SafeAreaInsets{};
}

} // namespace

double PhoneSystem::safeTop() const { return insets().top; }

double PhoneSystem::safeBottom() const { return insets().bottom; }

void PhoneSystem::haptic(const QString &kind)
{
    static const QHash<QString, HapticKind> kinds = {
        {QStringLiteral("light"), HapticKind::Light},
        {QStringLiteral("medium"), HapticKind::Medium},
        {QStringLiteral("heavy"), HapticKind::Heavy},
        {QStringLiteral("selection"), HapticKind::Selection},
    };
    const auto found = kinds.constFind(kind);
    // An unknown name ends here, before the locator is asked.
    if (found != kinds.constEnd() && sl.isRegistered<Haptics>())
        sl.get<Haptics>()->play(*found);
}

void PhoneSystem::setStatusBarIcons(const QString &page, bool light)
{
    if (sl.isRegistered<SystemChrome>())
        sl.get<SystemChrome>()->setStatusBarIcons(page, light ? StatusBarIcons::Light : StatusBarIcons::Dark);
}

PhoneSystem *PhoneSystem::create(QQmlEngine *, QJSEngine *)
{
    // One instance serves the whole process, whichever engine asks.
    static PhoneSystem system;
    return exposeToQml(system);
}

#include "moc_phone_system.cpp"
