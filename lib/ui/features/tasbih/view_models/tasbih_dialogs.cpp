/*
 * Puts the management screen's questions on the phone navigator: the arguments go out as a
 * property map under a route name, and the value the dialog closes with comes back as an optional
 * bool.
 */
#include "ui/features/tasbih/view_models/tasbih_dialogs.h"

#include "ui/core/navigation/phone_navigator.h"
#include "ui/features/tasbih/view_models/tasbih_form.h"

QCoro::Task<std::optional<bool>> PhoneTasbihDialogs::confirm(QString title, QString message)
{
    QVariantMap args;
    args.insert(QStringLiteral("title"), title);
    args.insert(QStringLiteral("message"), message);
    return PhoneNavigator::instance().askFor<bool>(QStringLiteral("TasbihConfirmDialog"), std::move(args));
}

// The task is made before it is awaited: GCC 12 mishandles the temporaries
// of an awaited call.
QCoro::Task<bool> PhoneTasbihDialogs::openForm(TasbihForm *form)
{
    QVariantMap args;
    args.insert(QStringLiteral("form"), QVariant::fromValue(static_cast<QObject *>(form)));
    QCoro::Task<std::optional<bool>> asking = PhoneNavigator::instance().askFor<bool>(form->route(), std::move(args));
    const std::optional<bool> saved = co_await std::move(asking);
    // A dialog dismissed without a value counts as not saved.
    co_return saved.value_or(false);
}
