#include "data/repositories/activity_tracker_repository.h"

#include "preferences/preferences.h"
#include "utils/shared_stores.h"

namespace {
const QString kBox = QStringLiteral("activity_tracker");
const QString kAppOpenCount = QStringLiteral("app_open_count");
const QString kInstallDate = QStringLiteral("app_install_date");

Box &activityBox() { return sharedBox(kBox); }
} // namespace

qint64 ActivityTrackerRepository::_migratedInt(Box &box, const QString &key) const
{
    const QVariant stored = box.get(key);
    if (stored.isValid())
        return stored.toLongLong();
    Preferences *preferences = Preferences::shared();
    const auto legacy = preferences ? preferences->getInt(key) : std::nullopt;
    if (!legacy)
        return -1;
    box.put(key, *legacy);
    return *legacy;
}

void ActivityTrackerRepository::incrementAppOpenCount()
{
    Box &box = activityBox();
    const qint64 count = _migratedInt(box, kAppOpenCount);
    box.put(kAppOpenCount, (count < 0 ? 0 : count) + 1);
}

int ActivityTrackerRepository::appOpenCount() const
{
    return int(activityBox().get(kAppOpenCount, 0).toLongLong());
}

QDateTime ActivityTrackerRepository::getInstallDate()
{
    Box &box = activityBox();
    qint64 millis = _migratedInt(box, kInstallDate);
    if (millis < 0) {
        millis = m_clock.now().toMSecsSinceEpoch();
        box.put(kInstallDate, millis);
    }
    return QDateTime::fromMSecsSinceEpoch(millis);
}
