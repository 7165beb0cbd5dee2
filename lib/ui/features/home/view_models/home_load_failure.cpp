#include "ui/features/home/view_models/home_load_failure.h"

#include "backend/backend_errors.h"
#include "data/repositories/prayer_times_repository.h"

namespace HomeLoadFailure {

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
        return QStringLiteral("Could not load prayer times - check your connection.");
    } catch (const BackendError &) {
        return QStringLiteral("Could not load prayer times - check your connection.");
    } catch (const PrayerTimesRepositoryError &) {
        return QStringLiteral("Could not find where %1 is. Change your location to choose it again.").arg(city);
    } catch (...) {
        return QStringLiteral("Could not load prayer times. Please try again.");
    }
}

} // namespace HomeLoadFailure
