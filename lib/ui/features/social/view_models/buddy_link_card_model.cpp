/*
 * Shows one buddy link as a card and connects the shared card logic to the buddy repository.
 * labelsOf() turns the link and repository into the readers and writers through which the base
 * class loads and stores the nickname, name and number. The title is worked out from what those
 * readers have delivered so far, so it can change as they finish; the subtitle depends only on the
 * link, which stays fixed.
 */
#include "ui/features/social/view_models/buddy_link_card_model.h"

#include "data/repositories/social/buddy_repository.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "utils/guarded.h"

namespace buddy_card_detail {

// Treats a text of only spaces like a missing one, so "  " falls through to the next name in
// title(). A text that passes is returned untrimmed.
std::optional<QString> nonBlank(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}

// Each closure copies the link and the shared pointer, so it still works after the card is gone.
ContactCardLabels labelsOf(const BuddyLink &link, const std::shared_ptr<BuddyRepository> &repository)
{
    return {
        [link, repository]() { return repository->getNickname(link); },
        [link, repository]() { return repository->getBuddyDisplayName(link); },
        [link, repository]() { return repository->getPhoneNumber(link); },
        [link, repository](QString text) { return repository->setNickname(link, std::move(text)); },
        [link, repository](QString number) { return repository->setPhoneNumber(link, std::move(number)); },
    };
}

} // namespace buddy_card_detail

// The base class is initialised before m_link, so labelsOf() copies the link while it is still
// whole; only then is it moved into the member.
BuddyLinkCardModel::BuddyLinkCardModel(BuddyLink link, std::shared_ptr<BuddyRepository> repository,
                                       std::shared_ptr<ContactPicker> picker, QObject *parent)
    : ContactCardModel(buddy_card_detail::labelsOf(link, repository), std::move(picker), QStringLiteral("buddy"),
                       parent),
      m_link(std::move(link))
{
}

QString BuddyLinkCardModel::title() const
{
    if (const auto nickname = buddy_card_detail::nonBlank(m_nickname))
        return *nickname;
    if (const auto name = buddy_card_detail::nonBlank(m_displayName))
        return *name;
    return QStringLiteral("Buddy");
}

QString BuddyLinkCardModel::formatDate(const QDateTime &moment)
{
    // Fixed English names, so the text doesn't vary with the system locale. month() counts from 1:
    // March is 3 and reads kMonths[2], "Mar".
    static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = moment.date();
    return QStringLiteral("%1 %2, %3")
        .arg(QString::fromLatin1(kMonths[date.month() - 1]))
        .arg(date.day())
        .arg(date.year());
}

QString BuddyLinkCardModel::subtitle() const
{
    return QStringLiteral("Linked ") + formatDate(m_link.createdAt) + QStringLiteral(" · tap to rename");
}

void BuddyLinkCardModel::openRename()
{
    // The dialog is handed the current nickname, or an empty string when there is none.
    user_action::spawn(QStringLiteral("buddy rename"),
                 renameThrough(QStringLiteral("BuddyRenameDialog"), {{QStringLiteral("nickname"), nicknameText()}}));
}

MIQVERA_PHONE_ROUTE(Dialog, "BuddyRenameDialog", "qrc:/Miqvera/ui/features/social/views/BuddyRenameDialog.qml")

#include "moc_buddy_link_card_model.cpp"
