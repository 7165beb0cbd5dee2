/*
 * Turns a screen's file dialog into an awaitable call: pickFile() emits requested() with the name
 * filters and sleeps until answered() fires. The view ends the wait through answer() or fail(),
 * which share that one signal, so a failure travels beside it in m_failure.
 */
#include "ui/features/notifications/view_models/file_picker.h"

#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QCoro::Task<std::optional<QString>> ScreenFilePicker::pickFile(QStringList extensions)
{
    QStringList filters;
    for (const QString &extension : extensions)
        filters << QStringLiteral("*.") + extension;
    m_failure.reset();
    // The wait is set up before the request goes out, so an answer given while requested() is
    // still being emitted is not lost.
    auto answer = qCoro(this, &ScreenFilePicker::answered);
    emit requested(filters);
    const QString file = co_await std::move(answer);
    if (const std::optional<QString> failure = std::exchange(m_failure, std::nullopt))
        throw FilePickerUnavailable(failure->toStdString());
    if (file.isEmpty())
        co_return std::nullopt;
    co_return file;
}

void ScreenFilePicker::answer(const QUrl &file) { emit answered(file.isLocalFile() ? file.toLocalFile() : QString()); }

QUrl ScreenFilePicker::startFolder()
{
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QFileInfo(music).isDir())
        return QUrl::fromLocalFile(music);
    return QUrl::fromLocalFile(QDir::homePath());
}

QUrl ScreenFilePicker::parentFolder(const QUrl &folder)
{
    if (!folder.isLocalFile())
        return {};
    QDir dir(folder.toLocalFile());
    return dir.cdUp() ? QUrl::fromLocalFile(dir.absolutePath()) : QUrl();
}

QString ScreenFilePicker::folderLabel(const QUrl &folder)
{
    return folder.isLocalFile() ? QDir::toNativeSeparators(folder.toLocalFile()) : QString();
}

void ScreenFilePicker::fail(const QString &reason)
{
    // The reason is stored before the signal, since the emit may resume pickFile() at once and it
    // looks there first.
    m_failure = reason;
    emit answered(QString());
}

#include "moc_file_picker.cpp"
