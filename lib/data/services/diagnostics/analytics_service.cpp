/*
 * Turns each log call into a named event with at most one parameter and passes it through _log to
 * the installed backend. The backend sits in one process-wide slot that setBackend replaces.
 * Nothing is queued: an event logged while the slot is empty is gone, so the backend has to be
 * installed before the first event that matters. An exception from the backend ends as a debug
 * line instead of reaching the feature that logged the event.
 */
#include "data/services/diagnostics/analytics_service.h"

#include "utils/debug_print.h"

namespace {
// A function-local static is built on first use, so the slot is ready even if another static
// object's constructor logs an event.
std::shared_ptr<AnalyticsBackend> &backend()
{
    static std::shared_ptr<AnalyticsBackend> instance;
    return instance;
}
} // namespace

void AnalyticsService::setBackend(std::shared_ptr<AnalyticsBackend> newBackend) { backend() = std::move(newBackend); }

void AnalyticsService::_log(const QString &name, const std::optional<QVariantMap> &parameters)
{
    // The copy shares ownership, so the backend outlives this call even if setBackend swaps the
    // slot during logEvent.
    auto current = backend();
    if (!current)
        return;
    try {
        current->logEvent(name, parameters);
    } catch (const std::exception &e) {
        debugPrint(QStringLiteral("Analytics event \"") + name + QStringLiteral("\" dropped: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        debugPrint(QStringLiteral("Analytics event \"") + name + QStringLiteral("\" dropped: unknown error"));
    }
}

void AnalyticsService::logTasbihCompleted(bool afterSalah)
{
    _log(QStringLiteral("tasbih_completed"), QVariantMap{{QStringLiteral("after_salah"), afterSalah}});
}

void AnalyticsService::logFeatureRequestVoted(bool voted)
{
    _log(QStringLiteral("feature_request_voted"), QVariantMap{{QStringLiteral("voted"), voted}});
}

void AnalyticsService::logFeedbackSubmitted(int rating)
{
    _log(QStringLiteral("feedback_submitted"), QVariantMap{{QStringLiteral("rating"), rating}});
}

// Without parameters the backend receives nullopt, not an empty map.
void AnalyticsService::logFeatureRequestSubmitted() { _log(QStringLiteral("feature_request_submitted")); }

void AnalyticsService::logTravelDistanceChecked(bool qasrEligible)
{
    _log(QStringLiteral("travel_distance_checked"), QVariantMap{{QStringLiteral("qasr_eligible"), qasrEligible}});
}

void AnalyticsService::logNearbyMasjidsSearched() { _log(QStringLiteral("nearby_masjids_searched")); }

void AnalyticsService::logMasjidDirectionsOpened()
{
    _log(QStringLiteral("masjid_directions_opened"), QVariantMap{{QStringLiteral("maps_app"), QStringLiteral("google_maps")}});
}

void AnalyticsService::logBookmarkAdded(const QString &bookmarkType)
{
    _log(QStringLiteral("bookmark_added"), QVariantMap{{QStringLiteral("type"), bookmarkType}});
}

void AnalyticsService::logQuranReadingSessionCompleted() { _log(QStringLiteral("quran_reading_session_completed")); }

void AnalyticsService::logQuranTafsirNotesViewed() { _log(QStringLiteral("quran_tafsir_notes_viewed")); }

void AnalyticsService::logIqamahConfigured(bool enabled)
{
    _log(QStringLiteral("iqamah_configured"), QVariantMap{{QStringLiteral("enabled"), enabled}});
}
