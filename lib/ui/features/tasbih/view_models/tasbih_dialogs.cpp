#include "ui/features/tasbih/view_models/tasbih_dialogs.h"

#include "ui/core/navigation/phone_navigator.h"
#include "ui/features/tasbih/view_models/tasbih_form.h"

// Each dialog's task is made before it is awaited: GCC 12 mishandles the
// temporaries of an awaited call (string literals, the defaulted options).
QCoro::Task<std::optional<bool>> PhoneTasbihDialogs::confirm(QString title, QString message)
{
    QVariantMap args;
    args.insert(QStringLiteral("title"), title);
    args.insert(QStringLiteral("message"), message);
    const QString route = QStringLiteral("TasbihConfirmDialog");
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showDialog(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toBool();
}

QCoro::Task<bool> PhoneTasbihDialogs::openForm(TasbihForm *form)
{
    QVariantMap args;
    args.insert(QStringLiteral("form"), QVariant::fromValue(static_cast<QObject *>(form)));
    const QString route = form->route();
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showDialog(route, args);
    const PhoneNavigator::Result answer = co_await std::move(showing);
    co_return answer && answer->toBool();
}
