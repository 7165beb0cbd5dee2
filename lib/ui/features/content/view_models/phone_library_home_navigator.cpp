/*
 * Carries the hub's navigation requests to the phone's single navigator and its ticks to the
 * haptics service. It keeps no navigation state of its own, so canPop() always reflects the
 * navigator at that moment.
 */
#include "ui/features/content/view_models/phone_library_home_navigator.h"

#include "data/services/phone/haptics.h"
#include "ui/core/navigation/phone_navigator.h"

PhoneLibraryHomeNavigator::PhoneLibraryHomeNavigator(std::shared_ptr<Haptics> haptics)
    : m_haptics(std::move(haptics))
{
    // Signal to signal: each change of the navigator is repeated for whoever listens to the hub's
    // interface.
    connect(&PhoneNavigator::instance(), &PhoneNavigator::changed, this, &LibraryHomeNavigator::changed);
}

QCoro::Task<> PhoneLibraryHomeNavigator::push(QString route, QVariantMap args)
{
    // The hub reads nothing from the page's answer, only that it has left.
    co_await PhoneNavigator::instance().push(std::move(route), std::move(args));
}

bool PhoneLibraryHomeNavigator::canPop() const { return PhoneNavigator::instance().canPop(); }

void PhoneLibraryHomeNavigator::lightTick() { m_haptics->lightImpact(); }

#include "moc_phone_library_home_navigator.cpp"
