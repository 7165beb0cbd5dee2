#include "ui/features/social/view_models/family_member_card_model.h"

#include <QPointer>
#include <QVariantMap>

#include "data/repositories/social/contact_label_store.h"
#include "data/repositories/social/family_repository.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/features/social/services/contact_picker.h"
#include "utils/guarded.h"
#include "utils/prayer_utils.h"

// Every step that awaits checks afterwards that the card is still there: the
// dashboard may drop it while a label loads or a dialog is open. What the
// user chose in a dialog or picker is stored all the same.

FamilyMemberCardModel::FamilyMemberCardModel(QString familyId, Facts facts,
                                             std::shared_ptr<FamilyRepository> repository,
                                             std::shared_ptr<ContactPicker> picker, QObject *parent)
    : QObject(parent), m_familyId(std::move(familyId)), m_facts(std::move(facts)), m_repository(std::move(repository)),
      m_picker(std::move(picker)),
      m_actions(new ContactActions([this]() { return ensurePhoneNumber(); }, [this]() { return messageText(); }, this))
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
    for (const QString &prayer : {QStringLiteral("Fajr"), QStringLiteral("Dhuhr"), QStringLiteral("Asr"),
                                  QStringLiteral("Maghrib"), QStringLiteral("Isha")})
        cells << QVariantMap{{QStringLiteral("label"), PrayerUtils::getPrayerDisplayName(prayer, date)},
                             {QStringLiteral("done"), today.value(prayer, false)}};
    return cells;
}

QVariantList FamilyMemberCardModel::statusCells() const { return statusCellsFor(m_facts.today, m_facts.date); }

QString FamilyMemberCardModel::messageText() const
{
    const std::optional<QString> name = m_nickname ? m_nickname : m_displayName;
    QString text = QStringLiteral("Salaam");
    if (name)
        text += QLatin1Char(' ') + *name;
    return text + QStringLiteral("! Just a gentle reminder to catch your prayers today 🤲");
}

QString FamilyMemberCardModel::removalName() const
{
    if (m_nickname)
        return *m_nickname;
    if (m_displayName)
        return *m_displayName;
    return QStringLiteral("this member");
}

void FamilyMemberCardModel::start()
{
    if (m_started)
        return;
    m_started = true;
    spawnGuarded(QStringLiteral("family nickname"), loadNickname());
    spawnGuarded(QStringLiteral("family member name"), loadDisplayName());
    spawnGuarded(QStringLiteral("family member phone"), loadPhone());
}

QCoro::Task<> FamilyMemberCardModel::load()
{
    m_started = true;
    QCoro::Task<> nickname = loadNickname();
    co_await std::move(nickname);
    QCoro::Task<> name = loadDisplayName();
    co_await std::move(name);
    QCoro::Task<> phone = loadPhone();
    co_await std::move(phone);
}

QCoro::Task<> FamilyMemberCardModel::loadNickname()
{
    QPointer<FamilyMemberCardModel> alive(this);
    auto repository = m_repository;
    std::optional<QString> nickname;
    try {
        QCoro::Task<std::optional<QString>> reading = repository->getMemberNickname(m_familyId, userId());
        nickname = co_await std::move(reading);
    } catch (...) {
        // The title falls back to the next name.
        co_return;
    }
    if (!alive)
        co_return;
    m_nickname = nickname;
    emit changed();
}

QCoro::Task<> FamilyMemberCardModel::loadDisplayName()
{
    QPointer<FamilyMemberCardModel> alive(this);
    auto repository = m_repository;
    QCoro::Task<std::optional<QString>> reading = repository->getDisplayName(userId());
    const std::optional<QString> name = co_await std::move(reading);
    if (!alive)
        co_return;
    m_displayName = name;
    emit changed();
}

QCoro::Task<> FamilyMemberCardModel::loadPhone()
{
    QPointer<FamilyMemberCardModel> alive(this);
    auto repository = m_repository;
    std::optional<QString> phone;
    try {
        QCoro::Task<std::optional<QString>> reading = repository->getMemberPhone(m_familyId, userId());
        phone = co_await std::move(reading);
    } catch (...) {
        // Without it the buttons ask for a number.
        co_return;
    }
    if (!alive)
        co_return;
    m_phone = phone;
}

void FamilyMemberCardModel::openRename() { spawnGuarded(QStringLiteral("family nickname"), renameFromDialog()); }

QCoro::Task<> FamilyMemberCardModel::renameFromDialog()
{
    QPointer<FamilyMemberCardModel> alive(this);
    const QString user = userId();
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showDialog(
        QStringLiteral("FamilyTextDialog"), {{QStringLiteral("title"), QStringLiteral("Name this member")},
                                             {QStringLiteral("initialText"), m_nickname.value_or(QString())},
                                             {QStringLiteral("hint"), QStringLiteral("e.g. Dad")},
                                             {QStringLiteral("confirmLabel"), QStringLiteral("Save")}});
    const PhoneNavigator::Result result = co_await std::move(showing);
    if (!result || !result->isValid())
        co_return;
    const QString text = result->toString();
    if (!alive) {
        QCoro::Task<> saving = ContactLabelStore::setNickname(user, text);
        co_await std::move(saving);
        co_return;
    }
    QCoro::Task<> renaming = rename(text);
    co_await std::move(renaming);
}

QCoro::Task<> FamilyMemberCardModel::rename(QString text)
{
    QPointer<FamilyMemberCardModel> alive(this);
    const QString user = userId();
    QCoro::Task<> saving = ContactLabelStore::setNickname(user, text);
    co_await std::move(saving);
    if (!alive)
        co_return;
    const QString trimmed = text.trimmed();
    m_nickname = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    emit changed();
}

QCoro::Task<std::optional<QString>> FamilyMemberCardModel::ensurePhoneNumber()
{
    // A copy: QCoro moves from a non-const lvalue that is co_returned, and
    // the next tap would find the number gone.
    if (m_phone) {
        const std::optional<QString> known = m_phone;
        co_return known;
    }
    QPointer<FamilyMemberCardModel> alive(this);
    auto picker = m_picker;
    const QString user = userId();
    QCoro::Task<PermissionStatus> asking = picker->requestAccess();
    const PermissionStatus status = co_await std::move(asking);
    if (status != PermissionStatus::Granted && status != PermissionStatus::Limited)
        co_return std::nullopt;
    QCoro::Task<std::optional<QString>> picking = picker->pickPhone();
    const std::optional<QString> picked = co_await std::move(picking);
    const QString number = picked.value_or(QString()).trimmed();
    if (number.isEmpty())
        co_return std::nullopt;
    QCoro::Task<> saving = ContactLabelStore::setPhone(user, number);
    co_await std::move(saving);
    if (alive)
        m_phone = number;
    co_return number;
}

MIQVERA_PHONE_ROUTE(Dialog, "FamilyTextDialog", "qrc:/Miqvera/ui/features/social/views/FamilyTextDialog.qml")
