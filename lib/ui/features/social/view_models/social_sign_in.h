#pragma once

#include <QString>

// The way in for a signed-out user on the buddy and family pages: the
// sign-in sheet with the page's reason. Nothing waits for it; once the
// sign-in completes the pages hear the backend's sign-in themselves.
namespace SocialSignIn {

inline const QString kBuddyReason = QStringLiteral("Sign in to link a Spiritual Buddy.");
inline const QString kFamilyReason = QStringLiteral("Sign in to create or join a Family Circle.");
inline const QString kInviteReason = QStringLiteral("Sign in to accept an invite code.");

void offer(const QString &reason);

} // namespace SocialSignIn
