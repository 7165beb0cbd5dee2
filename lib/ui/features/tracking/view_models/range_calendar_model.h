#pragma once

#include <QAbstractListModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "domain/models/cycle_period.h"

// A month grid, Monday first, on which two taps pick a range of days. Only
// the days of the shown month are present (the cells of the neighbouring
// months are absent), and only days within a year either side of today can
// be tapped. Each present day carries the look the page draws it with.
class RangeCalendarModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the rest-period page")
    Q_PROPERTY(QString title READ title NOTIFY monthChanged)
    Q_PROPERTY(bool canShowPrevious READ canShowPrevious NOTIFY monthChanged)
    Q_PROPERTY(bool canShowNext READ canShowNext NOTIFY monthChanged)

public:
    static constexpr int kWindowDays = 365;
    static constexpr int kCells = 42;

    enum Role { DayRole = Qt::UserRole + 1, PresentRole, LookRole };
    // Checked in this order: the first that fits gives the look.
    enum class Look { Disabled, PickedEnd, Today, TodayInPeriod, Between, InPeriod, Plain };
    Q_ENUM(Look)

    explicit RangeCalendarModel(QObject *parent = nullptr);

    // What the grid draws; each call resets the grid.
    void setToday(QDate today);
    void setFocusedDay(QDate day);
    void setRange(QDate start, QDate end);
    void setPeriods(const QList<CyclePeriod> &periods);

    QDate focusedDay() const { return m_focused; }
    QString title() const;
    bool canShowPrevious() const;
    bool canShowNext() const;
    Q_INVOKABLE void showPreviousMonth();
    Q_INVOKABLE void showNextMonth();

    // A tap on a cell; absent and disabled days do nothing.
    Q_INVOKABLE void tap(int cell);
    // The page cleared its range: the pending first day is forgotten too.
    void forgetPendingDay() { m_pending = {}; }

    QDate dateAt(int cell) const;
    Look lookOf(QDate day) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    // Days as midnight UTC; the end is invalid after a first tap.
    void rangeReported(const QDateTime &focus, const QDateTime &start, const QDateTime &end);
    void monthChanged();

private:
    bool isEnabled(QDate day) const;
    void showMonth(QDate day);
    QDate firstShown() const;

    QDate m_today;
    QDate m_focused;
    QDate m_start;
    QDate m_end;
    QDate m_pending;
    QList<CyclePeriod> m_periods;
};
