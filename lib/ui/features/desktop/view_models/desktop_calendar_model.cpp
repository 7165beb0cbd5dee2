#include "desktop_calendar_model.h"

#include <QPointer>

#include <algorithm>
#include <stdexcept>

#include "preferences/preferences.h"
#include "utils/guarded.h"
#include "ui/features/desktop/services/calendar_day_sources.h"

namespace {

// A failure whose message the page shows as it is.
class CalendarLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QString preference(const QString &key)
{
    Preferences *preferences = Preferences::shared();
    if (!preferences)
        throw std::runtime_error("the preferences store is not open");
    return preferences->getString(key).value_or(QString());
}

int hijriDayOf(const CalendarDay &day) { return day.hijriDate ? day.hijriDate->day : 0; }

} // namespace

DesktopCalendarModel::DesktopCalendarModel(std::shared_ptr<HijriCalendarSource> hijri, const Clock &clock,
                                           QObject *parent)
    : QObject(parent), m_hijri(std::move(hijri)), m_focus(clock.now().date()), m_selected(clock.now().date())
{
}

void DesktopCalendarModel::load()
{
    spawnGuarded(QStringLiteral("Desktop calendar load failed"), _load());
}

QList<CalendarDay> DesktopCalendarModel::trimHijriMonth(QList<CalendarDay> days)
{
    std::stable_sort(days.begin(), days.end(),
                     [](const CalendarDay &a, const CalendarDay &b) { return a.date < b.date; });
    qsizetype lastFirst = -1;
    for (qsizetype i = 0; i < days.size(); ++i) {
        if (hijriDayOf(days[i]) == 1)
            lastFirst = i;
    }
    if (lastFirst > 0)
        days.remove(0, lastFirst);
    for (qsizetype i = 1; i < days.size(); ++i) {
        if (hijriDayOf(days[i]) <= hijriDayOf(days[i - 1])) {
            days.resize(i);
            break;
        }
    }
    return days;
}

QCoro::Task<> DesktopCalendarModel::_load()
{
    const int generation = ++m_loadGeneration;
    const QDate focus = m_focus;
    const Mode mode = m_mode;
    QPointer<DesktopCalendarModel> self(this);
    // The source outlives this page if the page goes while a call waits.
    const std::shared_ptr<HijriCalendarSource> hijri = m_hijri;
    m_loading = true;
    m_error.reset();
    emit changed();

    QList<CalendarDay> days;
    std::optional<HijriDateInfo> focusHijri;
    QString country;
    QString city;
    std::optional<QString> failure;
    try {
        country = preference(QStringLiteral("user_country"));
        city = preference(QStringLiteral("user_city"));
        if (country.trimmed().isEmpty())
            throw CalendarLoadError(kNoLocation);

        if (mode == Mode::gregorian) {
            const QDate first(focus.year(), focus.month(), 1);
            auto asking = hijri->hijriForMonth(first, country);
            const QMap<int, HijriDateInfo> month = co_await asking;
            for (int d = 1; d <= first.daysInMonth(); ++d) {
                const auto found = month.constFind(d);
                days.append({QDate(first.year(), first.month(), d),
                             found == month.constEnd() ? std::nullopt : std::optional<HijriDateInfo>(*found)});
            }
        } else {
            auto askingDate = hijri->hijriForDate(focus, country);
            focusHijri = co_await askingDate;
            for (const int offset : {-1, 0, 1}) {
                const QDate first = QDate(focus.year(), focus.month(), 1).addMonths(offset);
                auto askingMonth = hijri->hijriForMonth(first, country);
                const QMap<int, HijriDateInfo> month = co_await askingMonth;
                for (auto it = month.constBegin(); it != month.constEnd(); ++it) {
                    if (it->month != focusHijri->month || it->year != focusHijri->year)
                        continue;
                    const QDate date(first.year(), first.month(), it.key());
                    if (date.isValid())
                        days.append({date, *it});
                }
            }
            days = trimHijriMonth(std::move(days));
            if (days.isEmpty())
                throw CalendarLoadError(kUnavailable);
        }
    } catch (const CalendarLoadError &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QString::fromUtf8(kTryAgain);
    }

    if (!self || generation != m_loadGeneration)
        co_return;
    if (failure) {
        m_error = failure;
    } else {
        m_days = std::move(days);
        m_focusHijri = focusHijri;
        m_country = country;
        m_city = city;
    }
    m_loading = false;
    emit changed();
}
