/*
 * Keeps a screen's madhab, home and last distance in step with a repository through coroutines.
 * Since the object may be destroyed while a call is suspended, the methods hold a QPointer to it
 * and test that before touching members or emitting changed again.
 */
#include "ui/features/travel/travel_mode_view_model.h"

#include <QPointer>

#include "data/repositories/travel/travel_mode_repository.h"

TravelModeViewModel::TravelModeViewModel(std::shared_ptr<TravelModeRepository> repository, QObject *parent)
    : QObject(parent), m_repository(std::move(repository))
{
}

QCoro::Task<> TravelModeViewModel::loadPreferences()
{
    const QPointer<TravelModeViewModel> self(this);
    // This copy keeps the repository alive for the second read even if the view model dies during
    // the first.
    const std::shared_ptr<TravelModeRepository> repository = m_repository;
    auto readMadhab = repository->getMadhab();
    const QString madhab = co_await readMadhab;
    if (!self)
        co_return;
    m_madhab = madhab;
    auto readHome = repository->getHomeLocation();
    const std::optional<HomeLocation> home = co_await readHome;
    if (!self)
        co_return;
    m_home = home;
    emit changed();
}

QCoro::Task<> TravelModeViewModel::setMadhab(QString madhab)
{
    const QPointer<TravelModeViewModel> self(this);
    m_madhab = madhab;
    auto write = m_repository->setMadhab(madhab);
    co_await write;
    if (self)
        emit changed();
}

QCoro::Task<> TravelModeViewModel::setHomeLocation(double latitude, double longitude, QString label)
{
    const QPointer<TravelModeViewModel> self(this);
    auto write = m_repository->setHomeLocation(latitude, longitude, label);
    co_await write;
    if (!self)
        co_return;
    m_home = HomeLocation{latitude, longitude, label};
    // The old distance was measured from the previous home.
    m_distance.reset();
    emit changed();
}

QCoro::Task<bool> TravelModeViewModel::checkDistance()
{
    if (!m_home)
        co_return false;
    const QPointer<TravelModeViewModel> self(this);
    const std::shared_ptr<TravelModeRepository> repository = m_repository;
    emit changed();
    std::optional<double> distance;
    try {
        auto measure = repository->getDistanceFromHome();
        distance = co_await measure;
    } catch (...) {
        if (self)
            emit changed();
        // Awaiting callers still receive the exception; m_distance keeps its earlier value.
        throw;
    }
    if (!self)
        co_return false;
    // No measurement also leaves the earlier distance in place, so false does not mean that
    // distance() is empty.
    if (!distance) {
        emit changed();
        co_return false;
    }
    m_distance = distance;
    emit changed();
    co_return true;
}

#include "moc_travel_mode_view_model.cpp"
