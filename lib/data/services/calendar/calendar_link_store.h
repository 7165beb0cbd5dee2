#pragma once

#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

class SecretStore;

// The link could not be kept safely; nothing was stored. The message is
// shown to the user and never holds the link.
class CalendarLinkStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps the user's private calendar link so that only the same user can read
// it back.
class CalendarLinkStore {
public:
    virtual ~CalendarLinkStore() = default;
    // None when no link is stored or it cannot be read back.
    virtual QCoro::Task<std::optional<QString>> read() = 0;
    // Throws CalendarLinkStoreError.
    virtual QCoro::Task<void> write(QString link) = 0;
    virtual QCoro::Task<void> clear() = 0;
};

// The link as the secret "smart_reminders_calendar_link" of a secret store.
class SecretCalendarLinkStore : public CalendarLinkStore {
public:
    explicit SecretCalendarLinkStore(std::shared_ptr<SecretStore> secrets) : m_secrets(std::move(secrets)) {}

    QCoro::Task<std::optional<QString>> read() override;
    QCoro::Task<void> write(QString link) override;
    QCoro::Task<void> clear() override;

    static const QString kSecretName;
    // Mixed into the Windows protection of the link; links stored by earlier
    // builds must stay readable, so it never changes.
    static const QByteArray kEntropy;

private:
    std::shared_ptr<SecretStore> m_secrets;
};

// The calendar-link store of this platform.
std::shared_ptr<CalendarLinkStore> createCalendarLinkStore();
