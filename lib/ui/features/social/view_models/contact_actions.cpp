/*
 * Turns a tap on "Call" or "Message" into a URL and hands it to the launcher. Both paths first
 * await the phone supplier and stop quietly when it has no number. A call needs only that number;
 * a message also needs region hints to turn it into digits, and then the greeting. The chat
 * address is shared by the whole process, so setting it affects each chat URL built afterwards.
 */
#include "ui/features/social/view_models/contact_actions.h"

#include "data/repositories/social/phone_region_service.h"
#include "data/repositories/social/whatsapp_number.h"
#include "data/services/url_launcher.h"
#include "ui/core/user_action.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

namespace {

// Returned by reference so that setClickToChatBase() can assign through it; the default is set on
// first use.
QString &chatBase()
{
    static QString base = QStringLiteral("https://wa.me");
    return base;
}

} // namespace

ContactActions::ContactActions(PhoneSupplier phone, MessageBuilder message, QObject *parent)
    : QObject(parent), m_phone(std::move(phone)), m_message(std::move(message))
{
}

void ContactActions::setClickToChatBase(const QString &base)
{
    // chatUrl() adds its own slash, so trailing ones are removed here, however many: a base ending
    // in "//" loses both. A base with nothing left goes back to the default.
    QString trimmed = base.trimmed();
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    chatBase() = trimmed.isEmpty() ? QStringLiteral("https://wa.me") : trimmed;
}

QString ContactActions::clickToChatBase() { return chatBase(); }

QUrl ContactActions::chatUrl(const std::optional<QString> &digits, const QString &text)
{
    // Encoding keeps the greeting inside the one parameter: an "&" becomes %26 and can't start
    // another. Without digits the part between the slash and "?text=" is simply empty.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(text));
    return QUrl(chatBase() + QLatin1Char('/') + digits.value_or(QString()) + QStringLiteral("?text=") + encoded,
                QUrl::StrictMode);
}

UrlLauncher &ContactActions::launcher() const { return m_launcher ? *m_launcher : *sl.get<UrlLauncher>(); }

void ContactActions::call() { user_action::spawn(QStringLiteral("contact call"), callNow()); }

void ContactActions::message() { user_action::spawn(QStringLiteral("contact message"), messageNow()); }

QCoro::Task<> ContactActions::callNow()
{
    QCoro::Task<std::optional<QString>> supplying = m_phone();
    const std::optional<QString> number = co_await std::move(supplying);
    if (!number)
        co_return;
    QUrl url;
    // Setting scheme and path apart keeps the number from being parsed as a URL, so a "#" in it
    // stays part of the path instead of starting a fragment.
    url.setScheme(QStringLiteral("tel"));
    url.setPath(*number);
    launcher().openExternal(url);
}

QCoro::Task<> ContactActions::messageNow()
{
    QCoro::Task<std::optional<QString>> supplying = m_phone();
    const std::optional<QString> number = co_await std::move(supplying);
    if (!number)
        co_return;
    QStringList hints;
    // Hints set through setRegionHints() replace those of the region service entirely; the two are
    // not merged.
    if (m_hints) {
        QCoro::Task<QStringList> hinting = m_hints();
        hints = co_await std::move(hinting);
    } else {
        QCoro::Task<QStringList> hinting = PhoneRegionService::regionHints();
        hints = co_await std::move(hinting);
    }
    // The greeting is built only now, after the awaits, so it uses the names known at this moment.
    launcher().openExternal(chatUrl(WhatsAppNumber::digitsFor(*number, hints), m_message()));
}

#include "moc_contact_actions.cpp"
