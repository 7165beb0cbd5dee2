#include "ui/features/notifications/view_models/file_picker.h"

#include <QCoroSignal>

QCoro::Task<std::optional<QString>> ScreenFilePicker::pickFile(QStringList extensions)
{
    QStringList filters;
    for (const QString &extension : extensions)
        filters << QStringLiteral("*.") + extension;
    auto answer = qCoro(this, &ScreenFilePicker::answered);
    emit requested(filters);
    const QString file = co_await std::move(answer);
    if (file.isEmpty())
        co_return std::nullopt;
    co_return file;
}

void ScreenFilePicker::answer(const QUrl &file) { emit answered(file.isLocalFile() ? file.toLocalFile() : QString()); }

#include "moc_file_picker.cpp"
