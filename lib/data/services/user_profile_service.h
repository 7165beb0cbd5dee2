#pragma once

#include <QString>

#include <QCoroTask>

#include <optional>

class BackendClient;

// The few facts about the user that the rest of the application consults,
// each one key of the preferences store, read or written on every call (no
// state is kept here). A failing store passes its error on, and so does a key
// holding a value of another type (PreferenceTypeError): it is never taken
// for the default.
class UserProfileService {
public:
    // backend: where the founding-member flag is asked (the process's
    // client when null).
    explicit UserProfileService(BackendClient *backend = nullptr) : m_backend(backend) {}
    virtual ~UserProfileService() = default;

    // "onboarding_step", 0 when absent; above 5 the onboarding is finished.
    virtual int getOnboardingStep() const;
    virtual void setOnboardingStep(int step);
    // "user_gender" as stored ("male", "female"), none when absent.
    virtual std::optional<QString> getGender() const;
    virtual void setGender(const QString &gender);
    // The stored gender is exactly "female".
    virtual bool isFemale() const;
    // "cycle_tracking_enabled", off when absent.
    virtual bool isCycleTrackingEnabled() const;
    virtual void setCycleTrackingEnabled(bool enabled);
    // "streak_tracking_enabled", on when absent.
    virtual bool isStreakTrackingEnabled() const;
    virtual void setStreakTrackingEnabled(bool enabled);
    // The cached "is_founding_member", false when absent; no network.
    virtual bool isFoundingMember() const;
    // Asks the backend's `profiles` row of the signed-in user, caches and
    // answers the flag. Signed out: false, the cache untouched. Never
    // throws: on any failure it prints "Error fetching founding member
    // status: " with the error and answers the cached value.
    virtual QCoro::Task<bool> fetchFoundingMemberStatus();

private:
    BackendClient &backend() const;
    BackendClient *m_backend;
};
