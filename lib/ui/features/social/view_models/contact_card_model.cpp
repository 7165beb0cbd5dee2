/*
 * Holds the nickname, profile name and number of one person and the steps that load, change and
 * use them. Storage is reached only through the reader and writer functions given at construction,
 * so the same code serves different kinds of people. start() launches the three loads side by
 * side, while load() runs them one after another. The contact buttons call back into
 * ensurePhoneNumber() and messageText(). Coroutines copy the functions they need before awaiting,
 * and check a QPointer before writing to the card.
 */
#include "ui/features/social/view_models/contact_card_model.h"

#include <QPointer>

#include "ui/core/navigation/phone_navigator.h"
#include "ui/features/social/services/contact_picker.h"
#include "utils/guarded.h"

// The two callbacks are only stored here and run on a tap, so they read the labels as they are
// then. The actions object is a child of the card and is deleted with it.
ContactCardModel::ContactCardModel(ContactCardLabels labels, std::shared_ptr<ContactPicker> picker, QString logName,
                                   QObject *parent)
    : QObject(parent), m_labels(std::move(labels)), m_picker(std::move(picker)), m_logName(std::move(logName)),
      m_actions(new ContactActions([this]() { return ensurePhoneNumber(); }, [this]() { return messageText(); }, this))
{
}

QString ContactCardModel::messageText() const
{
    // With the nickname "Ali" the text starts "Salaam Ali!"; with neither name known it starts
    // "Salaam!".
    const std::optional<QString> name = m_nickname ? m_nickname : m_displayName;
    QString text = QStringLiteral("Salaam");
    if (name)
        text += QLatin1Char(' ') + *name;
    return text + QStringLiteral("! Just a gentle reminder to catch your prayers today 🤲");
}

void ContactCardModel::start()
{
    if (m_started)
        return;
    // Set before the loads are spawned, so a repeated start() does nothing, even while they are
    // still running.
    m_started = true;
    spawnGuarded(m_logName + QStringLiteral(" nickname"), loadNickname());
    spawnGuarded(m_logName + QStringLiteral(" name"), loadDisplayName());
    spawnGuarded(m_logName + QStringLiteral(" phone"), loadPhone());
}

QCoro::Task<> ContactCardModel::load()
{
    // Marks the labels as loaded for start(), but doesn't check the flag itself: each call to
    // load() reads all three again.
    m_started = true;
    QCoro::Task<> nickname = loadNickname();
    co_await std::move(nickname);
    QCoro::Task<> name = loadDisplayName();
    co_await std::move(name);
    QCoro::Task<> phone = loadPhone();
    co_await std::move(phone);
}

QCoro::Task<> ContactCardModel::loadNickname()
{
    QPointer<ContactCardModel> alive(this);
    // The copy keeps the closure, and the values it captured, alive until the read finishes, even
    // if the card and its m_labels are destroyed.
    const ContactCardLabels::Reader read = m_labels.nickname;
    std::optional<QString> nickname;
    try {
        QCoro::Task<std::optional<QString>> reading = read();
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

QCoro::Task<> ContactCardModel::loadDisplayName()
{
    QPointer<ContactCardModel> alive(this);
    const ContactCardLabels::Reader read = m_labels.displayName;
    QCoro::Task<std::optional<QString>> reading = read();
    const std::optional<QString> name = co_await std::move(reading);
    if (!alive)
        co_return;
    m_displayName = name;
    emit changed();
}

QCoro::Task<> ContactCardModel::loadPhone()
{
    QPointer<ContactCardModel> alive(this);
    const ContactCardLabels::Reader read = m_labels.phone;
    std::optional<QString> phone;
    try {
        QCoro::Task<std::optional<QString>> reading = read();
        phone = co_await std::move(reading);
    } catch (...) {
        // Without it the buttons ask for a number.
        co_return;
    }
    if (!alive)
        co_return;
    // No changed signal here: the number isn't a QML property of this class and is looked up when
    // a button is tapped.
    m_phone = phone;
}

QCoro::Task<> ContactCardModel::renameThrough(QString route, QVariantMap args)
{
    QPointer<ContactCardModel> alive(this);
    const ContactCardLabels::Writer store = m_labels.setNickname;
    QCoro::Task<PhoneNavigator::Result> showing = PhoneNavigator::instance().showDialog(route, args);
    const PhoneNavigator::Result result = co_await std::move(showing);
    // No result, or an invalid value, ends here with nothing stored. An empty string is still a
    // valid QVariant, so it goes on and clears the nickname.
    if (!result || !result->isValid())
        co_return;
    const QString text = result->toString();
    // The card has gone but the user did answer, so the text is stored through the copied writer
    // and nothing is updated on screen.
    if (!alive) {
        QCoro::Task<> saving = store(text);
        co_await std::move(saving);
        co_return;
    }
    QCoro::Task<> renaming = rename(text);
    co_await std::move(renaming);
}

QCoro::Task<> ContactCardModel::rename(QString text)
{
    QPointer<ContactCardModel> alive(this);
    const ContactCardLabels::Writer store = m_labels.setNickname;
    QCoro::Task<> saving = store(text);
    // Storing comes first: if it throws, m_nickname and the title keep their old value.
    co_await std::move(saving);
    if (!alive)
        co_return;
    const QString trimmed = text.trimmed();
    // The card shows the trimmed text: " Ali " becomes "Ali", and "  " becomes no nickname, so the
    // title falls back to the next name.
    m_nickname = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    emit changed();
}

QCoro::Task<std::optional<QString>> ContactCardModel::ensurePhoneNumber()
{
    // A copy: QCoro moves from a non-const lvalue that is co_returned, and
    // the next tap would find the number gone.
    if (m_phone) {
        const std::optional<QString> known = m_phone;
        co_return known;
    }
    QPointer<ContactCardModel> alive(this);
    // The shared pointer is copied because the picker is used again after the permission await,
    // when m_picker may be gone.
    auto picker = m_picker;
    const ContactCardLabels::Writer store = m_labels.setPhone;
    QCoro::Task<PermissionStatus> asking = picker->requestAccess();
    const PermissionStatus status = co_await std::move(asking);
    // A card that went away while the permission was asked opens no picker.
    if ((status != PermissionStatus::Granted && status != PermissionStatus::Limited) || !alive)
        co_return std::nullopt;
    // The card isn't needed from here on: a number chosen after it has gone is still stored and
    // returned, and only m_phone is skipped.
    QCoro::Task<std::optional<QString>> picking = picker->pickPhone();
    const std::optional<QString> picked = co_await std::move(picking);
    // A cancelled pick and a blank number both end up as an empty string, so one check covers them
    // and nothing is stored.
    const QString number = picked.value_or(QString()).trimmed();
    if (number.isEmpty())
        co_return std::nullopt;
    QCoro::Task<> saving = store(number);
    // The number is remembered only once it is stored; if storing throws, m_phone stays empty and
    // the next tap asks again.
    co_await std::move(saving);
    if (alive)
        m_phone = number;
    co_return number;
}

#include "moc_contact_card_model.cpp"
