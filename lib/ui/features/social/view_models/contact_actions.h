#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class UrlLauncher;

// The "Call" and "Message" buttons of a person's card: both ask the card's
// phone supplier for a number (the stored one, or one the user picks), then
// dial it or open a chat with the card's greeting.
class ContactActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the cards")
public:
    using PhoneSupplier = std::function<QCoro::Task<std::optional<QString>>()>;
    using MessageBuilder = std::function<QString()>;
    using RegionHints = std::function<QCoro::Task<QStringList>()>;

    ContactActions(PhoneSupplier phone, MessageBuilder message, QObject *parent = nullptr);

    // Tests: other launchers and region hints than the process's.
    void setLauncher(std::shared_ptr<UrlLauncher> launcher) { m_launcher = std::move(launcher); }
    void setRegionHints(RegionHints hints) { m_hints = std::move(hints); }

    Q_INVOKABLE void call();
    Q_INVOKABLE void message();
    QCoro::Task<> callNow();
    QCoro::Task<> messageNow();

    // The chat service's address (CLICK_TO_CHAT_URL), "https://wa.me" unless set.
    static void setClickToChatBase(const QString &base);
    static QString clickToChatBase();
    // base/digits?text=<text encoded as a URI component>
    static QUrl chatUrl(const std::optional<QString> &digits, const QString &text);

private:
    UrlLauncher &launcher() const;

    PhoneSupplier m_phone;
    MessageBuilder m_message;
    RegionHints m_hints;
    std::shared_ptr<UrlLauncher> m_launcher;
};
