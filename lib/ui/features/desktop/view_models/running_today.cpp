/*
 * Finds the shared day through an untyped slot of the running root. The address of a static
 * variable is the slot's key, so its value does not matter.
 */
#include "ui/features/desktop/view_models/running_today.h"

#include "ui/core/root_providers.h"
#include "ui/features/desktop/view_models/today_view_model.h"

TodayViewModel *runningToday()
{
    RootProviders *providers = RootProviders::current();
    if (!providers)
        return nullptr;
    static const char key = 0;
    std::shared_ptr<void> &kept = providers->kept(&key);
    if (!kept) {
        auto today = std::make_shared<TodayViewModel>();
        today->load();
        kept = today;
    }
    // The slot is typed void; the cast is valid because the code above stores a TodayViewModel
    // under this key.
    return static_cast<TodayViewModel *>(kept.get());
}
