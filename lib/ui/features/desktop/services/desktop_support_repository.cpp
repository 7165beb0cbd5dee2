/*
 * Works out whether an invitation to support the maker is due and asks the site whether it takes
 * support now. promptMilestone() reads the day count and the dismissed milestone, lets
 * dueMilestone() decide, and only then sends a request through checkoutAvailable(). It records
 * nothing itself: until dismiss() stores the milestone, a later call can offer the same one again.
 */
#include "desktop_support_repository.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <stdexcept>

#include "data/repositories/activity_tracker_repository.h"
#include "http/http_client.h"
#include "preferences/preferences.h"
#include "utils/service_locator.h"
#include "utils/shared_stores.h"

const QString DesktopSupportRepository::kDismissedKey = QStringLiteral("desktop_support_dismissed_milestone");
const QString DesktopSupportRepository::kStatusPath = QStringLiteral("/api/support-status");
const QString DesktopSupportRepository::kSupportPagePath = QStringLiteral("/support");
// The order must stay ascending: dueMilestone() keeps the last entry that is not above the day
// count.
const std::vector<int> DesktopSupportRepository::kMilestones = {3,   7,   14,  21,  30,  60,  90,  100,
                                                                150, 200, 250, 300, 365, 500, 730, 1000};

namespace {

int storedDismissed(const Preferences &preferences)
{
    // The clamp works on 64 bits before the cast, so a huge stored number cannot wrap. A negative
    // one counts as 0, nothing dismissed.
    return int(std::clamp<qint64>(preferences.getInt(DesktopSupportRepository::kDismissedKey).value_or(0), 0, 1 << 30));
}

} // namespace

DesktopSupportRepository::DesktopSupportRepository(std::shared_ptr<HttpClient> client, Options options)
    : m_client(std::move(client)), m_options(std::move(options))
{
    // The tracker is looked up at each call, not here, so it need not be registered yet when the
    // repository is built.
    if (!m_options.daysSinceInstall)
        m_options.daysSinceInstall = []() { return sl.get<ActivityTrackerRepository>()->getDaysSinceInstall(); };
}

DesktopSupportRepository &DesktopSupportRepository::instance()
{
    static DesktopSupportRepository repository(std::make_shared<HttpClient>(), Options());
    return repository;
}

QCoro::Task<bool> DesktopSupportRepository::checkoutAvailable()
{
    HttpRequest request;
    request.url = statusUrl();
    request.maxResponseBytes = kMaxStatusBytes;
    request.deadline = m_options.timeout;
    // The coroutine holds the client itself, so the client outlives the pending request even if
    // the repository goes first.
    const std::shared_ptr<HttpClient> client = m_client;
    try {
        auto sending = client->send(std::move(request));
        const HttpResponse response = co_await sending;
        if (response.status != 200)
            co_return false;
        const QJsonDocument document = QJsonDocument::fromJson(response.body);
        const QJsonValue available = document.object().value(QStringLiteral("available"));
        // Only a JSON true counts; the text "true", the number 1 or a missing key gives false.
        co_return document.isObject() && available.isBool() && available.toBool();
    } catch (...) {
        co_return false;
    }
}

// On day 35 with 21 dismissed the result is 30; with 30 dismissed there is none until day 60.
// Milestones passed in between are skipped: with 0 dismissed, day 35 also gives 30, and storing
// that retires 3 to 21 as well.
std::optional<int> DesktopSupportRepository::dueMilestone(int days, int dismissed)
{
    std::optional<int> reached;
    for (const int milestone : kMilestones) {
        if (milestone <= days)
            reached = milestone;
    }
    if (!reached || dismissed >= *reached)
        return std::nullopt;
    return reached;
}

QCoro::Task<std::optional<std::pair<int, int>>> DesktopSupportRepository::promptMilestone()
{
    const int days = m_options.daysSinceInstall();
    const int dismissed = storedDismissed(sharedPreferences());
    const std::optional<int> milestone = dueMilestone(days, dismissed);
    if (!milestone)
        co_return std::nullopt;
    auto asking = checkoutAvailable();
    const bool available = co_await asking;
    if (!available)
        co_return std::nullopt;
    co_return std::make_pair(days, *milestone);
}

QCoro::Task<> DesktopSupportRepository::dismiss(int milestone)
{
    Preferences &preferences = sharedPreferences();
    // A milestone at or below the stored one writes nothing and cannot fail here. The throw
    // reaches whoever awaits the task.
    if (storedDismissed(preferences) < milestone && !preferences.setInt(kDismissedKey, milestone))
        throw std::runtime_error("the shown milestone could not be stored");
    co_return;
}
