/*
 * Runs the nearby masjids search and turns each masjid found into the row the view shows. A search
 * clears the error and raises the loading flag, waits for the repository, then stores a list or an
 * error and signals the change. A generation number shared by overlapping searches decides whose
 * outcome counts. Directions start from a row index and use the same repository; their failure
 * ends in a toast and leaves the search state alone.
 */
#include "ui/features/masjids/view_models/nearby_masjids_view_model.h"

#include <QPointer>

#include "data/services/messages/toast_service.h"
#include "ui/core/app_theme_colors.h"
#include "providers/desktop_theme_provider.h"
#include "ui/core/navigation/phone_routes.h"
#include "ui/core/root_providers.h"
#include "ui/core/user_action.h"
#include "utils/crash_reporter.h"
#include "utils/guarded.h"
#include "utils/service_locator.h"

namespace nearby_masjids_view_detail {

// The error-outline glyph of the icon font.
const IconData kErrorOutlineIcon{0xE001, QStringLiteral("MaterialIcons"), std::nullopt};

QColor errorColor()
{
    if (RootProviders *providers = RootProviders::current())
        return providers->themeProvider()->colors().error;
    return AppThemeColors().error;
}

} // namespace nearby_masjids_view_detail

// An entrance without a value gives no tag, wheelchairKnown false and an empty text; a known false
// gives "Not available", and a known true gives "Available" plus the tag.
NearbyMasjidRow NearbyMasjidRow::from(const NearbyMasjid &masjid)
{
    NearbyMasjidRow row;
    row.name = masjid.name;
    row.address = masjid.address;
    row.distance = NearbyMasjidsRepository::formatDistance(masjid.distanceKm);
    row.accessibleTag = masjid.wheelchairAccessibleEntrance.value_or(false);
    row.wheelchairKnown = masjid.wheelchairAccessibleEntrance.has_value();
    row.wheelchairAvailable = row.accessibleTag;
    if (row.wheelchairKnown)
        row.wheelchairText = row.wheelchairAvailable ? QStringLiteral("Available") : QStringLiteral("Not available");
    return row;
}

NearbyMasjidsViewModel::NearbyMasjidsViewModel(QObject *parent)
    : NearbyMasjidsViewModel(sl.get<NearbyMasjidsRepository>(), parent)
{
    search();
}

NearbyMasjidsViewModel::NearbyMasjidsViewModel(std::shared_ptr<NearbyMasjidsRepository> repository, QObject *parent)
    : QObject(parent), m_repository(std::move(repository))
{
}

NearbyMasjidsViewModel::~NearbyMasjidsViewModel() = default;

QString NearbyMasjidsViewModel::countText() const
{
    const qsizetype count = m_masjids.size();
    return QString::number(count) + (count == 1 ? QStringLiteral(" masjid") : QStringLiteral(" masjids"));
}

// Built anew from m_masjids on each read and in the same order, so a row's index here is the one
// openDirections() expects.
QList<NearbyMasjidRow> NearbyMasjidsViewModel::rows() const
{
    QList<NearbyMasjidRow> rows;
    rows.reserve(m_masjids.size());
    for (const NearbyMasjid &masjid : m_masjids)
        rows.append(NearbyMasjidRow::from(masjid));
    return rows;
}

void NearbyMasjidsViewModel::search() { user_action::spawn(QStringLiteral("nearby masjids search failed"), refresh()); }

QCoro::Task<> NearbyMasjidsViewModel::refresh()
{
    // The screen may close while the search waits: this pointer then turns null, and the local
    // copy of the repository keeps that object alive until the fetch ends.
    const QPointer<NearbyMasjidsViewModel> self(this);
    // When a second search starts during the first, they hold 1 and 2; the first then ends with
    // m_generation at 2 and is dropped.
    const quint64 generation = ++m_generation;
    const std::shared_ptr<NearbyMasjidsRepository> repository = m_repository;
    m_isLoading = true;
    m_error.reset();
    emit changed();

    std::optional<QList<NearbyMasjid>> found;
    std::optional<QString> failure;
    QString message = QString::fromLatin1(kSearchFailedMessage);
    try {
        auto fetching = repository->fetchNearbyMasjids();
        found = co_await fetching;
    } catch (const NearbyMasjidsNotConfigured &error) {
        failure = QString::fromUtf8(error.what());
        message = QString::fromLatin1(kNotConfiguredMessage);
    } catch (...) {
        failure = describeException(std::current_exception());
    }
    // A closed screen, or a newer search under way: this outcome is dropped.
    if (!self || generation != m_generation)
        co_return;
    // A failure also empties the list, so isEmpty() alone does not tell a failed search from one
    // that found nothing.
    m_masjids = found.value_or(QList<NearbyMasjid>());
    m_error = failure;
    m_errorMessage = failure ? message : QString();
    m_isLoading = false;
    emit changed();
    // A search that found nothing counts as a success and gets here too.
    if (!m_error)
        emit listShown();
}

void NearbyMasjidsViewModel::openDirections(int row)
{
    if (row < 0 || row >= m_masjids.size())
        return;
    user_action::spawn(QStringLiteral("masjid directions failed"), openNavigation(m_masjids.at(row)));
}

// The masjid is taken by value: the coroutine keeps its own copy, so a new search may replace
// m_masjids while the opening is under way.
QCoro::Task<> NearbyMasjidsViewModel::openNavigation(NearbyMasjid masjid)
{
    const QPointer<NearbyMasjidsViewModel> self(this);
    const std::shared_ptr<NearbyMasjidsRepository> repository = m_repository;
    bool failed = false;
    try {
        auto opening = repository->openInGoogleMaps(masjid.latitude, masjid.longitude);
        co_await opening;
    } catch (...) {
        failed = true;
    }
    if (failed && self)
        ToastService::instance().show(QStringLiteral("Could not open Google Maps"),
                                      nearby_masjids_view_detail::errorColor(),
                                      nearby_masjids_view_detail::kErrorOutlineIcon);
}

MIQVERA_PHONE_ROUTE(Page, "NearbyMasjidsScreen", "qrc:/Miqvera/ui/features/masjids/views/NearbyMasjidsScreen.qml")

#include "moc_nearby_masjids_view_model.cpp"
