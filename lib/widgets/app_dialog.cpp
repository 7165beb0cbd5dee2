#include "widgets/app_dialog.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <QCoroSignal>

#include "utils/debug_print.h"

QCoro::Task<bool> AppDialog::confirm(QQuickItem *context, QString title, QString message, QString confirmLabel,
                                     QString cancelLabel, bool destructive)
{
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    QQuickWindow *window = context ? context->window() : nullptr;
    if (!engine || !window)
        co_return false;

    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/Miqvera/widgets/AppConfirmDialog.qml")));
    QPointer<QObject> dialog = component.createWithInitialProperties({
        {QStringLiteral("parent"), QVariant::fromValue(window->contentItem())},
        {QStringLiteral("title"), title},
        {QStringLiteral("message"), message},
        {QStringLiteral("confirmLabel"), confirmLabel},
        {QStringLiteral("cancelLabel"), cancelLabel},
        {QStringLiteral("destructive"), destructive},
    });
    if (!dialog) {
        debugPrint(QStringLiteral("❌ The confirmation could not be shown: ") + component.errorString());
        co_return false;
    }
    // Owned by the window, so closing the window also ends the wait.
    dialog->setParent(window->contentItem());

    AppDialogAnswer answer;
    QObject::connect(dialog, SIGNAL(finished(bool)), &answer, SLOT(finish(bool)));
    QObject::connect(dialog, &QObject::destroyed, &answer, [&answer]() { answer.finish(false); });
    QMetaObject::invokeMethod(dialog, "open");
    // A named task, not a temporary, around co_await: GCC 12 mishandles
    // non-trivial temporaries in a co_await expression.
    QCoro::Task<bool> answered = qCoro(&answer, &AppDialogAnswer::answered);
    const bool confirmed = co_await std::move(answered);
    if (dialog) {
        QObject::disconnect(dialog, nullptr, &answer, nullptr);
        dialog->deleteLater();
    }
    co_return confirmed;
}
