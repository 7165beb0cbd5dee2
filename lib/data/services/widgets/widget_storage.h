#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <QCoroTask>

#include <optional>
#include <stdexcept>
#include <utility>

// The key-value storage that the phone's home-screen widget bridge shares
// with the native widgets, and the bridge's request that a native widget
// provider redraw. Values are bool, 64-bit integer or string; a read answers
// an invalid QVariant for an absent key; failures reach the caller.
class WidgetStorage {
public:
    virtual ~WidgetStorage() = default;
    virtual QCoro::Task<QVariant> getWidgetData(QString key) = 0;
    virtual QCoro::Task<> saveWidgetData(QString key, QVariant value) = 0;
    // Removes every key (an account that is gone leaves nothing for the
    // widgets to show).
    virtual QCoro::Task<> clearWidgetData() = 0;
    // Asks the native provider of this name to redraw its widgets.
    virtual QCoro::Task<> requestRedraw(QString providerName) = 0;

    // Writes the values, then stampKey = stamp (an integer: the time of the
    // state the values were computed from), unless the storage already holds
    // a larger stamp: values of an older state never replace a newer one's.
    // True when written. This form reads, then writes key by key; a storage
    // that can, writes all of it at once, so no other writer comes between.
    virtual QCoro::Task<bool> saveWidgetDataUnlessNewer(QList<std::pair<QString, QVariant>> values, QString stampKey,
                                                        qint64 stamp);
    // The stamp a stored value holds: an integer; nothing for any other value.
    static std::optional<qint64> stampOf(const QVariant &value);

    // Every native widget provider the bridge knows.
    static QStringList providerNames()
    {
        return {QStringLiteral("PrayerTimeWidgetProvider"),       QStringLiteral("PrayerTimeWidgetProviderLarge"),
                QStringLiteral("PrayerStreakWidgetProvider"),     QStringLiteral("PrayerTimeWidgetProviderC"),
                QStringLiteral("PrayerTimeWidgetProviderD"),      QStringLiteral("PrayerTimeWidgetProviderLargeB"),
                QStringLiteral("LockWidgetSmallProvider"),        QStringLiteral("LockWidgetLargeProvider")};
    }
};

// Windows has no home-screen widget bridge: every call fails.
class UnavailableWidgetStorage : public WidgetStorage {
public:
    QCoro::Task<QVariant> getWidgetData(QString) override
    {
        throw std::runtime_error("no home-screen widget bridge on this platform");
        co_return QVariant();
    }
    QCoro::Task<> saveWidgetData(QString, QVariant) override
    {
        throw std::runtime_error("no home-screen widget bridge on this platform");
        co_return;
    }
    QCoro::Task<> clearWidgetData() override
    {
        throw std::runtime_error("no home-screen widget bridge on this platform");
        co_return;
    }
    QCoro::Task<> requestRedraw(QString) override
    {
        throw std::runtime_error("no home-screen widget bridge on this platform");
        co_return;
    }
};
