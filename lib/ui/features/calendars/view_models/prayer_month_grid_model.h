#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The prayer calendar's month: one cell per day (blanks before the first),
// each with its look and the bar that shows how many of its five prayers
// were logged.
class PrayerMonthGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the prayer calendar")
    Q_PROPERTY(int rows READ rows NOTIFY layoutChangedMonth)

public:
    enum Role { DayRole = Qt::UserRole + 1, LookRole, BarOpacityRole };
    // Checked in this order: the first that fits gives the look.
    enum class Look { Blank, Selected, Today, TodayRest, Rest, Plain };
    Q_ENUM(Look)

    using Completion = QMap<QString, bool>;

    explicit PrayerMonthGridModel(QObject *parent = nullptr);

    void setMonth(QDate month);
    void setToday(QDate today);
    void setSelected(QDate day);
    void setRestDays(const QSet<QString> &keys);
    void setCompletion(const QHash<QString, Completion> &byDay);

    QDate month() const { return m_month; }
    int rows() const;
    QDate dateAt(int cell) const;
    Look lookOf(QDate day) const;
    // 0 when the day shows no bar.
    double barOpacity(QDate day) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString dayKey(QDate day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

signals:
    void layoutChangedMonth();

private:
    void refreshCells();

    QDate m_month;
    QDate m_today;
    QDate m_selected;
    QSet<QString> m_restDays;
    QHash<QString, Completion> m_completion;
};
