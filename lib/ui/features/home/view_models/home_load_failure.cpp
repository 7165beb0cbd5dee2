#include "ui/features/home/view_models/home_load_failure.h"

#include "backend/backend_errors.h"
#include "data/repositories/prayer_times_repository.h"

namespace HomeLoadFailure {

namespace {

QString homeOfflineText(const QString &city)
{
    return QStringLiteral("Could not load prayer times for %1 - check your connection.").arg(city);
}

} // namespace

QString message(const std::exception_ptr &error, const QString &city)
{
    try {
        std::rethrow_exception(error);
    } catch (const BackendNotInitializedError &) {
        // Sri Lanka's times come from the online timetable, which this
        // installation was built without.
        return QStringLiteral("Prayer times for %1 come from an online timetable that this version of the app "
                              "cannot reach. Choose another location, or try again after an update.")
            .arg(city);
    } catch (const BackendRequestError &e) {
        if (e.code() == QLatin1String("PGRST116"))
            return QStringLiteral("No prayer times are listed for %1 for today yet. Please try again later.").arg(city);
        return homeOfflineText(city);
    } catch (const BackendError &) {
        return homeOfflineText(city);
    } catch (const PrayerTimesRepositoryError &) {
        return QStringLiteral("Could not find where %1 is. Change your location to choose it again.").arg(city);
    } catch (...) {
        // The place is named: after a change of place it tells whose times
        // did not come.
        return QStringLiteral("Could not load prayer times for %1. Please try again.").arg(city);
    }
}

} // namespace HomeLoadFailure
