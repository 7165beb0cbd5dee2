#pragma once

#include <QCoreApplication>

#include "ui/core/navigation/phone_navigator.h"

// Takes the phone navigator off a test's window. Its pages' openers hear
// "none" on the next turn of the event loop, which a test ending here would
// never take: taken now, their coroutines end with the test rather than wait
// for ever with their frames never freed.
inline void detachPhoneNavigator()
{
    PhoneNavigator::instance().attach(nullptr, nullptr);
    QCoreApplication::processEvents();
}
