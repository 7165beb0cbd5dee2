/*
 * Stands in for the screen around a reader and keeps what the reader asks for in lists and a
 * counter, so a test can assert on it afterwards; back() leaves no trace. loadFirst runs a model's
 * first load to its end and hands back the restore position signalled on the way.
 */
#pragma once

#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <utility>

#include "task_wait.h"

#include "ui/features/content/view_models/reader_host.h"
#include "ui/features/content/view_models/reader_model.h"

// Records what a reader asks of the screen around it.
class RecordingReaderHost : public ReaderHost {
public:
    void openModal(const QString &route, const QVariantMap &args) override { modals.append({route, args}); }
    void closeModal(QObject *item) override { closed.append(item); }
    void showSnack(const QString &text) override { snacks.append(text); }
    void share(const QString &text) override { shared.append(text); }
    void lightTick() override { ++ticks; }
    void back() override {}

    QList<std::pair<QString, QVariantMap>> modals;
    QList<QObject *> closed;
    QStringList snacks;
    QStringList shared;
    int ticks = 0;
};

// A reader's first load and the restore it asks for, if any.
inline std::optional<std::pair<int, bool>> loadFirst(ReaderModel &model)
{
    std::optional<std::pair<int, bool>> restore;
    // Connected before the load starts, so a signal sent during it is caught. If several come, the
    // last one stays.
    QObject::connect(&model, &ReaderModel::restoreRequested,
                     [&restore](int index, bool animated) { restore = {index, animated}; });
    runTask(model.load(true));
    return restore;
}
