#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "data/repositories/social/buddy_records.h"
#include "ui/features/social/view_models/contact_card_model.h"

class BuddyRepository;
class ContactPicker;

// One buddy's card: its title from the nickname the user gave, else the
// buddy's profile name, else "Buddy"; the date the link was made; the
// greeting and the number its contact buttons use.
class BuddyLinkCardModel : public ContactCardModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by BuddyViewModel")
    Q_PROPERTY(QString linkId READ linkId CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString nickname READ nicknameText NOTIFY changed)

public:
    BuddyLinkCardModel(BuddyLink link, std::shared_ptr<BuddyRepository> repository,
                       std::shared_ptr<ContactPicker> picker, QObject *parent = nullptr);

    const BuddyLink &link() const { return m_link; }
    QString linkId() const { return m_link.id; }
    QString title() const;
    QString subtitle() const;
    QString nicknameText() const { return m_nickname.value_or(QString()); }

    // "Mar 5, 2026": the link's date on the backend's calendar.
    static QString formatDate(const QDateTime &moment);

    // The rename dialog, then rename().
    Q_INVOKABLE void openRename();

private:
    BuddyLink m_link;
};
