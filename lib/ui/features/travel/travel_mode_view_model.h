#pragma once

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <memory>
#include <optional>

#include "data/repositories/travel/home_location.h"

class TravelModeRepository;

// Travel mode's data for one opening of the screen: the stored madhab and
// home, and the last measured distance from home.
class TravelModeViewModel : public QObject {
    Q_OBJECT

public:
    explicit TravelModeViewModel(std::shared_ptr<TravelModeRepository> repository, QObject *parent = nullptr);

    const std::shared_ptr<TravelModeRepository> &repository() const { return m_repository; }
    QString madhab() const { return m_madhab; }
    std::optional<HomeLocation> homeLocation() const { return m_home; }
    std::optional<double> distance() const { return m_distance; }

    QCoro::Task<> loadPreferences();
    // The field changes before the store is written.
    QCoro::Task<> setMadhab(QString madhab);
    // Stores the home; a new home forgets the last distance.
    QCoro::Task<> setHomeLocation(double latitude, double longitude, QString label);
    // False without a home or without a position; true with a distance kept.
    QCoro::Task<bool> checkDistance();

signals:
    void changed();

private:
    std::shared_ptr<TravelModeRepository> m_repository;
    QString m_madhab = QStringLiteral("shafii");
    std::optional<HomeLocation> m_home;
    std::optional<double> m_distance;
};
