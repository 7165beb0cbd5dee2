#pragma once

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "domain/models/hijri_date_info.h"
#include "utils/clock.h"

class HijriCalendarSource;

// One day of the calendar's month: the local date and its Hijri date, if known.
struct CalendarDay {
    QDate date;
    std::optional<HijriDateInfo> hijriDate;

    friend bool operator==(const CalendarDay &, const CalendarDay &) = default;
};

// The desktop calendar's month: a Hijri month (the default) gathered from the
// Gregorian months around the focus, or a Gregorian month with each day's
// Hijri date. A load that started earlier never overwrites a later one.
class DesktopCalendarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the calendar page")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(Mode mode READ mode NOTIFY changed)
    Q_PROPERTY(QDate focus READ focus NOTIFY changed)
    Q_PROPERTY(QDate selected READ selected NOTIFY changed)
    Q_PROPERTY(int dayCount READ dayCount NOTIFY changed)
public:
    enum class Mode { hijri, gregorian };
    Q_ENUM(Mode)

    static constexpr const char *kNoLocation = "Choose your location in Preferences.";
    static constexpr const char *kUnavailable = "This month is unavailable.";
    static constexpr const char *kTryAgain = "Please try again in a moment.";

    DesktopCalendarModel(std::shared_ptr<HijriCalendarSource> hijri, const Clock &clock, QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString error() const { return m_error.value_or(QString()); }
    bool hasError() const { return m_error.has_value(); }
    Mode mode() const { return m_mode; }
    QDate focus() const { return m_focus; }
    QDate selected() const { return m_selected; }
    const QList<CalendarDay> &days() const { return m_days; }
    int dayCount() const { return int(m_days.size()); }
    std::optional<HijriDateInfo> focusHijri() const { return m_focusHijri; }
    QString country() const { return m_country; }
    QString city() const { return m_city; }
    int loadGeneration() const { return m_loadGeneration; }

    // The page's steps, "Today" and mode switch set these, then load.
    void setFocus(QDate focus) { m_focus = focus; }
    void setSelected(QDate selected) { m_selected = selected; }
    void setMode(Mode mode) { m_mode = mode; }

    // Loads the month of the current focus in the current mode (also the
    // page's "Try again").
    QCoro::Task<> _load();
    Q_INVOKABLE void load();

    static bool _sameDay(const QDate &a, const QDate &b) { return a == b; }
    // The Hijri month's days from the three Gregorian months' days: sorted,
    // starting at the last day 1, cut before the first day that does not
    // follow its predecessor.
    static QList<CalendarDay> trimHijriMonth(QList<CalendarDay> days);

signals:
    void changed();

private:
    std::shared_ptr<HijriCalendarSource> m_hijri;
    Mode m_mode = Mode::hijri;
    QDate m_focus;
    QDate m_selected;
    QList<CalendarDay> m_days;
    std::optional<HijriDateInfo> m_focusHijri;
    QString m_country;
    QString m_city;
    bool m_loading = true;
    int m_loadGeneration = 0;
    std::optional<QString> m_error;
};
