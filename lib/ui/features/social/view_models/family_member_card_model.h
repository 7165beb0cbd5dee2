#pragma once

#include <QDate>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "data/repositories/social/family_records.h"
#include "ui/features/social/view_models/contact_actions.h"

class ContactPicker;
class FamilyRepository;

// One member's card on the family dashboard: the shown name (the user's
// nickname for them, else their profile name, else "You" or "Family
// member"), the role line, which admin actions its menu offers, today's
// marks and the greeting and number its contact buttons use. The dashboard
// keeps one card per user id, so what a card has loaded survives reloads.
class FamilyMemberCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by FamilyViewModel")
    Q_PROPERTY(QString userId READ userId CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool isAdminRole READ isAdminRole NOTIFY changed)
    Q_PROPERTY(QStringList menuItems READ menuItems NOTIFY changed)
    Q_PROPERTY(QVariantList statusCells READ statusCells NOTIFY changed)
    Q_PROPERTY(ContactActions *actions READ actions CONSTANT)

public:
    static constexpr auto kMakeAdmin = "Make Admin";
    static constexpr auto kRemoveAdmin = "Remove Admin";
    static constexpr auto kRemoveFromFamily = "Remove from Family";

    // What the card is given by its dashboard at each load.
    struct Facts {
        FamilyMember member;
        QMap<QString, bool> today;
        bool isSelf = false;
        bool viewerIsAdmin = false;
        QDate date;
    };

    FamilyMemberCardModel(QString familyId, Facts facts, std::shared_ptr<FamilyRepository> repository,
                          std::shared_ptr<ContactPicker> picker, QObject *parent = nullptr);

    QString userId() const { return m_facts.member.userId; }
    QString title() const;
    QString subtitle() const;
    bool isAdminRole() const { return m_facts.member.role == FamilyRole::admin; }
    QStringList menuItems() const;
    QVariantList statusCells() const;
    ContactActions *actions() const { return m_actions; }
    QString messageText() const;
    // The name the removal question uses.
    QString removalName() const;

    void setFacts(Facts facts);

    // The five prayers in order, each {label, done}; Dhuhr reads "Jummah"
    // on a Friday.
    static QVariantList statusCellsFor(const QMap<QString, bool> &today, QDate date);

    // The three labels, each shown as it arrives.
    Q_INVOKABLE void start();
    QCoro::Task<> load();
    // The nickname dialog, then rename().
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

    QString m_familyId;
    Facts m_facts;
    std::shared_ptr<FamilyRepository> m_repository;
    std::shared_ptr<ContactPicker> m_picker;
    std::optional<QString> m_nickname;
    std::optional<QString> m_displayName;
    std::optional<QString> m_phone;
    ContactActions *m_actions;
    bool m_started = false;
};
