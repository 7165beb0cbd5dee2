/*
 * Reads and writes a few user facts in the shared preferences store; most getters supply a default
 * for an absent key, and the setters turn a failed write into an exception. The founding-member
 * flag also has a coroutine that asks the backend and saves the answer under the key the plain
 * getter reads, so the last saved answer serves when asking fails.
 */
#include "data/services/user_profile_service.h"

#include <QJsonObject>

#include "backend/backend_client.h"
#include "utils/crash_reporter.h"
#include "utils/debug_print.h"
#include "utils/shared_stores.h"

namespace {

const QString kOnboardingStep = QStringLiteral("onboarding_step");
const QString kGender = QStringLiteral("user_gender");
const QString kCycleTracking = QStringLiteral("cycle_tracking_enabled");
const QString kStreakTracking = QStringLiteral("streak_tracking_enabled");
const QString kFoundingMember = QStringLiteral("is_founding_member");

// The store's setters report failure by returning false; throwing here keeps a caller from taking
// an unsaved value for a saved one.
void requireProfileSaved(bool written)
{
    if (!written)
        throw PreferencesError("the profile switch could not be saved");
}

} // namespace

BackendClient &UserProfileService::backend() const { return m_backend ? *m_backend : BackendClient::instance(); }

int UserProfileService::getOnboardingStep() const
{
    return int(sharedPreferences().getChecked<qint64>(kOnboardingStep).value_or(0));
}

void UserProfileService::setOnboardingStep(int step) { requireProfileSaved(sharedPreferences().setInt(kOnboardingStep, step)); }

std::optional<QString> UserProfileService::getGender() const { return sharedPreferences().getChecked<QString>(kGender); }

void UserProfileService::setGender(const QString &gender) { requireProfileSaved(sharedPreferences().setString(kGender, gender)); }

// An absent gender compares unequal to the text, so the answer is then false.
bool UserProfileService::isFemale() const { return getGender() == QStringLiteral("female"); }

bool UserProfileService::isCycleTrackingEnabled() const
{
    return sharedPreferences().getChecked<bool>(kCycleTracking).value_or(false);
}

void UserProfileService::setCycleTrackingEnabled(bool enabled) { requireProfileSaved(sharedPreferences().setBool(kCycleTracking, enabled)); }

bool UserProfileService::isStreakTrackingEnabled() const
{
    // Only a stored false turns this off, unlike the other switches, which need a stored true to
    // be on.
    return sharedPreferences().getChecked<bool>(kStreakTracking).value_or(true);
}

void UserProfileService::setStreakTrackingEnabled(bool enabled)
{
    requireProfileSaved(sharedPreferences().setBool(kStreakTracking, enabled));
}

bool UserProfileService::isFoundingMember() const
{
    return sharedPreferences().getChecked<bool>(kFoundingMember).value_or(false);
}

QCoro::Task<bool> UserProfileService::fetchFoundingMemberStatus()
{
    try {
        const auto user = backend().currentUser();
        if (!user)
            co_return false;
        QCoro::Task<std::optional<QJsonObject>> asking = backend()
                                                             .from(QStringLiteral("profiles"))
                                                             .select(QStringLiteral("is_founding_member"))
                                                             .eq(QStringLiteral("id"), user->id)
                                                             .maybeSingle();
        const std::optional<QJsonObject> row = co_await asking;
        // No row, a missing flag and a flag that is not a JSON boolean all count as false, and
        // that false replaces the cached value.
        const bool founding = row && row->value(kFoundingMember).isBool() && row->value(kFoundingMember).toBool();
        // A failed save throws into the handler below, so the caller then gets the cached value
        // rather than the fresh one.
        requireProfileSaved(sharedPreferences().setBool(kFoundingMember, founding));
        co_return founding;
    } catch (...) {
        debugPrint(QStringLiteral("Error fetching founding member status: ")
                   + describeException(std::current_exception()));
    }
    bool cached = false;
    // Reading the cache can throw as well, for instance on a value of another type; false is then
    // the answer.
    try {
        cached = isFoundingMember();
    } catch (...) {
    }
    co_return cached;
}
