/*
 * Loads one family with its members and today's prayer marks, keeps a card object per member, and
 * runs the admin and leave actions. Menu choices start coroutines that ask for confirmation or
 * text where needed, call the repository through runFamilyOperation() or runMemberOperation(), and
 * show a snack on failure. Those two helpers report success as a bool and leave the cause in
 * m_error, which must be read before another operation or load clears it. After a change the data
 * is read again through load(), except that leaving or deleting asks the screen to close.
 */
#include "ui/features/social/view_models/family_view_model.h"

#include <QQuickItem>
#include <QSet>

#include <algorithm>

#include "backend/backend_client.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/user_action.h"
#include "ui/features/social/services/contact_picker.h"
#include "ui/features/social/view_models/family_member_card_model.h"
#include "ui/features/social/view_models/social_pages.h"
#include "ui/features/social/view_models/social_snacks.h"
#include "utils/clock.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "widgets/app_dialog.h"

// Every continuation after an await checks that the dashboard is still
// there before it changes anything on screen.

FamilyViewModel::FamilyViewModel(QObject *parent)
    : FamilyViewModel(sl.get<FamilyRepository>(), sl.get<ContactPicker>(), nullptr, parent)
{
}

// A null clock selects the system clock. A clock passed in is not owned and must outlive the
// dashboard.
FamilyViewModel::FamilyViewModel(std::shared_ptr<FamilyRepository> repository, std::shared_ptr<ContactPicker> picker,
                                 const Clock *clock, QObject *parent)
    : QObject(parent), m_repository(std::move(repository)), m_picker(std::move(picker)),
      m_clock(clock ? clock : &SystemClock::instance())
{
}

// Setting the id stores and announces it but loads nothing; load() reads whichever id is set when
// it starts.
void FamilyViewModel::setFamilyId(const QString &id)
{
    if (id == m_familyId)
        return;
    m_familyId = id;
    emit changed();
}

std::optional<QString> FamilyViewModel::selfId() const { return m_repository->currentUserId(); }

QString FamilyViewModel::title() const { return m_family ? m_family->name : QStringLiteral("Family"); }

// The answer comes from the last loaded member list, so it is false before the first load, when
// nobody is signed in, and when the user is not among the members.
bool FamilyViewModel::isAdmin() const
{
    const std::optional<QString> self = selfId();
    if (!self)
        return false;
    return std::any_of(m_members.begin(), m_members.end(), [&](const FamilyMember &member) {
        return member.userId == *self && member.role == FamilyRole::admin;
    });
}

// chooseFamilyMenuItem() compares against these exact texts, so both places must change together.
QStringList FamilyViewModel::familyMenuItems() const
{
    if (isAdmin())
        return {QStringLiteral("Rename Family"), QStringLiteral("Delete Family"), QStringLiteral("Leave Family")};
    return {QStringLiteral("Leave Family")};
}

QList<QObject *> FamilyViewModel::cards() const
{
    QList<QObject *> out;
    for (FamilyMemberCardModel *card : m_cards)
        out << card;
    return out;
}

void FamilyViewModel::reload() { spawnGuarded(QStringLiteral("family dashboard"), load()); }

QCoro::Task<> FamilyViewModel::load()
{
    QPointer<FamilyViewModel> alive(this);
    auto repository = m_repository;
    // The id is copied once so that the awaited reads concern the same family even if
    // setFamilyId() runs between them.
    const QString familyId = m_familyId;
    m_loading = true;
    m_error = nullptr;
    emit changed();
    spawnGuarded(QStringLiteral("family display name"), repository->syncOwnDisplayName());
    // An empty optional is a valid answer from getFamily(), so a separate flag tells "no such
    // family", which clears m_family, from a read that threw, which leaves it alone.
    bool familyRead = false;
    std::optional<Family> family;
    std::optional<QList<FamilyMember>> members;
    std::optional<FamilyTodayStatus> status;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<Family>> readingFamily = repository->getFamily(familyId);
        const std::optional<Family> readFamily = co_await std::move(readingFamily);
        family = readFamily;
        familyRead = true;
        QCoro::Task<QList<FamilyMember>> readingMembers = repository->getFamilyMembers(familyId);
        members = co_await std::move(readingMembers);
        // The status read needs the member ids, so it must come after the member read. A throw in
        // an earlier read skips the later ones.
        QStringList ids;
        for (const FamilyMember &member : *members)
            ids << member.userId;
        QCoro::Task<FamilyTodayStatus> readingStatus = repository->getTodayStatus(ids);
        status = co_await std::move(readingStatus);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    // What loaded stays; the rest keeps its previous value.
    if (familyRead)
        m_family = family;
    if (members)
        m_members = *members;
    if (status)
        m_todayStatus = *status;
    // If only the status read throws, the name and members are new, the marks stay as they were
    // and the error is set.
    m_error = failure;
    // Only a load in which each read succeeded counts. The flag is not reset, so later failures
    // leave loadFailed false and the screen keeps its content.
    if (!failure)
        m_loaded = true;
    m_loadFailed = !m_loaded;
    // The cards are built from m_members and m_todayStatus, so this has to follow their
    // assignment. It also runs after a failure, because part of the data may have arrived.
    rebuildCards();
    m_loading = false;
    emit changed();
}

// Rebuilds the card list in member order while reusing existing card objects, so labels a card has
// already loaded are kept.
void FamilyViewModel::rebuildCards()
{
    const std::optional<QString> self = selfId();
    const bool admin = isAdmin();
    const QDate today = m_clock->now().date();
    QList<FamilyMemberCardModel *> cards;
    QSet<QString> shown;
    for (const FamilyMember &member : m_members) {
        // With nobody signed in, the empty optional equals no user id and no card is marked as
        // self. A member without a status entry gets an empty map, which shows as nothing done.
        FamilyMemberCardModel::Facts facts{member, m_todayStatus.value(member.userId), self == member.userId, admin,
                                           today};
        // An unknown user id yields a null pointer, which leads to a new card below.
        FamilyMemberCardModel *card = m_cardsByUser.value(member.userId);
        if (card) {
            card->setFacts(std::move(facts));
        } else {
            card = new FamilyMemberCardModel(m_familyId, std::move(facts), m_repository, m_picker, this);
            // A member who leaves drops out of m_cards but stays in this hash, so the same card
            // returns if they rejoin. The cards are children of the dashboard and are destroyed
            // with it.
            m_cardsByUser.insert(member.userId, card);
        }
        cards << card;
    }
    m_cards = cards;
    emit cardsChanged();
}

// The name matters to Rename alone. There is no reload here: leaving and deleting close the
// dashboard, and renameFromDialog() loads by itself.
QCoro::Task<bool> FamilyViewModel::runFamilyOperation(Operation operation, QString name)
{
    QPointer<FamilyViewModel> alive(this);
    auto repository = m_repository;
    const QString familyId = m_familyId;
    m_error = nullptr;
    try {
        QCoro::Task<> running = operation == Operation::Leave    ? repository->leaveFamily(familyId)
                                : operation == Operation::Delete ? repository->deleteFamily(familyId)
                                                                 : repository->renameFamily(familyId, name);
        co_await std::move(running);
        co_return true;
    } catch (...) {
        // The caller gets false either way, but the error can be stored only while the dashboard
        // exists.
        if (alive) {
            m_error = std::current_exception();
            emit changed();
        }
    }
    co_return false;
}

QCoro::Task<bool> FamilyViewModel::leaveFamily()
{
    QCoro::Task<bool> running = runFamilyOperation(Operation::Leave, {});
    co_return co_await std::move(running);
}

QCoro::Task<bool> FamilyViewModel::deleteFamily()
{
    QCoro::Task<bool> running = runFamilyOperation(Operation::Delete, {});
    co_return co_await std::move(running);
}

QCoro::Task<bool> FamilyViewModel::rename(QString name)
{
    QCoro::Task<bool> running = runFamilyOperation(Operation::Rename, name);
    co_return co_await std::move(running);
}

// Any procedure other than "remove" or "promote" runs demoteAdmin(), so callers must spell these
// two exactly.
QCoro::Task<bool> FamilyViewModel::runMemberOperation(QString procedure, QString userId)
{
    QPointer<FamilyViewModel> alive(this);
    auto repository = m_repository;
    const QString familyId = m_familyId;
    m_error = nullptr;
    try {
        QCoro::Task<> running = procedure == QLatin1String("remove")    ? repository->removeMember(familyId, userId)
                                : procedure == QLatin1String("promote") ? repository->promoteMember(familyId, userId)
                                                                        : repository->demoteAdmin(familyId, userId);
        co_await std::move(running);
    } catch (...) {
        if (alive) {
            m_error = std::current_exception();
            emit changed();
        }
        co_return false;
    }
    // The result speaks for the operation, not for this reload: load() catches its own read
    // failures, so true can come together with a set m_error.
    if (alive) {
        QCoro::Task<> loading = load();
        co_await std::move(loading);
    }
    co_return true;
}

QCoro::Task<bool> FamilyViewModel::removeMember(QString userId)
{
    QCoro::Task<bool> running = runMemberOperation(QStringLiteral("remove"), userId);
    co_return co_await std::move(running);
}

QCoro::Task<bool> FamilyViewModel::promoteMember(QString userId)
{
    QCoro::Task<bool> running = runMemberOperation(QStringLiteral("promote"), userId);
    co_return co_await std::move(running);
}

QCoro::Task<bool> FamilyViewModel::demoteAdmin(QString userId)
{
    QCoro::Task<bool> running = runMemberOperation(QStringLiteral("demote"), userId);
    co_return co_await std::move(running);
}

void FamilyViewModel::openInvite()
{
    // The count is that of the last load. The snack spells out the limit, so its text must follow
    // kMaxMembers.
    if (isFull()) {
        SocialSnacks::show(QStringLiteral("Family is full (5/5 members)."));
        return;
    }
    user_action::spawn(QStringLiteral("family invite"), inviteThenReload());
}

QCoro::Task<> FamilyViewModel::inviteThenReload()
{
    QCoro::Task<> opening = pushThenReload(this, QStringLiteral("FamilyInviteScreen"),
                                           {{QStringLiteral("familyId"), m_familyId}}, [this]() { return load(); });
    co_await std::move(opening);
}

void FamilyViewModel::openRename() { user_action::spawn(QStringLiteral("family rename"), renameFromDialog()); }

QCoro::Task<> FamilyViewModel::renameFromDialog()
{
    QPointer<FamilyViewModel> alive(this);
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showDialog(
        QStringLiteral("FamilyTextDialog"), {{QStringLiteral("title"), QStringLiteral("Rename family")},
                                             {QStringLiteral("initialText"), m_family ? m_family->name : QString()},
                                             {QStringLiteral("confirmLabel"), QStringLiteral("Save")}});
    const PhoneNavigator::Result result = co_await std::move(showing);
    // Cancelling or entering blanks leaves the name unchanged without a message.
    if (!alive || !result || !result->isValid() || result->toString().trimmed().isEmpty())
        co_return;
    QCoro::Task<bool> renaming = rename(result->toString());
    const bool renamed = co_await std::move(renaming);
    if (!alive)
        co_return;
    // m_error still holds the rename failure here, as no load has run since to clear it.
    if (!renamed) {
        SocialSnacks::show(friendlyFamilyError(m_error));
        co_return;
    }
    // rename() does not touch m_family, so the title changes once this load has read the family
    // again.
    QCoro::Task<> loading = load();
    co_await std::move(loading);
}

void FamilyViewModel::chooseFamilyMenuItem(QQuickItem *context, const QString &item)
{
    // Admin rights are checked again at the moment of choice, because a reload may have changed
    // the role while the menu was open. Leaving is open to every member.
    if (item == QLatin1String("Rename Family") && isAdmin())
        openRename();
    else if (item == QLatin1String("Delete Family") && isAdmin())
        user_action::spawn(QStringLiteral("family delete"), confirmThenClose(context, true));
    else if (item == QLatin1String("Leave Family"))
        user_action::spawn(QStringLiteral("family leave"), confirmThenClose(context, false));
}

// The item is held by QPointer because it can be destroyed while this coroutine is suspended;
// data() then gives null instead of a dangling pointer.
QCoro::Task<> FamilyViewModel::confirmThenClose(QPointer<QQuickItem> context, bool deleting)
{
    QPointer<FamilyViewModel> alive(this);
    QCoro::Task<bool> asking =
        deleting ? AppDialog::confirm(context.data(), QStringLiteral("Delete this family?"),
                                      QStringLiteral("Everyone will lose access. This can't be undone."),
                                      QStringLiteral("Delete"), QStringLiteral("Cancel"), true)
                 : AppDialog::confirm(context.data(), QStringLiteral("Leave this family?"),
                                      QStringLiteral("You'll stop sharing prayer status with them. You'd need a new "
                                                     "invite to rejoin."),
                                      QStringLiteral("Leave"), QStringLiteral("Cancel"), true);
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !alive)
        co_return;
    QCoro::Task<bool> running = deleting ? deleteFamily() : leaveFamily();
    const bool done = co_await std::move(running);
    if (!alive)
        co_return;
    if (!done) {
        SocialSnacks::show(friendlyFamilyError(m_error));
        co_return;
    }
    // This is reached only after the repository call succeeded; a refused question or a failed
    // call leaves the dashboard open.
    emit closeRequested();
}

// The references are valid only during this call, so memberAction() takes its arguments by value
// and keeps its own copies across awaits.
void FamilyViewModel::chooseMemberMenuItem(QQuickItem *context, const QString &userId, const QString &item)
{
    user_action::spawn(QStringLiteral("family member action"), memberAction(context, userId, item));
}

QCoro::Task<> FamilyViewModel::memberAction(QPointer<QQuickItem> context, QString userId, QString item)
{
    QPointer<FamilyMemberCardModel> card = m_cardsByUser.value(userId);
    // Only what the card's own menu offers runs.
    if (!card || !card->menuItems().contains(item))
        co_return;
    QPointer<FamilyViewModel> alive(this);
    // One of the three branches fills this before it is awaited below; the removal branch may
    // return first if the question is declined.
    std::optional<QCoro::Task<bool>> running;
    if (item == QLatin1String(FamilyMemberCardModel::kMakeAdmin)) {
        running.emplace(promoteMember(userId));
    } else if (item == QLatin1String(FamilyMemberCardModel::kRemoveAdmin)) {
        running.emplace(demoteAdmin(userId));
    } else {
        // Given the menu check above, the one label left for this branch is Remove from Family. It
        // is also the one action that asks first.
        QCoro::Task<bool> asking = AppDialog::confirm(
            context.data(), QStringLiteral("Remove ") + card->removalName() + QStringLiteral("?"),
            QStringLiteral("They'll lose access to this family. This can't be undone - they'd need a new invite to "
                           "rejoin."),
            QStringLiteral("Remove"), QStringLiteral("Cancel"), true);
        const bool confirmed = co_await std::move(asking);
        if (!confirmed || !alive || !card)
            co_return;
        running.emplace(removeMember(userId));
    }
    const bool done = co_await std::move(*running);
    // Success needs no message, since runMemberOperation() has already reloaded the cards.
    if (!alive || !card || done)
        co_return;
    SocialSnacks::show(friendlyFamilyError(m_error));
}

MIQVERA_PHONE_ROUTE(Page, "FamilyDashboardScreen", "qrc:/Miqvera/ui/features/social/views/FamilyDashboardScreen.qml")

#include "moc_family_view_model.cpp"
