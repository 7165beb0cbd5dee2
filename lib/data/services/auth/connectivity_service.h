#pragma once

#include <QStringList>

#include <QCoroTask>

// The device's current kinds of connection: "wifi", "ethernet", "mobile",
// "bluetooth", "vpn", "other", or exactly ["none"] when it reports itself
// disconnected.
class ConnectivityService {
public:
    virtual ~ConnectivityService() = default;
    virtual QCoro::Task<QStringList> checkConnectivity() = 0;
};

// Qt's network information. Only a backend that says "disconnected" gives
// ["none"]: with no backend, or one that cannot tell, the device is taken to
// be online, so a user is never kept from trying.
class QtConnectivityService : public ConnectivityService {
public:
    QCoro::Task<QStringList> checkConnectivity() override;
};
