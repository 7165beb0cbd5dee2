/*
 * Opens the sign-in sheet with the given reason as a spawned task and drops its answer, so offer
 * does not wait for the user.
 */
#include "ui/features/social/view_models/social_sign_in.h"

#include "ui/core/user_action.h"
#include "ui/features/account/view_models/sign_in_sheet_model.h"

namespace {

QCoro::Task<> showSheet(QString reason)
{
    QCoro::Task<bool> showing = SignInSheet::show(std::move(reason));
    co_await std::move(showing);
}

} // namespace

void SocialSignIn::offer(const QString &reason) { user_action::spawn(QStringLiteral("social: sign-in"), showSheet(reason)); }
