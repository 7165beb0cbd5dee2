#pragma once

#include <QStringList>

#include <memory>

#include "../prayer_day/location_fakes.h"
#include "data/services/diagnostics/analytics_service.h"

// Collects the names of the analytics events logged while it lives.
class AnalyticsCapture {
public:
    AnalyticsCapture() : m_backend(std::make_shared<Backend>()) { AnalyticsService::setBackend(m_backend); }
    ~AnalyticsCapture() { AnalyticsService::setBackend(nullptr); }

    const QStringList &events() const { return m_backend->events; }

private:
    struct Backend : AnalyticsBackend {
        void logEvent(const QString &name, const std::optional<QVariantMap> &) override { events << name; }
        QStringList events;
    };
    std::shared_ptr<Backend> m_backend;
};
