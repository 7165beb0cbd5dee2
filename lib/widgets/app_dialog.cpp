#include "widgets/app_dialog.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QJSValue>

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

namespace {

// The page of a dialog: a file by URL, or a module type by name, created
// through a one-line document so that any type of the module can be shown.
QObject *createDialogPage(QQmlEngine *engine, const QString &qmlPage, const QVariantMap &properties)
{
    QQmlComponent component(engine);
    if (qmlPage.contains(u':') || qmlPage.endsWith(QStringLiteral(".qml"))) {
        component.loadUrl(QUrl(qmlPage));
    } else {
        // Only a bare type name goes into the document.
        static const QRegularExpression typeName(QStringLiteral("^[A-Z][A-Za-z0-9_]*$"));
        if (!typeName.match(qmlPage).hasMatch()) {
            debugPrint(QStringLiteral("❌ Not a page type: ") + qmlPage);
            return nullptr;
        }
        component.setData(QStringLiteral("import Miqvera\n%1 {}\n").arg(qmlPage).toUtf8(),
                          QUrl(QStringLiteral("qrc:/Miqvera/widgets/app_dialog_page.qml")));
    }
    QObject *page = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
    if (!page)
        debugPrint(QStringLiteral("❌ The dialog page %1 could not be shown: %2").arg(qmlPage, component.errorString()));
    return page;
}

QVariant plainValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

} // namespace

void AppDialogResult::finish(const QVariant &value)
{
    if (m_done)
        return;
    m_done = true;
    emit done(plainValue(value), true);
}

void AppDialogResult::dismiss()
{
    if (m_done)
        return;
    m_done = true;
    emit done({}, false);
}

QCoro::Task<std::optional<QVariant>> AppDialog::show(QQuickItem *context, QString qmlPage, QSize size,
                                                     QVariantMap properties)
{
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    QQuickWindow *window = context ? context->window() : nullptr;
    if (!engine || !window)
        co_return std::nullopt;

    QPointer<QObject> page = createDialogPage(engine, qmlPage, properties);
    if (!page)
        co_return std::nullopt;
    // The keyboard focus goes back to where it was (the control that opened
    // the dialog) once the dialog closes, so a keyboard user goes on from there.
    const QPointer<QQuickItem> focusBefore = window->activeFocusItem();
    QQmlComponent frame(engine, QUrl(QStringLiteral("qrc:/Miqvera/widgets/AppPageDialog.qml")));
    QPointer<QObject> dialog = frame.createWithInitialProperties({
        {QStringLiteral("parent"), QVariant::fromValue(window->contentItem())},
        {QStringLiteral("boxWidth"), size.width()},
        {QStringLiteral("boxHeight"), size.height()},
        {QStringLiteral("page"), QVariant::fromValue(page.data())},
    });
    if (!dialog) {
        debugPrint(QStringLiteral("❌ The dialog could not be shown: ") + frame.errorString());
        delete page.data();
        co_return std::nullopt;
    }
    // Owned by the window, so closing the window also ends the wait; the page
    // goes with its dialog.
    dialog->setParent(window->contentItem());
    page->setParent(dialog);

    AppDialogResult result;
    if (page->metaObject()->indexOfSignal("closeDialog(QVariant)") >= 0)
        QObject::connect(page, SIGNAL(closeDialog(QVariant)), &result, SLOT(finish(QVariant)));
    QObject::connect(dialog, SIGNAL(closed()), &result, SLOT(dismiss()));
    QObject::connect(dialog, &QObject::destroyed, &result, &AppDialogResult::dismiss);
    QMetaObject::invokeMethod(dialog, "open");
    // A named task, not a temporary, around co_await (GCC 12).
    QCoro::Task<std::tuple<QVariant, bool>> closing = qCoro(&result, &AppDialogResult::done);
    const auto [value, chosen] = co_await std::move(closing);
    if (dialog) {
        QObject::disconnect(dialog, nullptr, &result, nullptr);
        if (page)
            QObject::disconnect(page, nullptr, &result, nullptr);
        QMetaObject::invokeMethod(dialog, "close");
        dialog->deleteLater();
    }
    if (page)
        page->deleteLater();
    if (focusBefore && focusBefore->window() == window && focusBefore->isVisible() && focusBefore->isEnabled())
        focusBefore->forceActiveFocus(Qt::PopupFocusReason);
    if (!chosen)
        co_return std::nullopt;
    co_return value;
}

#include "moc_app_dialog.cpp"
