/*
 * Runs the sign-in sheet from both sides: SignInSheet::show() opens it and waits for its answer,
 * while SignInSheetModel drives the sign-in inside it. m_pending is both the busy gate and the
 * name of the button that shows progress. A started sign-in closes the sheet with true, dismiss()
 * closes it with false, and a failure leaves it open with a toast for another try.
 */
#include "ui/features/account/view_models/sign_in_sheet_model.h"

#include <QPointer>

#include "ui/core/navigation/phone_navigator.h"
#include "ui/features/account/view_models/sign_in_errors.h"
#include "utils/crash_reporter.h"
#include "utils/guarded.h"

QCoro::Task<bool> SignInSheet::show(QString reason)
{
    QVariantMap args{{QStringLiteral("message"), reason}};
    QCoro::Task<PhoneNavigator::Result> showing =
        PhoneNavigator::instance().showBottomSheet(QStringLiteral("SignInSheet"), std::move(args));
    const PhoneNavigator::Result answer = co_await showing;
    // Only the sheet's own true counts: every other way out answers none.
    const bool started = answer && answer->typeId() == QMetaType::Bool && answer->toBool();
    // An empty answer, or one of another type such as the text "true", counts as not started,
    // because the type is checked before the value.
    co_return started;
}

SignInSheetModel::SignInSheetModel(QObject *parent) : SignInSheetModel(AccountServices::defaults(), parent) {}

SignInSheetModel::SignInSheetModel(AccountServices services, QObject *parent)
    : AccountScreenModel(std::move(services), parent)
{
}

void SignInSheetModel::setPending(std::optional<SignInProvider> provider)
{
    if (m_pending == provider)
        return;
    m_pending = provider;
    emit changed();
}

void SignInSheetModel::signInWithGoogle() { signIn(SignInProvider::google); }

void SignInSheetModel::signInWithApple() { signIn(SignInProvider::apple); }

void SignInSheetModel::dismiss()
{
    // Ignored during a sign-in, so the sheet cannot report false while the browser may be about to
    // open.
    if (busy() || !stillShown() || !view())
        return;
    m_services.closeSheet(view(), false);
}

void SignInSheetModel::signIn(SignInProvider provider)
{
    if (busy())
        return;
    setPending(provider);
    spawnGuarded(QStringLiteral("sign-in sheet: sign-in"), runSignIn(provider));
}

QCoro::Task<> SignInSheetModel::runSignIn(SignInProvider provider)
{
    // Guards the code after the wait, since the sheet and its model may be gone when the sign-in
    // returns.
    QPointer<SignInSheetModel> self(this);
    try {
        QCoro::Task<bool> signing = m_services.signIn(provider);
        const bool opened = co_await signing;
        if (self && opened && self->stillShown() && self->view())
            self->m_services.closeSheet(self->view(), true);
    } catch (...) {
        const QString error = describeException(std::current_exception());
        if (self && self->stillShown())
            self->m_services.toast(sheetFailureMessage(error), kErrorRed, accountErrorIcon());
    }
    // Makes the buttons usable again after a failure or a sign-in that did not open; a sheet
    // already closed is left alone.
    if (self && self->stillShown())
        self->setPending(std::nullopt);
}

MIQVERA_PHONE_ROUTE(Sheet, "SignInSheet", "qrc:/Miqvera/ui/features/account/views/SignInSheet.qml")

#include "moc_sign_in_sheet_model.cpp"
