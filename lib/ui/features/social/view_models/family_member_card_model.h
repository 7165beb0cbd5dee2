#pragma once

#include <QDate>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "data/repositories/social/family_records.h"
#include "ui/features/social/view_models/contact_card_model.h"

class ContactPicker;
class FamilyRepository;

// One member's card on the family dashboard: the shown name (the user's
// nickname for them, else their profile name, else "You" or "Family
// member"), the role line, which admin actions its menu offers, today's
// marks and the greeting and number its contact buttons use. The dashboard
// keeps one card per user id, so what a card has loaded survives reloads.
class FamilyMemberCardModel : public ContactCardModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by FamilyViewModel")
    Q_PROPERTY(QString userId READ userId CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool isAdminRole READ isAdminRole NOTIFY changed)
    Q_PROPERTY(QStringList menuItems READ menuItems NOTIFY changed)
    Q_PROPERTY(QVariantList statusCells READ statusCells NOTIFY changed)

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
    // The name the removal question uses.
    QString removalName() const;

    void setFacts(Facts facts);

    // The five prayers in order, each {label, done}; Dhuhr reads "Jummah"
    // on a Friday.
    static QVariantList statusCellsFor(const QMap<QString, bool> &today, QDate date);

    // The nickname dialog, then rename().
    Q_INVOKABLE void openRename();

private:
    Facts m_facts;
};
