#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>
#include <utility>

#include "ui/features/desktop/view_models/calendar_day.h"
#include "ui/features/desktop/view_models/calendar_month_events.h"
#include "ui/features/desktop/services/today_prayer_source.h"
#include "utils/clock.h"

class PrayerDaySource;
class TodayPrayerSource;

// One prayer row of the day panel.
struct CalendarPrayerRow {
    Q_GADGET
    QML_VALUE_TYPE(calendarPrayerRow)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString time MEMBER time CONSTANT)
    Q_PROPERTY(bool current MEMBER current CONSTANT)

public:
    // The prayer's name, which also picks its sky swatch.
    QString name;
    // "Jummah" for Dhuhr on a Friday, else the name.
    QString label;
    QString time;
    bool current = false;

    bool operator==(const CalendarPrayerRow &) const = default;
};

// The calendar's day panel: the selected day's dates, its five prayer times
// and the shown month's events. Today's times come from the Today view with
// no fetch; another day is fetched, and a slower earlier fetch never
// overwrites a later one.
class DayPanelModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the calendar page")
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool hasTimes READ hasTimes NOTIFY changed)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY changed)
    Q_PROPERTY(bool hasHijri READ hasHijri NOTIFY changed)
    Q_PROPERTY(QString hijriDay READ hijriDay NOTIFY changed)
    Q_PROPERTY(QString hijriMonth READ hijriMonth NOTIFY changed)
    Q_PROPERTY(QString gregorianLine READ gregorianLine NOTIFY changed)
    Q_PROPERTY(QString arabicDate READ arabicDate NOTIFY changed)
    Q_PROPERTY(QList<CalendarPrayerRow> rows READ rows NOTIFY changed)
    // "Loading…", "Times unavailable for this day." or empty.
    Q_PROPERTY(QString timesNote READ timesNote NOTIFY changed)
    // The line naming the high-latitude rule the day's times follow, or empty.
    Q_PROPERTY(QString ruleNote READ ruleNote NOTIFY changed)
    Q_PROPERTY(QString eventsHeading READ eventsHeading NOTIFY changed)
    Q_PROPERTY(QList<CalendarMonthEvent> events READ events NOTIFY changed)
    Q_PROPERTY(QString closingNote READ closingNote NOTIFY changed)
public:
    using PrayerTime = std::pair<QString, QDateTime>;

    static constexpr const char *kLoading = "Loading…";
    static constexpr const char *kUnavailable = "Times unavailable for this day.";

    DayPanelModel(std::shared_ptr<PrayerDaySource> source, const Clock &clock, TodayPrayerSource *today = nullptr,
                  QObject *parent = nullptr);

    // The panel's day, the shown month and the place. A day with another date
    // loads its times; so does any day when reload is set (a new month view).
    void setDay(CalendarDay day, QList<CalendarDay> days, bool hijriMode, QString city, QString country,
                bool reload = false);
    // Only the day and the place, for a panel that shows times alone.
    void setDay(QDate date, QString city, QString country);
    TodayPrayerSource *todaySource() const { return m_today; }
    void setTodaySource(TodayPrayerSource *today);
    // The clock moved to another date: a day that became or stopped being
    // today changes where its times come from.
    void refreshToday();

    QDate date() const { return m_day.date; }
    const std::optional<QList<PrayerTime>> &times() const { return m_times; }
    bool hasTimes() const { return m_times.has_value(); }
    bool failed() const { return m_failed; }
    bool isToday() const;

    QString eyebrow() const;
    bool hasHijri() const { return m_day.hijriDate.has_value(); }
    QString hijriDay() const;
    QString hijriMonth() const;
    QString gregorianLine() const;
    QString arabicDate() const;
    QList<CalendarPrayerRow> rows() const;
    QString timesNote() const;
    QString ruleNote() const;
    QString eventsHeading() const;
    QList<CalendarMonthEvent> events() const { return m_events; }
    QString closingNote() const;

    QCoro::Task<> _loadTimes();

signals:
    void changed();

private:
    std::shared_ptr<PrayerDaySource> m_source;
    const Clock &m_clock;
    QPointer<TodayPrayerSource> m_today;
    CalendarDay m_day;
    bool m_hijriMode = true;
    QList<CalendarMonthEvent> m_events;
    QString m_city;
    QString m_country;
    std::optional<QList<PrayerTime>> m_times;
    // The high-latitude rule of the fetched day.
    QString m_rule;
    bool m_failed = false;
    // Whether the last times load was for today.
    bool m_loadedAsToday = false;
    int m_timesGeneration = 0;
    // Today's rows as last told, to notify only when they change.
    QList<CalendarPrayerRow> m_todayRows;
};
