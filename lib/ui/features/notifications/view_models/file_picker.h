#pragma once

#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

#include <stdexcept>

// The picker could not be shown (its dialog failed to load).
class FilePickerUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Asks the user for one file of the given extensions; nothing when none was
// chosen. Throws FilePickerUnavailable when no picker can be shown.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual QCoro::Task<std::optional<QString>> pickFile(QStringList extensions) = 0;
};

#include <QObject>
#include <QUrl>

// The file picker that a screen's file dialog serves: a request goes out as a
// signal, and the dialog's answer (an empty text when dismissed) comes back.
class ScreenFilePicker : public QObject, public FilePicker {
    Q_OBJECT
public:
    using QObject::QObject;

    QCoro::Task<std::optional<QString>> pickFile(QStringList extensions) override;
    // A dialog's file URL, or an empty one when it was dismissed.
    Q_INVOKABLE void answer(const QUrl &file);
    // The dialog could not be made: the request fails with the reason.
    Q_INVOKABLE void fail(const QString &reason);
    // Where the dialog opens: the user's music folder when there is one,
    // else the home folder (never the process's working folder).
    Q_INVOKABLE static QUrl startFolder();
    // The folder above a folder; none at the top of the file system.
    Q_INVOKABLE static QUrl parentFolder(const QUrl &folder);
    // A folder as the user reads it: its path in the system's own form.
    Q_INVOKABLE static QString folderLabel(const QUrl &folder);

signals:
    // The "*.ext" name filters to offer.
    void requested(const QStringList &nameFilters);
    void answered(const QString &file);

private:
    std::optional<QString> m_failure;
};
