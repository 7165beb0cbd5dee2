#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "data/repositories/social/buddy_records.h"
#include "ui/features/social/view_models/contact_actions.h"

class BuddyRepository;
class ContactPicker;

// One buddy's card: its title from the nickname the user gave, else the
// buddy's profile name, else "Buddy"; the date the link was made; the
// greeting and the number its contact buttons use.
class BuddyLinkCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by BuddyViewModel")
    Q_PROPERTY(QString linkId READ linkId CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString nickname READ nicknameText NOTIFY changed)
    Q_PROPERTY(ContactActions *actions READ actions CONSTANT)

public:
    BuddyLinkCardModel(BuddyLink link, std::shared_ptr<BuddyRepository> repository,
                       std::shared_ptr<ContactPicker> picker, QObject *parent = nullptr);

    const BuddyLink &link() const { return m_link; }
    QString linkId() const { return m_link.id; }
    QString title() const;
    QString subtitle() const;
    QString nicknameText() const { return m_nickname.value_or(QString()); }
    std::optional<QString> phone() const { return m_phone; }
    ContactActions *actions() const { return m_actions; }

    // "Mar 5, 2026": the link's date on the backend's calendar.
    static QString formatDate(const QDateTime &moment);
    QString messageText() const;

    // The three labels, each shown as it arrives.
    Q_INVOKABLE void start();
    QCoro::Task<> load();
    // The rename dialog, then rename().
    Q_INVOKABLE void openRename();
    QCoro::Task<> rename(QString text);
    // The stored number, else one picked from the contacts (then stored).
    QCoro::Task<std::optional<QString>> ensurePhoneNumber();

signals:
    void changed();

private:
    QCoro::Task<> loadNickname();
    QCoro::Task<> loadDisplayName();
    QCoro::Task<> loadPhone();
    QCoro::Task<> renameFromDialog();

    BuddyLink m_link;
    std::shared_ptr<BuddyRepository> m_repository;
    std::shared_ptr<ContactPicker> m_picker;
    std::optional<QString> m_nickname;
    std::optional<QString> m_displayName;
    std::optional<QString> m_phone;
    ContactActions *m_actions;
    bool m_started = false;
};
