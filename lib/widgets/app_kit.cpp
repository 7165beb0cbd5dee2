/*
 * Gives QML the kit's page insets and its way back. goBack climbs from an item to the nearest page
 * stack, then lets PhoneNavigator or that stack pop the page.
 */
#include "widgets/app_kit.h"

#include <QQuickItem>

#include "ui/core/navigation/phone_navigator.h"
#include "utils/qml_singleton.h"

namespace {
constexpr qreal kContentColumn = 680;
}

EdgeInsets centeredInsets(qreal windowWidth, qreal horizontal, qreal top, qreal bottom)
{
    // Half the spare width is added to each side's spacing: at 1000 wide with 20, each side gets
    // 20 + (1000 - 680) / 2 = 180.
    if (windowWidth > kContentColumn)
        horizontal += (windowWidth - kContentColumn) / 2;
    return EdgeInsets{horizontal, top, horizontal, bottom};
}

AppKit *AppKit::create(QQmlEngine *, QJSEngine *)
{
    static AppKit kit;
    return exposeToQml(kit);
}

bool AppKit::goBack(QQuickItem *from)
{
    for (QQuickItem *item = from; item; item = item->parentItem()) {
        if (PhoneNavigator::instance().isStack(item))
            return PhoneNavigator::instance().back();
        if (!item->inherits("QQuickStackView"))
            continue;
        // The phone navigator's own stack goes back through it, so the
        // page's opener hears its answer.
        if (PhoneNavigator::instance().holds(item))
            return PhoneNavigator::instance().back();
        // The climb ends at this stack: on its last page the answer is false, and no outer stack
        // is tried.
        if (item->property("depth").toInt() <= 1)
            return false;
        // A page-transition stack plays the page's route backwards.
        const char *pop = item->metaObject()->indexOfMethod("popPage()") >= 0 ? "popPage" : "pop";
        return QMetaObject::invokeMethod(item, pop);
    }
    return false;
}

#include "moc_app_kit.cpp"
