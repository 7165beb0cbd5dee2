/*
 * Reads the counter's lists and today's completed ids from the repository in coroutines and
 * announces each new state with changed(). Results stay in locals across the awaits, so a read
 * that throws leaves the earlier state in place. Marking an item done only goes to the repository;
 * the ids held here change once refreshTodayCompletedIds() has run.
 */
#include "ui/features/tasbih/view_models/tasbih_view_model.h"

#include <QPointer>

#include "data/repositories/tasbih_repository.h"

TasbihViewModel::TasbihViewModel(std::shared_ptr<TasbihRepository> repository, QObject *parent)
    : QObject(parent), m_repository(std::move(repository))
{
}

// The screen may close during a read: the repository is held by the task,
// and nothing is kept once the model is gone.
QCoro::Task<> TasbihViewModel::load()
{
    const QPointer<TasbihViewModel> self(this);
    const std::shared_ptr<TasbihRepository> repository = m_repository;
    emit changed();
    QCoro::Task<QList<TasbihItem>> readingItems = repository->getEnabledItems();
    const QList<TasbihItem> items = co_await std::move(readingItems);
    QCoro::Task<QList<TasbihCategory>> readingCategories = repository->getCategories();
    const QList<TasbihCategory> categories = co_await std::move(readingCategories);
    if (!self)
        co_return;
    // Both lists are stored together after the second await, so no listener sees new items beside
    // old categories.
    m_enabledTasbihs = items;
    m_categories = categories;
    emit changed();
}

QCoro::Task<> TasbihViewModel::markCompletedToday(QString id, bool isAfterSalah)
{
    // Nothing of this object is touched after the await, so this task needs no QPointer.
    const std::shared_ptr<TasbihRepository> repository = m_repository;
    QCoro::Task<> marking = repository->markTasbihCompletedToday(std::move(id), isAfterSalah);
    co_await std::move(marking);
}

QCoro::Task<> TasbihViewModel::refreshTodayCompletedIds()
{
    const QPointer<TasbihViewModel> self(this);
    const std::shared_ptr<TasbihRepository> repository = m_repository;
    QCoro::Task<QSet<QString>> reading = repository->getTodayCompletedTasbihIds();
    const QSet<QString> ids = co_await std::move(reading);
    if (!self)
        co_return;
    m_todayCompletedIds = ids;
    emit changed();
}

#include "moc_tasbih_view_model.cpp"
