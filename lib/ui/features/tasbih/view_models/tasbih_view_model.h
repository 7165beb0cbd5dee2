#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <memory>

#include "domain/models/tasbih_models.h"

class TasbihRepository;

// The counter screen's data: the enabled dhikr in item-list order, every
// category, and the ids done today (an after-salah dhikr only for the prayer
// current now). One per opened counter.
class TasbihViewModel : public QObject {
    Q_OBJECT

public:
    explicit TasbihViewModel(std::shared_ptr<TasbihRepository> repository, QObject *parent = nullptr);

    const QList<TasbihItem> &enabledTasbihs() const { return m_enabledTasbihs; }
    const QList<TasbihCategory> &categories() const { return m_categories; }
    const QSet<QString> &todayCompletedIds() const { return m_todayCompletedIds; }

    // Both lists afresh; a failure keeps the lists as they were and reaches
    // the caller.
    QCoro::Task<> load();
    QCoro::Task<> markCompletedToday(QString id, bool isAfterSalah);
    QCoro::Task<> refreshTodayCompletedIds();

signals:
    void changed();

private:
    std::shared_ptr<TasbihRepository> m_repository;
    QList<TasbihItem> m_enabledTasbihs;
    QList<TasbihCategory> m_categories;
    QSet<QString> m_todayCompletedIds;
};
