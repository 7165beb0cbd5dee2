#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>

#include "utils/timer_driver.h"

class Geocoder;
class TravelModeRepository;

// What the home picker calls outside itself; tests replace them.
struct HomeLocationPickerServices {
    std::shared_ptr<TravelModeRepository> repository; // the device position
    std::shared_ptr<Geocoder> geocoder;
    TimerDriver *timers = nullptr;
    // Closes the page with its result; an invalid value closes it with none.
    std::function<void(const QVariant &result)> close;
    std::function<void(const QString &message, const QColor &color)> snack;
    std::function<QColor()> errorColor;

    static HomeLocationPickerServices defaults();
};

// The home picker: the point under the pin follows the map's camera, is
// described a moment after the map comes to rest, can be searched for or
// centred on the device, and is handed back with its label on confirmation.
class HomeLocationPickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double latitude READ latitude NOTIFY changed)
    Q_PROPERTY(double longitude READ longitude NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(bool resolving READ resolving NOTIFY changed)
    Q_PROPERTY(bool locating READ locating NOTIFY changed)
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    // The bottom bar's line: the label, or what to do without one.
    Q_PROPERTY(QString placeText READ placeText NOTIFY changed)

public:
    static constexpr double kDefaultLatitude = 21.3891; // Makkah
    static constexpr double kDefaultLongitude = 39.8579;
    static constexpr double kInitialZoom = 14;
    static constexpr double kDeviceZoom = 15;
    static constexpr std::chrono::milliseconds kLookupDelay{600};

    explicit HomeLocationPickerModel(QObject *parent = nullptr);
    explicit HomeLocationPickerModel(HomeLocationPickerServices services, QObject *parent = nullptr);
    ~HomeLocationPickerModel() override;

    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    QString label() const { return m_label; }
    bool resolving() const { return m_resolving; }
    bool locating() const { return m_locating; }
    bool searching() const { return m_searching; }
    QString placeText() const;

    // The page's arguments (each may be undefined). Only both coordinates
    // make a starting point; without one the device is asked for it.
    Q_INVOKABLE void start(const QVariant &initialLatitude, const QVariant &initialLongitude,
                           const QVariant &initialLabel);
    // Camera events of the map.
    Q_INVOKABLE void mapMoved(double latitude, double longitude);
    Q_INVOKABLE void mapMoveEnded(double latitude, double longitude);
    Q_INVOKABLE void mapFlingEnded(double latitude, double longitude) { mapMoveEnded(latitude, longitude); }
    Q_INVOKABLE void goToCurrentLocation();
    Q_INVOKABLE void search(const QString &text);
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void back();

signals:
    void changed();
    // The map is to move its camera there (it reports plain moves only).
    void moveCameraRequested(double latitude, double longitude, double zoom);

private:
    QCoro::Task<> centreOnDevice();
    QCoro::Task<> reverseGeocode(double latitude, double longitude);
    QCoro::Task<> runSearch(QString query);
    void cancelLookup();
    // Moves the map itself: the old label no longer describes the point.
    void moveCamera(double latitude, double longitude);

    HomeLocationPickerServices m_services;
    double m_latitude = kDefaultLatitude;
    double m_longitude = kDefaultLongitude;
    QString m_label;
    bool m_resolving = false;
    bool m_locating = false;
    bool m_searching = false;
    bool m_started = false;
    // A move the picker makes itself, reported back by the map.
    bool m_movingCamera = false;
    TimerDriver::TimerId m_lookupTimer = 0;
};
