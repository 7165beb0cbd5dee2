#pragma once

#include "data/services/phone/app_lifecycle.h"

// The application's state as the test moves it.
class FakeAppLifecycle : public AppLifecycle {
public:
    void resume() { report(State::Resumed); }
    void pause() { report(State::Paused); }
};
