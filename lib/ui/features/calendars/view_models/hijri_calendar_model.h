#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

#include "domain/models/hijri_date_info.h"
#include "ui/core/islamic_events_data.h"
#include "ui/features/calendars/view_models/expandable_text_model.h"
#include "ui/features/calendars/view_models/hijri_month_grid_model.h"

// What the Hijri calendar calls outside itself; tests replace any of them.
struct HijriCalendarServices {
    std::function<QDateTime()> now;
    HijriMonthSource monthData;
    std::function<QCoro::Task<HijriDateInfo>(QDate, QString)> dayData;
    // The stored country, "Sri Lanka" when none is stored.
    std::function<QCoro::Task<QString>()> storedRegion;

    static HijriCalendarServices defaults();
};

// The Hijri calendar page: Gregorian months paged sideways (page 1000 is the
// current month), a header naming the Hijri months and years each spans, and
// the selected day with its occasion.
class HijriCalendarModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int todayPage READ todayPage CONSTANT)
    Q_PROPERTY(int currentPage READ currentPage WRITE setCurrentPage NOTIFY headerChanged)
    Q_PROPERTY(QString headerEnglish READ headerEnglish NOTIFY headerChanged)
    Q_PROPERTY(QString headerArabic READ headerArabic NOTIFY headerChanged)
    Q_PROPERTY(QString headerYear READ headerYear NOTIFY headerChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY headerChanged)
    Q_PROPERTY(QString region READ region NOTIFY regionChanged)
    Q_PROPERTY(bool showToday READ showToday NOTIFY selectionChanged)
    Q_PROPERTY(bool hasDetails READ hasDetails NOTIFY selectionChanged)
    Q_PROPERTY(QString detailsTitle READ detailsTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString detailsHijri READ detailsHijri NOTIFY selectionChanged)
    Q_PROPERTY(bool hasEvent READ hasEvent NOTIFY selectionChanged)
    Q_PROPERTY(QString eventName READ eventName NOTIFY selectionChanged)
    Q_PROPERTY(QColor eventColor READ eventColor NOTIFY selectionChanged)
    Q_PROPERTY(bool eventIsSunnah READ eventIsSunnah NOTIFY selectionChanged)
    Q_PROPERTY(ExpandableTextModel *description READ description CONSTANT)

public:
    static constexpr int kTodayPage = 1000;
    static inline const QString kLoading = QStringLiteral("Loading...");

    explicit HijriCalendarModel(QObject *parent = nullptr);
    HijriCalendarModel(HijriCalendarServices services, QObject *parent = nullptr);

    void start();
    void classBegin() override {}
    void componentComplete() override { start(); }

    static int todayPage() { return kTodayPage; }
    int currentPage() const { return m_currentPage; }
    void setCurrentPage(int page);
    QString headerEnglish() const { return m_english; }
    QString headerArabic() const { return m_arabic; }
    QString headerYear() const { return m_year; }
    QString monthTitle() const;
    QString region() const { return m_region; }
    bool showToday() const;
    bool hasDetails() const { return m_selectedHijri.has_value(); }
    QString detailsTitle() const;
    QString detailsHijri() const;
    bool hasEvent() const { return m_event.has_value(); }
    QString eventName() const { return m_event ? m_event->name : QString(); }
    QColor eventColor() const { return m_event ? m_event->color : QColor(); }
    bool eventIsSunnah() const { return m_event && m_event->isSunnah; }
    ExpandableTextModel *description() const { return m_description; }
    QDate selectedDay() const { return m_selected; }

    static QDate monthOfPage(int page, QDate today);
    // The grid of a page, made on first use and kept while the page lives.
    Q_INVOKABLE HijriMonthGridModel *gridFor(int page);
    Q_INVOKABLE void selectCell(int page, int cell);
    void selectDay(QDate day);
    // Selects today; the page view animates back to the current month.
    Q_INVOKABLE void jumpToToday();
    // A day cell's height for a grid of that height (see HijriMonthGridModel::cellHeight).
    Q_INVOKABLE double cellHeight(double gridHeight) const { return HijriMonthGridModel::cellHeight(gridHeight); }

signals:
    void headerChanged();
    void regionChanged();
    void selectionChanged();
    void pageRequested(int page);

private:
    void updateHeaderFromConverter();
    void acceptNames(int page, const QString &english, const QString &arabic, const QString &years);
    QCoro::Task<> initRegion();
    QCoro::Task<> loadSelectedDayInfo();
    QDate today() const { return m_services.now().date(); }

    HijriCalendarServices m_services;
    ExpandableTextModel *m_description;
    // Ordered so that reloads run from the earliest month on.
    QMap<int, HijriMonthGridModel *> m_grids;
    int m_currentPage = kTodayPage;
    QDate m_displayed;
    QDate m_selected;
    QString m_region = kLoading;
    std::optional<HijriDateInfo> m_selectedHijri;
    std::optional<IslamicEvent> m_event;
    QString m_english;
    QString m_arabic;
    QString m_year;
    quint64 m_dayGeneration = 0;
    bool m_started = false;
};
