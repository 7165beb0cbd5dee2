/*
 * Compares one day's prayer times under several calculation methods for a place, shows them as
 * cards and stores the chosen method. start() launches two tasks: one fills the cards, the other
 * preselects a method. They may end in either order, because the card list keeps the selection
 * apart from the cards. City and country have to be set before start(), as the comparison reads
 * them at once. confirm() stores the method with the place, clears the city's day cache and then
 * closes the screen or moves the journey on.
 */
#include "ui/features/places/view_models/method_selection_model.h"

#include <QPointer>

#include <algorithm>

#include "data/repositories/prayer_times_repository.h"
#include "preferences/preferences.h"
#include "ui/core/user_action.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "ui/core/navigation/phone_routes.h"
#include "domain/models/recommended_method.h"
#include "utils/busy_flag_reset.h"
#include "utils/clock.h"
#include "utils/crash_reporter.h"
#include "utils/desktop_date_format.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"
#include "data/stored_place_keys.h"

namespace {

const QString kSummaryRoute = QStringLiteral("OnboardingSummaryScreenV2");
// Used as keys into a day's map and, with the first letter raised, as labels: "fajr" shows as
// "Fajr". The order here is the order on the card.
const char *const kMethodPrayerKeys[] = {"fajr", "dhuhr", "asr", "maghrib", "isha"};

} // namespace

MethodSelectionServices MethodSelectionServices::defaults()
{
    MethodSelectionServices services;
    services.fetchComparison = [](QString city, QString country, QDate date) {
        return sl.get<PrayerTimesRepository>()->fetchPrayerTimesComparison(std::move(city), std::move(country), date);
    };
    services.clearDayCache = [](QString city) { return PrayerTimesRepository::clearDayCache(std::move(city)); };
    services.storedMethod = []() -> QCoro::Task<std::optional<int>> {
        const std::optional<qint64> stored = sharedPreferences().getInt(MethodSelectionModel::kPreferenceKey);
        co_return stored ? std::optional<int>(int(*stored)) : std::nullopt;
    };
    services.now = []() { return locatedNow(); };
    services.clockTime = [](const QDateTime &time) { return DesktopClock::time(time); };
    return services;
}

MethodSelectionModel::MethodSelectionModel(QObject *parent)
    : MethodSelectionModel(MethodSelectionServices::defaults(), parent)
{
}

MethodSelectionModel::MethodSelectionModel(MethodSelectionServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)), m_cards(new MethodCardListModel(this))
{
}

void MethodSelectionModel::setCity(const QString &city)
{
    if (m_city == city)
        return;
    m_city = city;
    emit changed();
}

void MethodSelectionModel::setCountry(const QString &country)
{
    if (m_country == country)
        return;
    m_country = country;
    // May run before there are cards; the list keeps the id and marks the card once it arrives.
    m_cards->setRecommended(RecommendedMethod::forCountry(country));
    emit changed();
}

void MethodSelectionModel::setIsFromSettings(bool fromSettings)
{
    if (m_isFromSettings == fromSettings)
        return;
    m_isFromSettings = fromSettings;
    emit changed();
}

QString MethodSelectionModel::subtitle() const
{
    return QStringLiteral("Choose the calculation method recommended in ") + m_city + QLatin1Char('.');
}

QString MethodSelectionModel::failureTitle() const
{
    return QStringLiteral("We couldn\u2019t work out times for ") + m_city + QLatin1Char('.');
}

MethodSelectionModel::Body MethodSelectionModel::body() const
{
    if (m_loading)
        return Loading;
    // A comparison that succeeds but brings no cards counts as a failure too.
    return m_error || m_cards->rowCount() == 0 ? Failure : Cards;
}

void MethodSelectionModel::start()
{
    // Later calls do nothing, so a repeat of the comparison has to go through retry().
    if (m_started)
        return;
    m_started = true;
    spawnGuarded(QStringLiteral("method selection: comparison"), _loadPrayerTimesComparison());
    spawnGuarded(QStringLiteral("method selection: stored method"), _preselectStoredMethod());
}

QCoro::Task<> MethodSelectionModel::_preselectStoredMethod()
{
    QPointer<MethodSelectionModel> self(this);
    QCoro::Task<std::optional<int>> reading = m_services.storedMethod();
    const std::optional<int> stored = co_await std::move(reading);
    // A card the user clicked meanwhile keeps its selection. Without a stored
    // choice the country's own method stands, as every reader computes with
    // it (a place change to another country drops the choice).
    const std::optional<int> preselected = stored ? stored : RecommendedMethod::forCountry(m_country);
    // With neither a stored method nor one known for the country, nothing is preselected.
    if (!self || !preselected || m_userSelected)
        co_return;
    m_selected = preselected;
    m_cards->setSelected(m_selected);
    emit changed();
}

QCoro::Task<> MethodSelectionModel::_loadPrayerTimesComparison()
{
    QPointer<MethodSelectionModel> self(this);
    // Numbers the loads so that only the newest may publish. If a retry starts load 2 while load 1
    // is running, load 1 finds a different number when it ends and drops its result.
    const quint64 generation = ++m_loadGeneration;
    m_loading = true;
    m_error.reset();
    emit changed();
    QList<PrayerDayMap> days;
    std::optional<QString> error;
    try {
        QCoro::Task<QList<PrayerDayMap>> fetching =
            m_services.fetchComparison(m_city, m_country, m_services.now().date());
        days = co_await std::move(fetching);
    } catch (...) {
        error = describeException(std::current_exception());
    }
    if (!self || generation != m_loadGeneration)
        co_return;
    QList<MethodCard> cards;
    if (!error) {
        for (const PrayerDayMap &day : days)
            cards.append(_card(day));
        // The country's own method leads, in view without scrolling.
        const std::optional<int> recommended = RecommendedMethod::forCountry(m_country);
        // Moves the recommended card to the front and keeps the others in order: methods 2, 3, 5
        // with 5 recommended become 5, 2, 3. Without a recommendation no card matches and the
        // order stays.
        std::stable_partition(cards.begin(), cards.end(),
                              [&recommended](const MethodCard &card) { return card.methodId == recommended; });
    }
    // After an error the list passed here is empty, so cards from an earlier load do not linger.
    m_cards->setCards(std::move(cards));
    m_error = error;
    m_loading = false;
    emit changed();
}

MethodCard MethodSelectionModel::_card(const PrayerDayMap &day) const
{
    MethodCard card;
    card.methodId = day.value(QStringLiteral("method")).toInt();
    card.name = day.value(QStringLiteral("method_name")).toString();
    for (const char *prayer : kMethodPrayerKeys) {
        QString label = QString::fromLatin1(prayer);
        label[0] = label[0].toUpper();
        card.prayers.append(label + QStringLiteral("  ")
                            + _formatPrayerTime(day.value(QString::fromLatin1(prayer)).toString()));
    }
    return card;
}

// Tries the strictest reading first and falls back to showing the text itself, so an odd value
// never leaves an exception or a made-up time on the card.
QString MethodSelectionModel::_formatPrayerTime(const QString &text) const
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    // A full ISO date and time is converted to the machine's local time before it is formatted.
    if (parsed.isValid())
        return m_services.clockTime(parsed.toLocalTime());
    // A bare time such as "05:07" is no ISO date-time and is shown unchanged.
    if (!text.contains(QLatin1Char('T')))
        return text;
    // Reached when the part before the T is unreadable: "?T17:30" gives "17:30" and then "5:30
    // PM". A piece with seconds does not fit the HH:mm pattern and is shown as it is.
    const QString piece = text.split(QLatin1Char('T')).value(1).trimmed();
    const QTime time = QTime::fromString(piece, QStringLiteral("HH:mm"));
    if (!time.isValid())
        return piece;
    // The locale's hour-minute form (the "jm" skeleton) of English (United States).
    return DesktopDateFormat::format(QDateTime(QDate(2000, 1, 1), time), u"h:mm a");
}

void MethodSelectionModel::selectCard(int row)
{
    if (row < 0 || row >= m_cards->rowCount())
        return;
    // Nothing here clears this again, so a stored method that is read late cannot replace the
    // user's card.
    m_userSelected = true;
    m_selected = m_cards->cards()[row].methodId;
    m_cards->setSelected(m_selected);
    emit changed();
}

void MethodSelectionModel::confirm()
{
    // canConfirm() must be true only with a method selected, as the selection is dereferenced
    // below.
    if (!canConfirm())
        return;
    user_action::spawn(QStringLiteral("method selection: storing the method"), _selectMethod(*m_selected));
}

// Repeats only the comparison; the selected method stays.
void MethodSelectionModel::retry() { user_action::spawn(QStringLiteral("method selection: comparison"), _loadPrayerTimesComparison()); }

void MethodSelectionModel::close() { emit finished(QVariant()); }

QCoro::Task<> MethodSelectionModel::_selectMethod(int methodId)
{
    QPointer<MethodSelectionModel> self(this);
    m_saving = true;
    emit changed();
    // A failure ends the storing with the screen unchanged, ready for another try.
    const BusyFlagReset savingEnds(this, &MethodSelectionModel::m_saving);

    Preferences &store = sharedPreferences();
    // The place is written along with the method, so the stored choice and the city and country it
    // was made for agree.
    requireStored(store.setInt(kPreferenceKey, methodId), kPreferenceKey);
    requireStored(store.setString(stored_place::kUserCity, m_city), stored_place::kUserCity);
    requireStored(store.setString(stored_place::kUserCountry, m_country), stored_place::kUserCountry);
    // Cached days of this city could still hold times worked out with the previous method.
    QCoro::Task<> clearing = m_services.clearDayCache(m_city);
    co_await std::move(clearing);
    // The choice is already stored here; without the model there is just no screen left to move
    // on.
    if (!self)
        co_return;
    if (m_isFromSettings)
        emit finished(true);
    else
        emit journeyNext(kSummaryRoute, {});
}

MIQVERA_PHONE_ROUTE(Page, "CalculationMethodSelectionScreen",
                    "qrc:/Miqvera/ui/features/places/views/PhoneMethodSelectionScreen.qml")

#include "moc_method_selection_model.cpp"
