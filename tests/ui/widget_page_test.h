#pragma once

#include <memory>

#include "data/services/messages/toast_service.h"
#include "fake_widget_storage.h"
#include "phone_screen_test.h"
#include "utils/edition.h"

// The widget gallery and configuration pages in the phone's navigator, over
// a widget storage in memory.
class WidgetPageTest : public PhoneScreenTest {
protected:
    void registerServices() override
    {
        setCurrentEdition(Edition::Phone);
        sl.registerLazySingleton<WidgetStorage>([this]() { return storage; });
    }
    void TearDown() override
    {
        ToastService::instance().remove();
        PhoneScreenTest::TearDown();
        setCurrentEdition(Edition::Desktop);
    }

    // Opens the configuration page of key as the only page.
    void openConfiguration(const QString &key)
    {
        pending.push_back(std::make_unique<QCoro::Task<PhoneNavigator::Result>>(
            nav().resetTo(QStringLiteral("WidgetConfigurationScreen"), {{QStringLiteral("configKey"), key}},
                          PageTransitions::Instant)));
        settle(50);
    }

    std::shared_ptr<FakeWidgetStorage> storage = std::make_shared<FakeWidgetStorage>();
};
