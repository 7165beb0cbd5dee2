#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

class BackendClient;
struct BackendUser;

// The signed-in user and the shared profile names, as the buddy and family
// repositories both use them.
namespace social_profiles {

// The signed-in user's id, or nothing.
std::optional<QString> currentUserId(BackendClient &backend);
// The user's metadata "full_name", else "name", else "A Miqvera user".
QString ownDisplayName(const BackendUser &user);
// Puts the signed-in user's name in profiles so that others can show it.
// Nothing when signed out; failures are swallowed.
QCoro::Task<> shareOwnDisplayName(BackendClient &backend);
// Someone's shared name; nothing when there is none or anything fails.
QCoro::Task<std::optional<QString>> readDisplayName(BackendClient &backend, QString userId);

} // namespace social_profiles
