#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

#include "domain/models/prayer_day_map.h"
#include "ui/features/calendars/view_models/prayer_month_grid_model.h"

// What the prayer calendar calls outside itself; tests replace any of them.
struct PrayerCalendarServices {
    std::function<QDateTime()> now;
    // The selected day's times; throws when they cannot be had.
    std::function<QCoro::Task<PrayerDayMap>(QDate)> loadDay;
    std::function<QCoro::Task<QMap<QString, bool>>(QDate)> completionForDate;
    // The rest days, none when cycle tracking is off.
    std::function<QCoro::Task<QList<QDate>>()> restDays;

    static PrayerCalendarServices defaults();
};

// The prayer calendar page: a month of logged prayers and, under it, the
// selected day's times.
class PrayerCalendarModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(PrayerMonthGridModel *grid READ grid CONSTANT)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged)
    Q_PROPERTY(bool showMonthToday READ showMonthToday NOTIFY monthChanged)
    Q_PROPERTY(DayState dayState READ dayState NOTIFY dayChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY dayChanged)
    Q_PROPERTY(QString dayKey READ dayKey NOTIFY dayChanged)
    Q_PROPERTY(QString dayTitle READ dayTitle NOTIFY dayChanged)
    Q_PROPERTY(QString hijriText READ hijriText NOTIFY dayChanged)
    Q_PROPERTY(bool selectedIsToday READ selectedIsToday NOTIFY dayChanged)
    Q_PROPERTY(bool selectedIsRestDay READ selectedIsRestDay NOTIFY dayChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY dayChanged)

public:
    enum DayState { Loading, Failed, Empty, Times };
    Q_ENUM(DayState)

    static inline const QString kFailure = QStringLiteral("Prayer times not available for this date");

    explicit PrayerCalendarModel(QObject *parent = nullptr);
    PrayerCalendarModel(PrayerCalendarServices services, QObject *parent = nullptr);

    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

    PrayerMonthGridModel *grid() const { return m_grid; }
    QString monthTitle() const;
    bool showMonthToday() const;
    DayState dayState() const;
    QString errorText() const { return m_error.value_or(QString()); }
    QString dayKey() const { return PrayerMonthGridModel::dayKey(m_selected.date()); }
    QString dayTitle() const;
    QString hijriText() const;
    bool selectedIsToday() const;
    bool selectedIsRestDay() const;
    // Each row: prayer (the list's name, for its icon), name, time, current,
    // extra (the timetable's Sahr and Hanafi Asr, drawn in italics).
    QVariantList rows() const;

    QDateTime selectedDay() const { return m_selected; }
    QDate focusedMonth() const { return m_focused; }

    Q_INVOKABLE void selectCell(int cell);
    Q_INVOKABLE void changeMonth(int delta);
    Q_INVOKABLE void goToday();
    void selectDay(const QDateTime &day);

    // A time value as the page shows it: the clock time on the selected day,
    // or the value unchanged when it does not parse.
    QString formatTime(const QString &value) const;

signals:
    void monthChanged();
    void dayChanged();

private:
    QCoro::Task<> load(QDateTime day);
    QCoro::Task<> loadCompletionForMonth(QDate month);
    QCoro::Task<> loadRestDays();
    // A stored time as the full local date-time it holds.
    static std::optional<QDateTime> storedTime(const QString &value);
    QString currentKey() const;
    void syncGrid();

    PrayerCalendarServices m_services;
    PrayerMonthGridModel *m_grid;
    QDateTime m_selected;
    QDate m_focused;
    std::optional<PrayerDayMap> m_times;
    bool m_loading = true;
    std::optional<QString> m_error;
    QSet<QString> m_restDays;
    QHash<QString, PrayerMonthGridModel::Completion> m_completion;
    QDate m_lastCompletionMonth;
    bool m_started = false;
};
