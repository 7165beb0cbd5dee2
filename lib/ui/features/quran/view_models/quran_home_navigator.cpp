#include "ui/features/quran/view_models/quran_home_navigator.h"

#include <chrono>

#include "data/services/messages/snack_bar_service.h"
#include "ui/core/navigation/phone_navigator.h"
#include "utils/guarded.h"

using namespace std::chrono_literals;

namespace {

QCoro::Task<> pushAndForget(QString route, QVariantMap args)
{
    QCoro::Task<PhoneNavigator::Result> pushing = PhoneNavigator::instance().push(std::move(route), std::move(args));
    co_await std::move(pushing);
}

// A whole number the modal answered with, or none.
std::optional<int> numberOf(const PhoneNavigator::Result &answer)
{
    if (!answer)
        return std::nullopt;
    bool ok = false;
    const int value = answer->toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

void PhoneQuranHomeNavigator::push(QString route, QVariantMap args)
{
    spawnGuarded(QStringLiteral("quran home navigation"), pushAndForget(std::move(route), std::move(args)));
}

void PhoneQuranHomeNavigator::leave() { PhoneNavigator::instance().pop(); }

// Each modal's task is made before it is awaited: GCC 12 mishandles the
// temporaries of an awaited call.
QCoro::Task<std::optional<int>> PhoneQuranHomeNavigator::askGoal(int current)
{
    QVariantMap args;
    args.insert(QStringLiteral("goal"), current);
    const QString route = QStringLiteral("QuranGoalDialog");
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showDialog(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    co_return numberOf(answer);
}

QCoro::Task<std::optional<int>> PhoneQuranHomeNavigator::chooseSurah(QList<QuranSurahRow> rows)
{
    QVariantMap args;
    args.insert(QStringLiteral("rows"), QVariant::fromValue(rows));
    const QString route = QStringLiteral("QuranSurahChooserSheet");
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showBottomSheet(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    co_return numberOf(answer);
}

void PhoneQuranHomeNavigator::showSnackBar(QString message)
{
    SnackBarService::instance().show(message, QColor(0x32, 0x32, 0x32), 4s);
}
