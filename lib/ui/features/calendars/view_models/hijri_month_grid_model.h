#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QDate>
#include <QMap>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

#include "domain/models/hijri_date_info.h"

// The Hijri dates of a Gregorian month, day of month → date.
using HijriMonthSource = std::function<QCoro::Task<QMap<int, HijriDateInfo>>(QDate month, QString region)>;

// One page of the Hijri calendar: a Gregorian month, Monday first, each day
// showing the Hijri day that falls on it and its occasion's colour. It loads
// its month once, and again on the "hijri_calendar" signal or when the
// region changes; the page keeps it for the screen's life.
class HijriMonthGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the Hijri calendar")
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(int rows READ rows CONSTANT)

public:
    enum Role { DayRole = Qt::UserRole + 1, TextRole, LookRole, EventColorRole };
    // Checked in this order: the first that fits gives the look.
    enum class Look { Blank, Selected, Today, Event, Missing, Plain };
    Q_ENUM(Look)

    static inline const QString kSriLanka = QStringLiteral("Sri Lanka");
    static inline const QString kRefreshKey = QStringLiteral("hijri_calendar");

    HijriMonthGridModel(int page, QDate month, HijriMonthSource source, QObject *parent = nullptr);

    int page() const { return m_page; }
    QDate month() const { return m_month; }
    bool loaded() const { return m_data.has_value(); }
    int rows() const;

    // A new region reloads; the same one does nothing.
    void setRegion(const QString &region);
    void setSelected(QDate day);
    void setToday(QDate today);
    // Loads the month again.
    void refresh();

    QDate dateAt(int cell) const;
    std::optional<HijriDateInfo> hijriOf(QDate day) const;
    Look lookOf(QDate day) const;

    // The height of a cell for a grid given `gridHeight`: a sixth of it less
    // 40, whatever the number of weeks, and never below a tappable minimum.
    static constexpr double kMinimumCellHeight = 36;
    static double cellHeight(double gridHeight);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void loadedChanged();
    // The Hijri months and years the loaded month spans, joined by " / ".
    void monthNamesReported(int page, const QString &english, const QString &arabic, const QString &years);

private:
    QCoro::Task<> load();
    void report();
    bool withinTable() const;

    int m_page;
    QDate m_month;
    HijriMonthSource m_source;
    QString m_region;
    QDate m_selected;
    QDate m_today;
    std::optional<QMap<int, HijriDateInfo>> m_data;
    quint64 m_generation = 0;
};
