/*
 * Builds the account's name, email and picture from the signed-in user and keeps the last
 * refreshed profile for the process. current() answers at once, from the cache when its user id
 * matches and otherwise through of(). refresh() awaits the source, turns to the "profiles" table
 * when the account has no name, and fills the cache that current() then reads. Both reach the
 * account through the replaceable source in state().
 */
#include "ui/features/desktop/services/desktop_profile.h"

#include "backend/backend_client.h"
#include "backend/backend_query.h"
#include "utils/debug_print.h"

namespace {

// Tries the two keys in order and takes the first that holds more than blanks, trimmed. With
// "full_name" as "  " and "name" as " Ann " the result is "Ann"; a number or null under a key is
// passed over like a missing one.
std::optional<QString> firstText(const QJsonObject &metadata, const char *first, const char *second)
{
    for (const char *key : {first, second}) {
        const QJsonValue value = metadata.value(QLatin1String(key));
        if (value.isString() && !value.toString().trimmed().isEmpty())
            return value.toString().trimmed();
    }
    return std::nullopt;
}

DesktopAccountUser fromBackend(const BackendUser &user) { return {user.id, user.email, user.userMetadata}; }

// The backend client's signed-in user; the client keeps no other user to ask
// for afresh, so the refresh reads the same one.
class BackendProfileSource : public DesktopProfileSource {
public:
    std::optional<DesktopAccountUser> signedInUser() const override
    {
        const std::optional<BackendUser> user = BackendClient::instance().currentUser();
        if (!user)
            return std::nullopt;
        return fromBackend(*user);
    }
    QCoro::Task<std::optional<DesktopAccountUser>> fetchUser() override { co_return signedInUser(); }
    QCoro::Task<std::optional<QString>> profileDisplayName(QString userId) override
    {
        const BackendQuery query =
            BackendClient::instance().from(QStringLiteral("profiles")).select(QStringLiteral("display_name")).eq(
                QStringLiteral("id"), userId).limit(1);
        auto reading = query.maybeSingle();
        const std::optional<QJsonObject> row = co_await std::move(reading);
        if (!row)
            co_return std::nullopt;
        const QJsonValue name = row->value(QStringLiteral("display_name"));
        // A null display_name is not a string, so it counts as no name rather than as an empty
        // one.
        if (!name.isString())
            co_return std::nullopt;
        co_return name.toString();
    }
};

struct ProfileState {
    std::shared_ptr<DesktopProfileSource> source = std::make_shared<BackendProfileSource>();
    std::optional<std::pair<QString, DesktopProfile>> cache; // user id, profile
};

ProfileState &state()
{
    static ProfileState s;
    return s;
}

} // namespace

// The name falls back in steps: the metadata, the email's part before "@", then "Signed in". An
// email that begins with "ann@" gives "ann" but leaves hasName false, and that is what sends
// refresh() on to "profiles".
DesktopProfile DesktopProfile::of(const QJsonObject &metadata, const QString &email)
{
    DesktopProfile profile;
    if (!email.isEmpty())
        profile.email = email;
    const std::optional<QString> name = firstText(metadata, "full_name", "name");
    if (name)
        profile.displayName = *name;
    else if (profile.email)
        profile.displayName = profile.email->section(QLatin1Char('@'), 0, 0);
    else
        profile.displayName = QStringLiteral("Signed in");
    profile.avatarUrl = firstText(metadata, "avatar_url", "picture");
    profile.hasName = name.has_value();
    return profile;
}

std::optional<DesktopProfile> DesktopProfile::current()
{
    try {
        const std::optional<DesktopAccountUser> user = state().source->signedInUser();
        if (!user)
            return std::nullopt;
        // An entry cached for another account fails this check, and the profile is then made from
        // the user signed in now.
        if (state().cache && state().cache->first == user->id)
            return state().cache->second;
        return of(user->metadata, user->email);
    } catch (...) {
        return std::nullopt;
    }
}

QCoro::Task<std::optional<DesktopProfile>> DesktopProfile::refresh()
{
    // This copy keeps the source alive across the awaits below, even when setSource() replaces it
    // meanwhile.
    const std::shared_ptr<DesktopProfileSource> source = state().source;
    try {
        std::optional<DesktopAccountUser> user = source->signedInUser();
        if (!user)
            co_return std::nullopt;
        auto fetching = source->fetchUser();
        // An empty answer keeps the user read above, so it does not end the refresh.
        if (std::optional<DesktopAccountUser> fresh = co_await std::move(fetching))
            user = std::move(fresh);
        DesktopProfile profile = of(user->metadata, user->email);
        if (!profile.hasName) {
            auto reading = source->profileDisplayName(user->id);
            const std::optional<QString> name = co_await std::move(reading);
            if (name && !name->trimmed().isEmpty()) {
                profile.displayName = name->trimmed();
                profile.hasName = true;
            }
        }
        // The cache is written after the last await: a refresh that throws leaves the earlier
        // entry in place for current().
        state().cache = std::make_pair(user->id, profile);
        co_return profile;
    } catch (const std::exception &error) {
        debugPrint(QStringLiteral("⚠️ Could not refresh the desktop profile: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        debugPrint(QStringLiteral("⚠️ Could not refresh the desktop profile"));
    }
    // Both handlers lead here, so a failure still gives the cached profile or one made from the
    // metadata.
    co_return current();
}

void DesktopProfile::setSource(std::shared_ptr<DesktopProfileSource> source)
{
    // Null brings the backend source back, so the pointer always holds a source. The cache is left
    // alone: a profile read through the former source is still returned for the same user id until
    // clearCache() or the next successful refresh().
    state().source = source ? std::move(source) : std::make_shared<BackendProfileSource>();
}

void DesktopProfile::clearCache() { state().cache.reset(); }
