/*
 * Installs a recorder as the AnalyticsService backend for its own lifetime and returns the event
 * names in order; the destructor sets no backend at all instead of restoring an earlier one, so
 * two captures must not overlap.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "data/services/diagnostics/analytics_service.h"

// Collects the analytics events logged while it lives.
class AnalyticsCapture {
public:
    AnalyticsCapture() { AnalyticsService::setBackend(m_recorder); }
    ~AnalyticsCapture() { AnalyticsService::setBackend(nullptr); }

    QStringList names() const { return m_recorder->names; }
    QVariantMap lastParameters() const { return m_recorder->last; }

private:
    struct Recorder : AnalyticsBackend {
        void logEvent(const QString &name, const std::optional<QVariantMap> &parameters) override
        {
            names.append(name);
            // An event without parameters leaves an empty map, not the previous event's.
            last = parameters.value_or(QVariantMap());
        }
        QStringList names;
        QVariantMap last;
    };
    std::shared_ptr<Recorder> m_recorder = std::make_shared<Recorder>();
};
