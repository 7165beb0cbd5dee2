#pragma once

#include <memory>

#include "ui/features/content/view_models/library_home_navigator.h"

class Haptics;

// The hub's way out in the phone edition: the phone's one navigator, after
// the light tick of the phone's haptics.
class PhoneLibraryHomeNavigator : public LibraryHomeNavigator {
    Q_OBJECT

public:
    explicit PhoneLibraryHomeNavigator(std::shared_ptr<Haptics> haptics);

    QCoro::Task<> push(QString route, QVariantMap args) override;
    bool canPop() const override;
    void lightTick() override;

private:
    std::shared_ptr<Haptics> m_haptics;
};
