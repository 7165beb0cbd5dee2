#include "ui/features/social/view_models/buddy_link_card_model.h"

#include "data/repositories/social/buddy_repository.h"
#include "ui/features/social/services/contact_picker.h"
#include "ui/features/social/view_models/contact_actions.h"
#include "utils/guarded.h"
#include "ui/core/navigation/phone_navigator.h"
#include "ui/core/navigation/phone_routes.h"

// Every step that awaits checks afterwards that the card is still there: the
// list may be rebuilt while a label loads or a dialog is open.

namespace {

std::optional<QString> nonBlank(const std::optional<QString> &text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

BuddyLinkCardModel::BuddyLinkCardModel(BuddyLink link, std::shared_ptr<BuddyRepository> repository,
                                       std::shared_ptr<ContactPicker> picker, QObject *parent)
    : QObject(parent), m_link(std::move(link)), m_repository(std::move(repository)), m_picker(std::move(picker)),
      m_actions(new ContactActions([this]() { return ensurePhoneNumber(); }, [this]() { return messageText(); }, this))
{
}

QString BuddyLinkCardModel::title() const
{
    if (const auto nickname = nonBlank(m_nickname))
        return *nickname;
    if (const auto name = nonBlank(m_displayName))
        return *name;
    return QStringLiteral("Buddy");
}

QString BuddyLinkCardModel::formatDate(const QDateTime &moment)
{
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

QString BuddyLinkCardModel::messageText() const
{
    const std::optional<QString> name = m_nickname ? m_nickname : m_displayName;
    QString text = QStringLiteral("Salaam");
    if (name)
        text += QLatin1Char(' ') + *name;
    return text + QStringLiteral("! Just a gentle reminder to catch your prayers today 🤲");
}

void BuddyLinkCardModel::start()
{
    if (m_started)
        return;
    m_started = true;
    spawnGuarded(QStringLiteral("buddy nickname"), loadNickname());
    spawnGuarded(QStringLiteral("buddy name"), loadDisplayName());
    spawnGuarded(QStringLiteral("buddy phone"), loadPhone());
}

QCoro::Task<> BuddyLinkCardModel::load()
{
    m_started = true;
    QCoro::Task<> nickname = loadNickname();
    co_await std::move(nickname);
    QCoro::Task<> name = loadDisplayName();
    co_await std::move(name);
    QCoro::Task<> phone = loadPhone();
    co_await std::move(phone);
}

QCoro::Task<> BuddyLinkCardModel::loadNickname()
{
    QPointer<BuddyLinkCardModel> alive(this);
    auto repository = m_repository;
    std::optional<QString> nickname;
    try {
        QCoro::Task<std::optional<QString>> reading = repository->getNickname(m_link);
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

QCoro::Task<> BuddyLinkCardModel::loadDisplayName()
{
    QPointer<BuddyLinkCardModel> alive(this);
    auto repository = m_repository;
    QCoro::Task<std::optional<QString>> reading = repository->getBuddyDisplayName(m_link);
    const std::optional<QString> name = co_await std::move(reading);
    if (!alive)
        co_return;
    m_displayName = name;
    emit changed();
}

QCoro::Task<> BuddyLinkCardModel::loadPhone()
{
    QPointer<BuddyLinkCardModel> alive(this);
    auto repository = m_repository;
    std::optional<QString> phone;
    try {
        QCoro::Task<std::optional<QString>> reading = repository->getPhoneNumber(m_link);
        phone = co_await std::move(reading);
    } catch (...) {
        // Without it the buttons ask for a number.
        co_return;
    }
    if (!alive)
        co_return;
    m_phone = phone;
}

void BuddyLinkCardModel::openRename() { spawnGuarded(QStringLiteral("buddy rename"), renameFromDialog()); }

QCoro::Task<> BuddyLinkCardModel::renameFromDialog()
{
    QPointer<BuddyLinkCardModel> alive(this);
    QCoro::Task<PhoneNavigator::Result> showing =
        PhoneNavigator::instance().showDialog(QStringLiteral("BuddyRenameDialog"), {{QStringLiteral("nickname"), nicknameText()}});
    const PhoneNavigator::Result result = co_await std::move(showing);
    if (!alive || !result || !result->isValid())
        co_return;
    QCoro::Task<> renaming = rename(result->toString());
    co_await std::move(renaming);
}

QCoro::Task<> BuddyLinkCardModel::rename(QString text)
{
    QPointer<BuddyLinkCardModel> alive(this);
    auto repository = m_repository;
    QCoro::Task<> saving = repository->setNickname(m_link, text);
    co_await std::move(saving);
    if (!alive)
        co_return;
    m_nickname = nonBlank(text.trimmed());
    emit changed();
}

QCoro::Task<std::optional<QString>> BuddyLinkCardModel::ensurePhoneNumber()
{
    // A copy: QCoro moves from a non-const lvalue that is co_returned, and
    // the next tap would find the number gone.
    if (m_phone) {
        const std::optional<QString> known = m_phone;
        co_return known;
    }
    QPointer<BuddyLinkCardModel> alive(this);
    auto picker = m_picker;
    auto repository = m_repository;
    const BuddyLink link = m_link;
    QCoro::Task<PermissionStatus> asking = picker->requestAccess();
    const PermissionStatus status = co_await std::move(asking);
    if (status != PermissionStatus::Granted && status != PermissionStatus::Limited)
        co_return std::nullopt;
    if (!alive)
        co_return std::nullopt;
    QCoro::Task<std::optional<QString>> picking = picker->pickPhone();
    const std::optional<QString> picked = co_await std::move(picking);
    const QString number = picked.value_or(QString()).trimmed();
    if (number.isEmpty())
        co_return std::nullopt;
    QCoro::Task<> saving = repository->setPhoneNumber(link, number);
    co_await std::move(saving);
    if (alive)
        m_phone = number;
    co_return number;
}

MIQVERA_PHONE_ROUTE(Dialog, "BuddyRenameDialog", "qrc:/Miqvera/ui/features/social/views/BuddyRenameDialog.qml")
