/*
 * Opens the counter's sheet, dialog and management screen through the phone navigator and turns
 * the answers into typed results. Values for a modal travel as named entries of a variant map, and
 * each coroutine resumes when the navigator's task completes. A sheet or dialog that closes
 * without an answer gives nullopt.
 */
#include "ui/features/tasbih/view_models/tasbih_counter_host.h"

#include "ui/core/navigation/phone_navigator.h"

// Each modal's task is made before it is awaited: GCC 12 mishandles the
// temporaries of an awaited call.
QCoro::Task<std::optional<int>> PhoneTasbihCounterHost::chooseDhikr(TasbihSelectorContent content)
{
    QVariantMap args;
    args.insert(QStringLiteral("rows"), QVariant::fromValue(content.rows));
    args.insert(QStringLiteral("progressText"), content.progressText);
    args.insert(QStringLiteral("allDone"), content.allDone);
    const QString route = QStringLiteral("TasbihSelectorSheet");
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showBottomSheet(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    if (!answer)
        co_return std::nullopt;
    // toInt gives 0 for a value that is no number, which would pass as the first position; ok
    // tells the two apart.
    bool ok = false;
    const int index = answer->toInt(&ok);
    co_return ok ? std::optional<int>(index) : std::nullopt;
}

QCoro::Task<std::optional<QString>> PhoneTasbihCounterHost::askTarget(qint64 current)
{
    QVariantMap args;
    args.insert(QStringLiteral("text"), QString::number(current));
    const QString route = QStringLiteral("TasbihTargetDialog");
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showDialog(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    if (!answer)
        co_return std::nullopt;
    // An empty text is still an answer here; the counter's parseTarget turns it away.
    co_return answer->toString();
}

QCoro::Task<> PhoneTasbihCounterHost::openManagement()
{
    const QString route = QStringLiteral("TasbihManagementScreen");
    QCoro::Task<PhoneNavigator::Result> pushing = PhoneNavigator::instance().push(route);
    co_await std::move(pushing);
}
