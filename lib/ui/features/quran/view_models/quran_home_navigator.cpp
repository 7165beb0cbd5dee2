/*
 * Carries out the Quran home's navigation on the phone's shared navigator and snack bar service.
 * Pages are pushed without the caller waiting, while the goal dialog and surah chooser return
 * tasks whose optional number the presenter awaits.
 */
#include "ui/features/quran/view_models/quran_home_navigator.h"

#include <chrono>

#include "data/services/messages/snack_bar_service.h"
#include "ui/core/navigation/phone_navigator.h"
#include "utils/guarded.h"

using namespace std::chrono_literals;

namespace {

// Takes its arguments by value so the coroutine frame owns them after push() has returned. The
// pushed page's result is awaited and discarded.
QCoro::Task<> pushAndForget(QString route, QVariantMap args)
{
    QCoro::Task<PhoneNavigator::Result> pushing = PhoneNavigator::instance().push(std::move(route), std::move(args));
    co_await std::move(pushing);
}

} // namespace

void PhoneQuranHomeNavigator::push(QString route, QVariantMap args)
{
    spawnGuarded(QStringLiteral("quran home navigation"), pushAndForget(std::move(route), std::move(args)));
}

void PhoneQuranHomeNavigator::leave() { PhoneNavigator::instance().pop(); }

QCoro::Task<std::optional<int>> PhoneQuranHomeNavigator::askGoal(int current)
{
    // The "goal" and "rows" keys are the argument names handed to the routes, so a rename has to
    // happen on both sides.
    return PhoneNavigator::instance().askFor<int>(QStringLiteral("QuranGoalDialog"),
                                                  {{QStringLiteral("goal"), current}});
}

QCoro::Task<std::optional<int>> PhoneQuranHomeNavigator::chooseSurah(QList<QuranSurahRow> rows)
{
    return PhoneNavigator::instance().askFor<int>(QStringLiteral("QuranSurahChooserSheet"),
                                                  {{QStringLiteral("rows"), QVariant::fromValue(rows)}});
}

void PhoneQuranHomeNavigator::showSnackBar(QString message)
{
    SnackBarService::instance().show(message, QColor(0x32, 0x32, 0x32), 4s);
}
