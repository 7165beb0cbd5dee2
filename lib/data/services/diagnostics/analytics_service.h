#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

// What an analytics service must offer; none is installed in the Windows
// build, where every event is silently dropped.
class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void logEvent(const QString &name, const std::optional<QVariantMap> &parameters) = 0;
};

// Named usage events. Never throws to its caller.
class AnalyticsService {
public:
    static void logTasbihCompleted(bool afterSalah);
    static void logFeatureRequestVoted(bool voted);
    static void logFeedbackSubmitted(int rating);
    static void logFeatureRequestSubmitted();
    static void logTravelDistanceChecked(bool qasrEligible);
    static void logNearbyMasjidsSearched();
    static void logMasjidDirectionsOpened();
    static void logBookmarkAdded(const QString &bookmarkType);
    static void logQuranReadingSessionCompleted();
    static void logQuranTafsirNotesViewed();
    static void logIqamahConfigured(bool enabled);

    static void setBackend(std::shared_ptr<AnalyticsBackend> backend);

private:
    static void _log(const QString &name, const std::optional<QVariantMap> &parameters = std::nullopt);
};
