/*
 * Builds the services the readers share: the locator's bookmark repository, a new phone host over
 * its haptics, and the caller's read counter.
 */
#include "ui/features/content/view_models/reader_services.h"

#include "data/repositories/bookmark_repository.h"
#include "data/services/phone/haptics.h"
#include "ui/features/content/view_models/reader_host.h"
#include "utils/service_locator.h"

ReaderServices ReaderServices::ofPhone(std::function<void()> countRead)
{
    return {sl.get<BookmarkRepository>(), std::make_shared<PhoneReaderHost>(sl.get<Haptics>()), std::move(countRead)};
}
