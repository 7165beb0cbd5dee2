#include "ui/core/user_action.h"

#include <QColor>

#include "data/services/messages/toast_service.h"
#include "utils/guarded.h"
#include "utils/guarded_start.h"

namespace user_action {

void tellFailed()
{
    // error_outline on the red of failures, as "This screen could not be opened" shows
    ToastService::instance().show(QString::fromLatin1(kFailed), QColor(0xFFC62828u),
                                  IconData{0xE001, QStringLiteral("MaterialIcons"), std::nullopt});
}

bool run(const QString &reason, const std::function<void()> &action) { return runGuarded(reason, action, tellFailed); }

void spawn(const QString &reason, QCoro::Task<> task) { spawnGuarded(reason, std::move(task), tellFailed); }

void spawn(const QString &reason, std::function<QCoro::Task<>()> start)
{
    spawnGuarded(reason, std::move(start), tellFailed);
}

} // namespace user_action
