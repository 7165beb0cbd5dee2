/*
 * Turns the stored iqamah settings into iqamah times and notifications. Each answer starts from
 * getConfig, which reads the storage afresh, and scheduling asks getIqamahTime for each prayer
 * before handing the moment to the scheduler.
 */
#include "data/repositories/iqamah_repository.h"

#include "data/services/diagnostics/analytics_service.h"
#include "utils/prayer_utils.h"

IqamahRepository::IqamahRepository(std::shared_ptr<IqamahLocalStorage> storage,
                                   IqamahNotificationScheduler scheduler)
    : m_storage(std::move(storage)), m_scheduler(std::move(scheduler))
{
}

IqamahConfig IqamahRepository::getConfig() const
{
    const std::optional<QVariantMap> stored = m_storage->readConfigRaw();
    return stored ? IqamahConfig::fromMap(*stored) : IqamahConfig::defaults();
}

QCoro::Task<> IqamahRepository::saveConfig(IqamahConfig config)
{
    QCoro::Task<> written = m_storage->writeConfigRaw(config.toMap());
    co_await std::move(written);
    AnalyticsService::logIqamahConfigured(config.enabled());
    QCoro::Task<> synced = syncLiveActivity();
    co_await std::move(synced);
}

QCoro::Task<> IqamahRepository::syncLiveActivity()
{
    // saveConfig awaits this after its write, so a read error thrown here would make a completed
    // save look failed.
    try {
        (void)getConfig();
    } catch (...) {
        // A box that cannot be read leaves nothing to sync.
    }
    co_return;
}

std::optional<QDateTime> IqamahRepository::getIqamahTime(const QString &prayer, const QDateTime &adhanTime) const
{
    const IqamahConfig config = getConfig();
    // A name missing from the map counts as switched off.
    if (!config.enabled() || !config.prayerEnabled().value(prayer, false))
        return std::nullopt;
    // Offsets are minutes: 10 gives 600 seconds, so an adhan at 13:05 has its iqamah at 13:15.
    // Widening first keeps the product out of int range limits.
    return adhanTime.addSecs(qint64(config.offsets().value(prayer)) * 60);
}

QCoro::Task<> IqamahRepository::scheduleIqamahNotifications(QList<IqamahAdhan> entries)
{
    const IqamahConfig config = getConfig();
    if (!config.enabled() || !config.notificationEnabled() || !m_scheduler)
        co_return;
    for (const IqamahAdhan &entry : entries) {
        // Reads the settings again for each entry, so a prayer switched off while an earlier one
        // was being scheduled is skipped.
        const std::optional<QDateTime> iqamah = getIqamahTime(entry.name, entry.adhanTime);
        if (!iqamah)
            continue;
        const QString displayName = PrayerUtils::getPrayerDisplayName(entry.name, entry.adhanTime);
        QCoro::Task<> scheduled = m_scheduler(*iqamah, displayName, entry.name);
        co_await std::move(scheduled);
    }
}
