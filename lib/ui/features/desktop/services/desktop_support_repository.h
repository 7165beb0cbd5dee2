#pragma once

#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "maker_site.h"

class HttpClient;

// Decides when to thank the user and invite support on the maker's web site:
// on a few milestones of days since installation, each offered once, and only
// while the site says it accepts support.
class DesktopSupportRepository {
public:
    static const QString kDismissedKey;
    static const QString kStatusPath;
    static const QString kSupportPagePath;
    static const std::vector<int> kMilestones;
    // A status answer is a tiny object; anything larger is not one.
    static constexpr qint64 kMaxStatusBytes = 16384;

    struct Options {
        MakerSite site = MakerSite::fromBuild();
        // Whole days since installation (the activity counters' by default).
        std::function<int()> daysSinceInstall;
        std::chrono::milliseconds timeout{5000};
    };

    DesktopSupportRepository(std::shared_ptr<HttpClient> client, Options options);

    static DesktopSupportRepository &instance();

    QUrl statusUrl() const { return m_options.site.url(kStatusPath); }
    QUrl supportPageUrl() const { return m_options.site.url(kSupportPagePath); }

    // Whether the site accepts support now; every failure means no.
    QCoro::Task<bool> checkoutAvailable();
    // The largest milestone reached that is above the dismissed one.
    static std::optional<int> dueMilestone(int days, int dismissed);
    // (days, milestone) to show now, if any. The status is asked only when
    // a milestone is due. A failing day count or store reaches the caller.
    QCoro::Task<std::optional<std::pair<int, int>>> promptMilestone();
    // Remembers that the milestone was shown; the stored value only grows.
    QCoro::Task<> dismiss(int milestone);

private:
    std::shared_ptr<HttpClient> m_client;
    Options m_options;
};
