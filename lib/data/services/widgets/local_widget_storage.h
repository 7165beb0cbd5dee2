#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>

#include "data/services/widgets/widget_storage.h"

class SqliteDatabase;
class SqliteError;

// A value of a type the native widgets cannot read (a double, a list, an
// empty value): refused before anything is written.
class WidgetValueRefused : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// One redraw request as the stand-in widget host received it.
struct WidgetRedraw {
    QString provider;
    QDateTime at;
    bool operator==(const WidgetRedraw &) const = default;
};

// The phone edition's widget storage on this machine: the file
// "home_widgets.sqlite" in the data folder, shared with the stand-in widget
// host and with other processes of the application (a background task runs
// in a process of its own). Each value keeps its type; redraw requests are
// logged with their time, the newest kRedrawLogLimit kept. The file is in WAL
// mode with a busy timeout, so a second process waits for a writer instead of
// failing, and the last write of a key wins. A file that cannot be read
// (found at opening or by a later call) is moved aside and a fresh one made:
// what the widgets show is the application's own data, which the sync
// writes again.
class LocalWidgetStorage : public WidgetStorage {
public:
    static constexpr int kRedrawLogLimit = 500;
    static constexpr const char *kFileName = "home_widgets.sqlite";

    // Opens (or creates) the file in this folder. Throws when it cannot, a
    // damaged file aside.
    explicit LocalWidgetStorage(const QString &folder);
    ~LocalWidgetStorage() override;

    QCoro::Task<QVariant> getWidgetData(QString key) override;
    QCoro::Task<> saveWidgetData(QString key, QVariant value) override;
    // The values only: the redraw log is the host's, not the user's.
    QCoro::Task<> clearWidgetData() override;
    QCoro::Task<> requestRedraw(QString providerName) override;
    // In one transaction: another process sees all of it or none of it.
    QCoro::Task<bool> saveWidgetDataUnlessNewer(QList<std::pair<QString, QVariant>> values, QString stampKey,
                                                qint64 stamp) override;

    // The synchronous forms, for the dump and the tests.
    QVariant read(const QString &key) const;
    void write(const QString &key, const QVariant &value);
    bool writeUnlessNewer(const QList<std::pair<QString, QVariant>> &values, const QString &stampKey, qint64 stamp);
    void logRedraw(const QString &provider, const QDateTime &at);

    // Every key with its value, in key order (rows of no known type left out).
    QList<std::pair<QString, QVariant>> entries() const;
    // Oldest first.
    QList<WidgetRedraw> redraws() const;

private:
    // Throws SqliteError, a damaged file's with isDamage().
    void openFile();
    void replaceDamagedFile(const SqliteError &damage);
    // Runs the call; when it finds the file damaged, replaces the file and
    // runs it once more on the fresh one.
    template <typename Call>
    decltype(auto) rebuildingIfDamaged(Call &&call);

    QString m_path;
    std::unique_ptr<SqliteDatabase> m_db;
};
