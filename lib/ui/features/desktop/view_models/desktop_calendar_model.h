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
#include "ui/features/desktop/view_models/calendar_cells_model.h"
#include "ui/features/desktop/view_models/calendar_day.h"
#include "ui/features/desktop/view_models/calendar_layout.h"
#include "ui/features/desktop/view_models/day_panel_model.h"
#include "utils/clock.h"
#include "utils/timer_driver.h"

class HijriCalendarSource;
class PrayerDaySource;
class TodayPrayerSource;

// The desktop calendar's month: a Hijri month (the default) gathered from the
// Gregorian months around the anchor, or a Gregorian month with each day's
// Hijri date; its grid of cells, its header texts and the day panel. A load
// that started earlier never overwrites a later one. "Today" follows the
// clock: at midnight and after the clock jumped the cells and the panel are
// brought up to date without reloading the month.
class DesktopCalendarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(Mode mode READ mode NOTIFY changed)
    Q_PROPERTY(QDate anchor READ focus NOTIFY changed)
    Q_PROPERTY(QDate selected READ selected NOTIFY changed)
    // What a screen reader says of the grid while it has the keyboard focus.
    Q_PROPERTY(QString selectedLabel READ selectedLabel NOTIFY changed)
    Q_PROPERTY(int dayCount READ dayCount NOTIFY changed)
    Q_PROPERTY(QString eyebrow READ eyebrow NOTIFY changed)
    Q_PROPERTY(QString title READ _title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ _subtitle NOTIFY changed)
    // The title's ornaments: a year, and in Hijri mode the Arabic month name;
    // empty when not shown.
    Q_PROPERTY(QString ornamentYear READ ornamentYear NOTIFY changed)
    Q_PROPERTY(QString ornamentArabic READ ornamentArabic NOTIFY changed)
    Q_PROPERTY(CalendarCellsModel *cells READ cells CONSTANT)
    Q_PROPERTY(DayPanelModel *panel READ panel CONSTANT)
    // The body's width, set by the page; the layout follows from it.
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY layoutChanged)
    // The height of one grid row, set by the page.
    Q_PROPERTY(double cellHeight READ cellHeight WRITE setCellHeight NOTIFY cellHeightChanged)
    Q_PROPERTY(double panelWidth READ panelWidth NOTIFY layoutChanged)
    Q_PROPERTY(double gap READ gap NOTIFY layoutChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(bool tight READ tight NOTIFY cellHeightChanged)
    Q_PROPERTY(double gridSpacing READ gridSpacing NOTIFY layoutChanged)
    Q_PROPERTY(double cellRadius READ cellRadius NOTIFY layoutChanged)
    Q_PROPERTY(QList<CalendarWeekday> weekdays READ weekdays NOTIFY layoutChanged)
public:
    enum class Mode { hijri, gregorian };
    Q_ENUM(Mode)

    static constexpr const char *kNoLocation = "Choose your location in Preferences.";
    static constexpr const char *kUnavailable = "This month is unavailable.";
    static constexpr const char *kTryAgain = "Please try again in a moment.";

    // What the page works with; a member left empty takes the process's own.
    struct Services {
        std::shared_ptr<HijriCalendarSource> hijri;
        std::shared_ptr<PrayerDaySource> prayerDays;
        const Clock *clock = nullptr;
        TimerDriver *timers = nullptr;
        TodayPrayerSource *today = nullptr;
    };
    // The services a page made by QML takes; tests set them, nullopt restores
    // the process's own.
    static void setPageServices(std::optional<Services> services);

    // The page's own model, made by QML.
    explicit DesktopCalendarModel(QObject *parent = nullptr);
    DesktopCalendarModel(Services services, QObject *parent = nullptr);
    DesktopCalendarModel(std::shared_ptr<HijriCalendarSource> hijri, const Clock &clock, QObject *parent = nullptr);
    ~DesktopCalendarModel() override;

    bool loading() const { return m_loading; }
    QString error() const { return m_error.value_or(QString()); }
    bool hasError() const { return m_error.has_value(); }
    Mode mode() const { return m_mode; }
    QDate focus() const { return m_focus; }
    QDate selected() const { return m_selected; }
    QDate today() const { return m_today; }
    const QList<CalendarDay> &days() const { return m_days; }
    int dayCount() const { return int(m_days.size()); }
    std::optional<HijriDateInfo> focusHijri() const { return m_focusHijri; }
    QString country() const { return m_country; }
    QString city() const { return m_city; }
    int loadGeneration() const { return m_loadGeneration; }
    CalendarCellsModel *cells() { return &m_cells; }
    DayPanelModel *panel() { return m_panel; }

    QString eyebrow() const;
    QString _title() const;
    QString _subtitle() const;
    QString ornamentYear() const;
    QString ornamentArabic() const;

    double availableWidth() const { return m_width; }
    void setAvailableWidth(double width);
    double cellHeight() const { return m_cellHeight; }
    void setCellHeight(double height);
    double panelWidth() const { return m_layout.panelWidth; }
    double gap() const { return m_layout.gap; }
    bool compact() const { return m_layout.compact; }
    bool tight() const { return CalendarLayoutRules::isTight(m_layout.compact, m_cellHeight); }
    double gridSpacing() const { return m_layout.compact ? 4 : 8; }
    double cellRadius() const { return m_layout.compact ? 10 : 14; }
    QList<CalendarWeekday> weekdays() const { return CalendarLayoutRules::weekdays(m_layout.compact); }

    // Plain setters for a load started by hand.
    void setFocus(QDate focus) { m_focus = focus; }
    void setSelected(QDate selected) { m_selected = selected; }

    // Loads the month of the current anchor in the current mode (also the
    // page's "Try again").
    QCoro::Task<> _load();
    Q_INVOKABLE void load();
    // The previous (-1) or next (+1) month; other deltas do nothing.
    Q_INVOKABLE void step(int delta);
    // Month and selection back to today; the mode stays.
    Q_INVOKABLE void goToday();
    // Another mode shows the month of the selected day.
    void setMode(Mode mode);
    // The same from the page: 0 Hijri, 1 Gregorian; anything else does nothing.
    Q_INVOKABLE void setMode(int mode);
    // Selects a day of the shown month; any other date does nothing.
    Q_INVOKABLE void select(QDate date);
    // Selects the day of a grid cell; blanks and outside cells do nothing.
    Q_INVOKABLE void selectCell(int row);
    // The arrow keys of the grid: the day `days` after the selected one (a
    // week is 7), when the shown month has it; otherwise nothing, so the
    // selection stops at the month's first and last day. With no shown day
    // selected, any step selects the month's first day.
    Q_INVOKABLE void moveSelection(int days);
    QString selectedLabel() const;

    static bool _sameDay(const QDate &a, const QDate &b) { return a == b; }
    // The Hijri month's days from the three Gregorian months' days: sorted,
    // starting at the last day 1, cut before the first day that does not
    // follow its predecessor.
    static QList<CalendarDay> trimHijriMonth(QList<CalendarDay> days);

signals:
    void changed();
    void layoutChanged();
    void cellHeightChanged();

private:
    struct Completed {};
    DesktopCalendarModel(Services services, Completed, QObject *parent);
    void startLoad();
    void followToday();
    void armMidnight();
    void refreshCells();
    void refreshPanel(bool reload);

    std::shared_ptr<HijriCalendarSource> m_hijri;
    const Clock &m_clock;
    TimerDriver *m_timers = nullptr;
    std::optional<TimerDriver::TimerId> m_midnight;
    Mode m_mode = Mode::hijri;
    QDate m_today;
    QDate m_focus;
    QDate m_selected;
    QList<CalendarDay> m_days;
    std::optional<HijriDateInfo> m_focusHijri;
    QString m_country;
    QString m_city;
    bool m_loading = true;
    int m_loadGeneration = 0;
    std::optional<QString> m_error;
    double m_width = 0;
    double m_cellHeight = 0;
    CalendarLayout m_layout = CalendarLayoutRules::layoutFor(0);
    CalendarCellsModel m_cells;
    DayPanelModel *m_panel = nullptr;
};
