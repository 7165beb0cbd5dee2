#pragma once

#include <QObject>

#include <memory>

#include "data/repositories/prayer_window_repository.h"

// The ambient tint that follows the sun's altitude at the user's city.
class AmbientProvider : public QObject {
    Q_OBJECT
public:
    explicit AmbientProvider(std::shared_ptr<PrayerWindowRepository> windows, QObject *parent = nullptr)
        : QObject(parent), m_windows(std::move(windows))
    {
    }

    virtual void refresh() {}
    virtual void startAutoRefresh() {}

private:
    std::shared_ptr<PrayerWindowRepository> m_windows;
};
