/*
 * Turns one member's facts and loaded labels into the name, role line, menu entries and prayer
 * cells of a card. The base class receives callbacks for reading and writing the labels, while the
 * dashboard supplies the facts and replaces them through setFacts(). The displayed values are
 * worked out at each read, so emitting changed() is enough to bring them up to date.
 */
#include "ui/features/social/view_models/family_member_card_model.h"

#include <QVariantMap>

#include "data/repositories/social/contact_label_store.h"
#include "data/repositories/social/family_repository.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "utils/guarded.h"
#include "utils/prayer_utils.h"

namespace family_card_detail {

// The callbacks copy the ids and the shared pointer, so they stay usable after the constructor's
// arguments are gone. Their order must match the fields of ContactCardLabels. Nickname and phone
// are read per family and user, but written by user id alone.
ContactCardLabels labelsOf(const QString &familyId, const QString &userId,
                           const std::shared_ptr<FamilyRepository> &repository)
{
    return {
        [familyId, userId, repository]() { return repository->getMemberNickname(familyId, userId); },
        [userId, repository]() { return repository->getDisplayName(userId); },
        [familyId, userId, repository]() { return repository->getMemberPhone(familyId, userId); },
        [userId](QString text) { return ContactLabelStore::setNickname(userId, std::move(text)); },
        [userId](QString number) { return ContactLabelStore::setPhone(userId, std::move(number)); },
    };
}

} // namespace family_card_detail

// The base is constructed before m_facts, so labelsOf() reads the user id before the facts are
// moved from.
FamilyMemberCardModel::FamilyMemberCardModel(QString familyId, Facts facts,
                                             std::shared_ptr<FamilyRepository> repository,
                                             std::shared_ptr<ContactPicker> picker, QObject *parent)
    : ContactCardModel(family_card_detail::labelsOf(familyId, facts.member.userId, repository), std::move(picker),
                       QStringLiteral("family member"), parent),
      m_facts(std::move(facts))
{
}

void FamilyMemberCardModel::setFacts(Facts facts)
{
    m_facts = std::move(facts);
    emit changed();
}

QString FamilyMemberCardModel::title() const
{
    if (m_nickname)
        return *m_nickname;
    if (m_displayName)
        return *m_displayName;
    return m_facts.isSelf ? QStringLiteral("You") : QStringLiteral("Family member");
}

QString FamilyMemberCardModel::subtitle() const
{
    return isAdminRole() ? QStringLiteral("Admin · tap to rename") : QStringLiteral("Member · tap to rename");
}

// For an admin viewer, a plain member's card offers Make Admin and Remove from Family, another
// admin's offers Remove Admin and Remove from Family, and the viewer's own offers nothing. Other
// viewers get an empty list, which also makes FamilyViewModel::memberAction() refuse the action.
QStringList FamilyMemberCardModel::menuItems() const
{
    QStringList items;
    if (!m_facts.viewerIsAdmin)
        return items;
    if (!isAdminRole())
        items << QString::fromLatin1(kMakeAdmin);
    if (isAdminRole() && !m_facts.isSelf)
        items << QString::fromLatin1(kRemoveAdmin);
    if (!m_facts.isSelf)
        items << QString::fromLatin1(kRemoveFromFamily);
    return items;
}

QVariantList FamilyMemberCardModel::statusCellsFor(const QMap<QString, bool> &today, QDate date)
{
    QVariantList cells;
    // The date affects the label only; the mark is looked up under the fixed prayer name. A prayer
    // missing from the map counts as not done, so a map holding just Fajr as true gives one done
    // cell and four open ones.
    for (const QString &prayer : {QStringLiteral("Fajr"), QStringLiteral("Dhuhr"), QStringLiteral("Asr"),
                                  QStringLiteral("Maghrib"), QStringLiteral("Isha")})
        cells << QVariantMap{{QStringLiteral("label"), PrayerUtils::getPrayerDisplayName(prayer, date)},
                             {QStringLiteral("done"), today.value(prayer, false)}};
    return cells;
}

QVariantList FamilyMemberCardModel::statusCells() const { return statusCellsFor(m_facts.today, m_facts.date); }

// This follows title() except for the last fallback, which has to fit into the question "Remove
// this member?".
QString FamilyMemberCardModel::removalName() const
{
    if (m_nickname)
        return *m_nickname;
    if (m_displayName)
        return *m_displayName;
    return QStringLiteral("this member");
}

void FamilyMemberCardModel::openRename()
{
    // The field starts empty when there is no nickname, even if the card is showing a profile
    // name.
    user_action::spawn(QStringLiteral("family nickname"),
                 renameThrough(QStringLiteral("FamilyTextDialog"),
                               {{QStringLiteral("title"), QStringLiteral("Name this member")},
                                {QStringLiteral("initialText"), m_nickname.value_or(QString())},
                                {QStringLiteral("hint"), QStringLiteral("e.g. Dad")},
                                {QStringLiteral("confirmLabel"), QStringLiteral("Save")}}));
}

MIQVERA_PHONE_ROUTE(Dialog, "FamilyTextDialog", "qrc:/Miqvera/ui/features/social/views/FamilyTextDialog.qml")

#include "moc_family_member_card_model.cpp"
