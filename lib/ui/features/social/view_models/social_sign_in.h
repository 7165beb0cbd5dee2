#pragma once

#include <QObject>
#include <QString>

#include <utility>

#include "backend/backend_client.h"

// The way in for a signed-out user on the buddy and family pages: the
// sign-in sheet with the page's reason. Nothing waits for it; once the
// sign-in completes the pages hear the backend's sign-in themselves.
namespace SocialSignIn {

inline const QString kBuddyReason = QStringLiteral("Sign in to link a Spiritual Buddy.");
inline const QString kFamilyReason = QStringLiteral("Sign in to create or join a Family Circle.");
inline const QString kInviteReason = QStringLiteral("Sign in to accept an invite code.");

void offer(const QString &reason);

// Every change of the sign-in calls changed (the page's body follows it); a
// sign-in that arrives also calls arrived, to load what the notice stood for.
template <typename SignedIn, typename Changed, typename Arrived>
void watch(QObject *page, SignedIn signedIn, Changed changed, Arrived arrived)
{
    QObject::connect(&BackendClient::instance(), &BackendClient::authStateChanged, page,
                     [was = signedIn(), signedIn = std::move(signedIn), changed = std::move(changed),
                      arrived = std::move(arrived)]() mutable {
                         const bool now = signedIn();
                         const bool came = now && !was;
                         was = now;
                         changed();
                         if (came)
                             arrived();
                     });
}

} // namespace SocialSignIn
