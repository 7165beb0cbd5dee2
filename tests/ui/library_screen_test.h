#pragma once

#include <memory>

#include "data/repositories/activity_tracker_repository.h"
#include "data/repositories/bookmark_repository.h"
#include "bookmark_boxes.h"
#include "phone_screen_test.h"
#include "task_wait.h"
#include "ui/features/content/view_models/phone_library_home_navigator.h"

// A content library screen in the phone's navigator, with the bookmarks and
// the activity counters in a box store of the test's own and the library's
// navigator over the phone's.
class LibraryScreenTest : public PhoneScreenTest {
protected:
    void registerServices() override { registerLibraryServices(); }
    void TearDown() override
    {
        PhoneScreenTest::TearDown();
        BoxStore::setShared(nullptr);
    }

    void registerLibraryServices()
    {
        boxes = openSharedBookmarkBoxes(folder.filePath(QStringLiteral("boxes")), {QStringLiteral("activity_tracker")});
        bookmarks = seededBookmarks();
        activity = std::make_shared<ActivityTrackerRepository>(&sl);
        sl.registerLazySingleton<BookmarkRepository>([this]() { return bookmarks; });
        sl.registerLazySingleton<ActivityTrackerRepository>([this]() { return activity; });
        sl.registerLazySingleton<LibraryHomeNavigator>(
            [this]() { return std::make_shared<PhoneLibraryHomeNavigator>(haptics); });
    }

    std::unique_ptr<BoxStore> boxes;
    std::shared_ptr<BookmarkRepository> bookmarks;
    std::shared_ptr<ActivityTrackerRepository> activity;
};
