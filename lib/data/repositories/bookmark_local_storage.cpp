/*
 * Looks the shared box up by name on each call, keeping no reference.
 */
#include "data/repositories/bookmark_local_storage.h"

#include "utils/shared_stores.h"

Box &BookmarkLocalStorage::box() const { return sharedBox(QStringLiteral("bookmarks")); }
