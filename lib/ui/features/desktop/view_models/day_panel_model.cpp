/*
 * Supplies the day panel's texts, prayer rows and notes for one selected day. setDay() stores the
 * day and place and either just notifies or starts _loadTimes(), which fetches times for any day
 * but today. Today's rows are read live from the Today source instead, so rows(), timesNote() and
 * ruleNote() first ask isToday(). The getters compute from current state, and the one changed
 * signal tells the view to read them again. refreshToday() has to be called when the date moves
 * on, as the panel does not watch the clock's date itself.
 */
#include "day_panel_model.h"

#include <stdexcept>

#include "domain/models/prayer_day_times.h"
#include "ui/core/high_latitude_note.h"
#include "ui/core/hijri_month_names.h"
#include "ui/features/desktop/services/calendar_day_sources.h"
#include "ui/features/desktop/services/desktop_clock.h"
#include "ui/features/desktop/services/today_prayer_source.h"
#include "utils/desktop_date_format.h"
#include "utils/guarded.h"

namespace {
} // namespace

// The clock is kept by reference, so it must outlive the panel. A switch between 12 and 24 hour
// time only needs a notification, because rows() formats the times on each call.
DayPanelModel::DayPanelModel(std::shared_ptr<PrayerDaySource> source, const Clock &clock, TodayPrayerSource *today,
                             QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_clock(clock)
{
    setTodaySource(today);
    connect(&DesktopClock::instance(), &DesktopClock::use24Changed, this, &DayPanelModel::changed);
}

void DayPanelModel::setTodaySource(TodayPrayerSource *today)
{
    // Drops the old source's connection first, so that replacing a source, or setting the same one
    // again, never leaves two handlers.
    if (m_today)
        disconnect(m_today, nullptr, this, nullptr);
    m_today = today;
    // Today's rows follow the Today view; other days do not depend on it.
    // The view notifies every second, so only a change of the rows counts.
    if (today)
        connect(today, &TodayPrayerSource::changed, this, [this]() {
            if (!isToday())
                return;
            QList<CalendarPrayerRow> now = rows();
            if (now == m_todayRows)
                return;
            m_todayRows = std::move(now);
            emit changed();
        });
}

void DayPanelModel::setDay(CalendarDay day, QList<CalendarDay> days, bool hijriMode, QString city, QString country,
                           bool reload)
{
    // Compared before m_day is overwritten. The validity check keeps an unset day from counting as
    // the same day.
    const bool sameDay = m_day.date.isValid() && m_day.date == day.date;
    m_day = std::move(day);
    m_hijriMode = hijriMode;
    m_events = _monthEvents(days, hijriMode);
    m_city = std::move(city);
    m_country = std::move(country);
    // With the same date and no reload the times already held or being fetched stay, and only the
    // texts and events are told anew.
    if (sameDay && !reload)
        emit changed();
    else
        spawnGuarded(QStringLiteral("Desktop day panel load failed"), _loadTimes());
}

void DayPanelModel::setDay(QDate date, QString city, QString country)
{
    // Passing no Hijri date and no days leaves the Hijri texts and the event list empty; the
    // calendar mode stays as it was.
    setDay({date, std::nullopt}, {}, m_hijriMode, std::move(city), std::move(country));
}

void DayPanelModel::refreshToday()
{
    // Reloads only when the day's status has flipped. A panel fetched for tomorrow becomes today
    // after midnight, so its fetched times are dropped and the Today source takes over.
    if (m_day.date.isValid() && isToday() != m_loadedAsToday)
        spawnGuarded(QStringLiteral("Desktop day panel load failed"), _loadTimes());
    else
        emit changed();
}

bool DayPanelModel::isToday() const { return m_day.date == m_clock.now().date(); }

QCoro::Task<> DayPanelModel::_loadTimes()
{
    // Each load takes a new number, even one for today that returns early, so a fetch still
    // running for an earlier day finds its number outdated and is ignored.
    const int generation = ++m_timesGeneration;
    m_times.reset();
    m_rule.clear();
    m_failed = false;
    m_loadedAsToday = isToday();
    // Sent after the old state is cleared and before the fetch, so the view shows the loading note
    // instead of the previous day's times.
    emit changed();
    if (m_loadedAsToday)
        co_return;

    // The panel may be destroyed while the fetch is suspended. The guarded pointer detects that,
    // and the local shared pointer keeps the source alive meanwhile.
    QPointer<DayPanelModel> self(this);
    const std::shared_ptr<PrayerDaySource> source = m_source;
    const QDate date = m_day.date;
    std::optional<QList<PrayerTime>> times;
    QString rule;
    try {
        // A missing source takes the same path as a failed fetch: the catch leaves times empty,
        // and the day is marked as failed.
        if (!source)
            throw std::runtime_error("no source of prayer days");
        auto fetching = source->fetchDay(m_city, m_country, date);
        const PrayerDayMap day = co_await fetching;
        QList<PrayerTime> list;
        for (const char *name : {"Fajr", "Dhuhr", "Asr", "Maghrib", "Isha"}) {
            const QString key = QString::fromLatin1(name).toLower();
            const std::optional<QDateTime> time = prayer_day_times::read(day, key);
            // All five times are needed; a single unreadable one fails the whole day, so no
            // partial list is shown.
            if (!time)
                throw std::runtime_error("the day has no valid " + key.toStdString() + " time");
            list.append({QString::fromLatin1(name), *time});
        }
        times = std::move(list);
        rule = highLatitudeRule(day);
    } catch (...) {
    }
    // self is tested first, because reading m_timesGeneration would touch a destroyed panel.
    if (!self || generation != m_timesGeneration)
        co_return;
    if (times) {
        m_times = std::move(times);
        m_rule = rule;
    } else
        m_failed = true;
    emit changed();
}

QString DayPanelModel::eyebrow() const
{
    if (!m_day.date.isValid())
        return {};
    QString text = DesktopDateFormat::format(m_day.date, u"EEEE").toUpper();
    if (isToday())
        text += QStringLiteral(" · TODAY");
    return text;
}

QString DayPanelModel::hijriDay() const
{
    return m_day.hijriDate ? QString::number(m_day.hijriDate->day) : QString();
}

QString DayPanelModel::hijriMonth() const
{
    return m_day.hijriDate ? hijriMonthName(m_day.hijriDate->month, m_day.hijriDate->monthName) : QString();
}

QString DayPanelModel::gregorianLine() const
{
    if (!m_day.date.isValid())
        return {};
    QString text = DesktopDateFormat::format(m_day.date, u"d MMMM y");
    if (m_day.hijriDate)
        text += QStringLiteral(" · %1 AH").arg(m_day.hijriDate->year);
    return text;
}

QString DayPanelModel::arabicDate() const
{
    // The month check keeps the index into the Arabic names within 0 to 11; a month out of range
    // gives an empty line.
    if (!m_day.hijriDate || m_day.hijriDate->month < 1 || m_day.hijriDate->month > 12)
        return {};
    const HijriDateInfo &hijri = *m_day.hijriDate;
    return toArabicDigits(hijri.day) + QLatin1Char(' ') + hijriMonthNamesArabic().at(hijri.month - 1)
           + QLatin1Char(' ') + toArabicDigits(hijri.year);
}

QList<CalendarPrayerRow> DayPanelModel::rows() const
{
    QList<PrayerTime> times;
    std::optional<QString> current;
    // Without a Today source, today has no rows. Only today can have a current prayer, so on other
    // days no row is marked.
    if (isToday()) {
        if (m_today) {
            for (const PrayerSlot &slot : m_today->prayerSlots())
                times.append({slot.name, slot.time});
            current = m_today->currentPrayer();
        }
    } else if (m_times) {
        times = *m_times;
    }
    const QStringView pattern = DesktopClock::use24() ? u"HH:mm" : u"h:mm a";
    QList<CalendarPrayerRow> rows;
    for (const auto &[name, time] : times) {
        // Only the label changes on a Friday. The name stays "Dhuhr", which the current prayer is
        // compared with.
        const bool jummah = name == QLatin1String("Dhuhr") && time.date().dayOfWeek() == Qt::Friday;
        rows.append({name, jummah ? QStringLiteral("Jummah") : name, DesktopDateFormat::format(time, pattern),
                     current && *current == name});
    }
    return rows;
}

QString DayPanelModel::timesNote() const
{
    // Today never shows a note, as it is not fetched. For other days, missing times mean failure
    // if m_failed is set and loading otherwise.
    if (isToday() || m_times)
        return {};
    return QString::fromUtf8(m_failed ? kUnavailable : kLoading);
}

QString DayPanelModel::ruleNote() const
{
    if (isToday())
        return m_today ? highLatitudeNote(m_today->highLatitudeRule()) : QString();
    return m_times ? highLatitudeNote(m_rule) : QString();
}

QString DayPanelModel::eventsHeading() const
{
    return m_hijriMode ? QStringLiteral("THIS MONTH") : QStringLiteral("IN VIEW");
}

QString DayPanelModel::closingNote() const
{
    return QStringLiteral("Calculated for ") + m_country
           + QStringLiteral(". Local moon sighting may shift a date by one day.");
}

#include "moc_day_panel_model.cpp"
