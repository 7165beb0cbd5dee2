/*
 * Keeps the calendar link as one named secret, in UTF-8. A failed read counts as no link, while a
 * SecretStoreError during a write becomes a CalendarLinkStoreError with a sentence for the user.
 */
#include "data/services/calendar/calendar_link_store.h"

#include <QStringDecoder>

#include "secrets/secret_store.h"

const QString SecretCalendarLinkStore::kSecretName = QStringLiteral("smart_reminders_calendar_link");
const QByteArray SecretCalendarLinkStore::kEntropy = QByteArrayLiteral("Miqvera.calendar-link.v1/7Qe2Lx9Pwd");
// The terminating zero is not counted, so an edit that changes the 35 bytes stops the build.
static_assert(sizeof("Miqvera.calendar-link.v1/7Qe2Lx9Pwd") - 1 == 35);

QCoro::Task<std::optional<QString>> SecretCalendarLinkStore::read()
{
    std::optional<QString> link;
    try {
        const auto bytes = co_await m_secrets->read(kSecretName);
        if (bytes) {
            // Stateless makes a character cut off at the end of the bytes an error; otherwise it
            // would be held back for a next chunk and hasError would miss it.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = utf8.decode(*bytes);
            if (!utf8.hasError() && !text.isEmpty())
                link = text;
        }
    } catch (...) {
        // A link that cannot be read back is answered like one never stored.
        link.reset();
    }
    co_return link;
}

QCoro::Task<void> SecretCalendarLinkStore::write(QString link)
{
    try {
        co_await m_secrets->write(kSecretName, link.toUtf8());
    } catch (const SecretStoreError &error) {
        if (error.reason() == SecretStoreError::Reason::noKeyring)
            throw CalendarLinkStoreError("No keyring is available to keep the calendar link safely.");
        if (error.reason() == SecretStoreError::Reason::protectFailed)
            throw CalendarLinkStoreError("Windows could not protect the calendar link.");
        throw CalendarLinkStoreError("The calendar link could not be stored.");
    }
}

QCoro::Task<void> SecretCalendarLinkStore::clear() { co_await m_secrets->clear(kSecretName); }

std::shared_ptr<CalendarLinkStore> createCalendarLinkStore()
{
    return std::make_shared<SecretCalendarLinkStore>(createSecretStore(SecretCalendarLinkStore::kEntropy));
}
