/*
 * Turns a session's readers into the finished account card in one pass, holding no state between
 * calls. buildAccountCard settles the cases in order: no accounts, signed out, signed in. Three
 * helpers stand between it and the readers, so an unset or throwing reader becomes an ordinary
 * absent value.
 */
#include "ui/features/desktop/view_models/preferences_account_card.h"

#include "data/services/auth/auth_service.h"

namespace {

// Being unable to tell counts as signed out, so the card then offers sign-in.
bool safeSignedIn(const PreferencesAccountSession &session)
{
    try {
        return session.signedIn && session.signedIn();
    } catch (...) {
        return false;
    }
}

std::optional<QString> safeEmail(const PreferencesAccountSession &session)
{
    try {
        if (!session.email)
            return std::nullopt;
        std::optional<QString> email = session.email();
        // A blank address counts as none, which lets the fallback subtitle show. Any other address
        // is returned untrimmed.
        if (email && email->trimmed().isEmpty())
            return std::nullopt;
        return email;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<PreferencesAccountProfile> safeProfile(const PreferencesAccountSession &session)
{
    try {
        return session.profile ? session.profile() : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

PreferencesAccountCard buildAccountCard(const PreferencesAccountSession &session, bool accountsAvailable)
{
    PreferencesAccountCard card;
    // Returns before any reader is called, with the actions left empty.
    if (!accountsAvailable) {
        card.title = QStringLiteral("Make yourself at home");
        card.subtitle = AuthService::accountsUnavailableMessage();
        return card;
    }
    card.signedIn = safeSignedIn(session);
    if (!card.signedIn) {
        card.title = QStringLiteral("Make yourself at home");
        card.subtitle = QStringLiteral("Prayer times are always available without an account.");
        card.actions = {QStringLiteral("google"), QStringLiteral("apple")};
        return card;
    }
    // A missing profile changes only the title and avatar; the card stays signed in and keeps
    // signOut.
    const std::optional<PreferencesAccountProfile> profile = safeProfile(session);
    card.hasProfile = profile.has_value();
    card.title = profile ? profile->displayName : QStringLiteral("Make yourself at home");
    card.avatarUrl = profile ? profile->avatarUrl : QString();
    card.subtitle = safeEmail(session).value_or(QStringLiteral("Your Miqvera account"));
    card.actions = {QStringLiteral("signOut")};
    return card;
}

#include "moc_preferences_account_card.cpp"
