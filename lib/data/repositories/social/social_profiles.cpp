/*
 * Reads and writes the names that users show each other, through the backend's profiles table.
 * shareOwnDisplayName writes the signed-in user's row with the name that ownDisplayName picks from
 * the metadata, and readDisplayName fetches that column for another id. Both coroutines hold the
 * backend by reference, so it must outlive their tasks. They keep every exception to themselves,
 * so a caller cannot tell a failure from having nothing to do or to show.
 */
#include "data/repositories/social/social_profiles.h"

#include "backend/backend_client.h"
#include "utils/shown_name.h"

// Calls with arguments are started as named tasks before they are awaited:
// GCC 12 mishandles non-trivial temporaries inside a co_await expression.

namespace social_profiles_detail {
const QString kProfiles = QStringLiteral("profiles");
const QString kDisplayName = QStringLiteral("display_name");
} // namespace social_profiles_detail

std::optional<QString> social_profiles::currentUserId(BackendClient &backend)
{
    const std::optional<BackendUser> user = backend.currentUser();
    if (!user)
        return std::nullopt;
    return user->id;
}

QString social_profiles::ownDisplayName(const BackendUser &user)
{
    // The order is the preference. A key that is missing, null or not text passes the choice on to
    // the next one, while any text ends the search, even a blank one.
    for (const QString &key : {QStringLiteral("full_name"), QStringLiteral("name")}) {
        const QJsonValue value = user.userMetadata.value(key);
        if (value.isString())
            return value.toString();
    }
    return QStringLiteral("A Miqvera user");
}

QCoro::Task<> social_profiles::shareOwnDisplayName(BackendClient &backend)
{
    try {
        const std::optional<BackendUser> user = backend.currentUser();
        if (!user)
            co_return;
        // The user's id is the row's id, the same column readDisplayName filters on. An upsert
        // covers both the first share and later changes of name, so no earlier look at the table
        // is needed.
        const QJsonObject row{{QStringLiteral("id"), user->id},
                              {social_profiles_detail::kDisplayName, ownDisplayName(*user)}};
        QCoro::Task<> upsert = backend.from(social_profiles_detail::kProfiles).upsert(row).execute();
        co_await std::move(upsert);
    } catch (...) {
        // Others see the previous name until the next try.
    }
}

// userId is taken by value so that the coroutine owns its copy while it is suspended.
QCoro::Task<std::optional<QString>> social_profiles::readDisplayName(BackendClient &backend, QString userId)
{
    try {
        QCoro::Task<std::optional<QJsonObject>> query = backend.from(social_profiles_detail::kProfiles)
                                                            .select(social_profiles_detail::kDisplayName)
                                                            .eq(QStringLiteral("id"), userId)
                                                            .maybeSingle();
        const std::optional<QJsonObject> row = co_await std::move(query);
        // A missing row and a null name both fall through to the empty answer below.
        if (row && row->value(social_profiles_detail::kDisplayName).isString())
            co_return withoutDirectionControls(row->value(social_profiles_detail::kDisplayName).toString());
    } catch (...) {
        // The card falls back to another title.
    }
    co_return std::nullopt;
}
