#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "ui/features/social/view_models/contact_actions.h"

class ContactPicker;

// Where a person's card reads and keeps the labels the user gave them. Each
// reader and writer holds what it needs by value, so a choice made in a
// dialog or picker is stored even when the card has gone meanwhile.
struct ContactCardLabels {
    using Reader = std::function<QCoro::Task<std::optional<QString>>()>;
    using Writer = std::function<QCoro::Task<>(QString)>;
    Reader nickname;
    Reader displayName;
    Reader phone;
    Writer setNickname;
    Writer setPhone;
};

// What a buddy's and a family member's card share: the nickname, profile
// name and phone number, each loaded once and shown as it arrives; the
// greeting and the number behind the contact buttons; renaming through a
// dialog. Every step that awaits checks afterwards that the card is still
// there.
class ContactCardModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(ContactActions *actions READ actions CONSTANT)

public:
    ContactCardModel(ContactCardLabels labels, std::shared_ptr<ContactPicker> picker, QString logName,
                     QObject *parent = nullptr);

    ContactActions *actions() const { return m_actions; }
    std::optional<QString> phone() const { return m_phone; }
    // "Salaam", the nickname or else the profile name when known, and the
    // reminder.
    QString messageText() const;

    // The three labels, each shown as it arrives.
    Q_INVOKABLE void start();
    QCoro::Task<> load();
    // Stores the nickname (an empty one removes it) and shows it.
    QCoro::Task<> rename(QString text);
    // The stored number, else one picked from the contacts (then stored).
    QCoro::Task<std::optional<QString>> ensurePhoneNumber();

signals:
    void changed();

protected:
    // The rename dialog of the route with args; any answer is stored.
    QCoro::Task<> renameThrough(QString route, QVariantMap args);

    std::optional<QString> m_nickname;
    std::optional<QString> m_displayName;

private:
    QCoro::Task<> loadNickname();
    QCoro::Task<> loadDisplayName();
    QCoro::Task<> loadPhone();

    ContactCardLabels m_labels;
    std::shared_ptr<ContactPicker> m_picker;
    QString m_logName;
    std::optional<QString> m_phone;
    ContactActions *m_actions;
    bool m_started = false;
};
